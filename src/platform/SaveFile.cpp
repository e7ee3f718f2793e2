#include "platform/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#include "platform/RegularFile.h"

namespace platform {

namespace {

// A name that is a symbolic link stands for the file it leads to, as QSaveFile takes it.
QString finalName(const QString &target) {
    QFileInfo info(target);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? target : info.filePath();
}

}  // namespace

// SaveFile

qint64 SaveFile::writeData(const char *data, qint64 len) {
    qint64 done = 0;
    while (done < len) {
        const qint64 written = QSaveFile::writeData(data + done, len - done);
        if (written <= 0) {
            m_failed = true;
            return -1;
        }
        done += written;
    }
    return done;
}

bool SaveFile::commit() {
    if (!m_failed && flush())
        return QSaveFile::commit();
    // A write the disk took in part gives no reason; writing the rest again gives the system's.
    flush();
    const QString reason = errorString();
    cancelWriting();
    QSaveFile::commit();  // removes the temporary file
    setErrorString(reason);
    return false;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error,
                    QFileDevice::Permissions permissions) {
    SaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        if (permissions.toInt() != 0)
            file.setPermissions(permissions);
        written = file.write(bytes) == bytes.size() && file.commit();
    }
    // A file that was not committed removes its temporary file as it goes.
    if (!written && error)
        *error = file.errorString();
    return written;
}

// NamedSaveFile

NamedSaveFile::NamedSaveFile(const QString &target) : m_target(target) {}

NamedSaveFile::~NamedSaveFile() {
    discard();
}

void NamedSaveFile::discard() {
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    releaseLock();
}

void NamedSaveFile::releaseLock() {
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

QByteArray NamedSaveFile::temporaryPrefix(const QByteArray &finalName) {
    return finalName + ".pactilo-";
}

void NamedSaveFile::removeStaleTemporaries(const QByteArray &finalName) {
    const qsizetype slash = finalName.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : finalName.left(slash + 1);
    const QByteArray prefix = temporaryPrefix(finalName.mid(slash + 1));
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + TemporaryLetters)
            continue;
        const QByteArray path = folder + (folder.endsWith('/') ? QByteArray() : "/") + name;
        // Only a file of ours that no live save holds locked was left by a save that died.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat file {};
        if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

bool NamedSaveFile::open() {
    discard();
    m_error.clear();
    m_final = QFile::encodeName(finalName(m_target));
    struct stat existing {};
    m_replaces = ::stat(m_final.constData(), &existing) == 0;
    if (m_replaces && S_ISDIR(existing.st_mode)) {
        m_error = systemErrorText(EISDIR);
        return false;
    }
    if (m_replaces && ::access(m_final.constData(), W_OK) != 0) {
        m_error = systemErrorText(errno);
        return false;
    }
    m_mode = existing.st_mode & 0777;
    removeStaleTemporaries(m_final);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = temporaryPrefix(m_final);
        for (int i = 0; i < TemporaryLetters; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        // Nobody else reads a file meant to replace another before it has that file's
        // permissions; a new file takes the usual ones.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              m_replaces ? 0600 : 0666);
        if (fd >= 0) {
            // Held locked while this save lives: a later save removes it only once it is not.
            ::flock(fd, LOCK_EX);
            m_lock = fd;
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST) {
            m_error = systemErrorText(errno);
            return false;
        }
    }
    m_error = systemErrorText(EEXIST);
    return false;
}

bool NamedSaveFile::commit() {
    if (m_temporary.isEmpty())
        return false;
    int error = 0;
    const int fd = ::open(m_temporary.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    } else {
        // The bytes reach the disk before the name does, as QSaveFile has it.
        if (::fsync(fd) != 0 && errno != EINVAL)
            error = errno;
        else if (m_replaces && ::fchmod(fd, mode_t(m_mode)) != 0)
            error = errno;
        ::close(fd);
    }
    if (!error && ::rename(m_temporary.constData(), m_final.constData()) != 0)
        error = errno;
    if (error) {
        m_error = systemErrorText(error);
        discard();
        return false;
    }
    m_temporary.clear();
    releaseLock();
    return true;
}

}  // namespace platform
