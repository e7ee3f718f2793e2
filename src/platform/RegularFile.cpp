#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/FileNames.h"

namespace platform {

namespace {

bool isMissing(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// What the reads gave: their bytes only when every read succeeded.
FileBytes bytesRead(const RegularFile &file, QByteArray bytes) {
    FileBytes out{file.outcome(), {}, file.reason()};
    if (out.ok())
        out.bytes = std::move(bytes);
    return out;
}

}  // namespace

RegularFile::RegularFile(const QString &path, qint64 limit, Links links) {
    const QByteArray name = encodeFileName(path);
    const bool follow = links == Links::Follow;
    const auto refuse = [this](FileRead outcome, int error) {
        m_outcome = outcome;
        m_error = error;
    };
    // Opening a device may already act on it (a tape rewinds): only a regular file is opened.
    struct stat named {};
    const int looked = path.isEmpty() ? -1
                       : follow       ? ::stat(name.constData(), &named)
                                      : ::lstat(name.constData(), &named);
    if (looked != 0) {
        const int error = path.isEmpty() ? ENOENT : errno;
        refuse(isMissing(error) ? FileRead::Missing : FileRead::Failed, error);
        return;
    }
    if (!S_ISREG(named.st_mode) || (limit >= 0 && named.st_size > limit)) {
        refuse(S_ISREG(named.st_mode) ? FileRead::TooLarge : FileRead::NotRegular, 0);
        return;
    }
    // The name may lead elsewhere by now: the open neither waits for a FIFO's writer nor makes a
    // terminal ours, and the open file is what counts.
    int fd;
    do {
        fd = ::open(name.constData(),
                    O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        refuse(error == ENXIO     ? FileRead::NotRegular
               : isMissing(error) ? FileRead::Missing
                                  : FileRead::Failed,
               error == ENXIO ? 0 : error);
        return;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        refuse(FileRead::Failed, error);
        return;
    }
    // Without links, what is read is what was looked at, not a file put at the name meanwhile.
    const bool other = !follow && (opened.st_ino != named.st_ino || opened.st_dev != named.st_dev);
    if (!S_ISREG(opened.st_mode) || other || (limit >= 0 && opened.st_size > limit)) {
        ::close(fd);
        refuse(S_ISREG(opened.st_mode) && !other ? FileRead::TooLarge : FileRead::NotRegular, 0);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_size = opened.st_size;
    m_mode = opened.st_mode & 07777;
    m_outcome = FileRead::Read;
}

RegularFile::~RegularFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString RegularFile::reason() const {
    return m_error ? systemErrorText(m_error) : QString();
}

bool RegularFile::read(QByteArray &into, qint64 count) {
    if (m_fd < 0 || m_outcome != FileRead::Read)
        return false;
    // The buffer takes the size the file had when opened; whether it ends there, or what it
    // grew by since, is read through a small buffer, so that a read keeps about the file's size
    // (thousands of small files are read one after another) and never a count far beyond it.
    qint64 left = count;
    qint64 expected = m_size;
    char probe[4096];
    while (left > 0) {
        const qsizetype at = into.size();
        const qint64 chunk = std::min<qint64>(left, expected > 0 ? expected : qint64(sizeof probe));
        char *target = probe;
        if (expected > 0) {
            // Reserved first: a resize alone would round the room up to the next power of two.
            into.reserve(at + qsizetype(chunk));
            into.resize(at + qsizetype(chunk));
            target = into.data() + at;
        }
        const ssize_t got = ::read(m_fd, target, size_t(chunk));
        if (got < 0) {
            const int error = errno;
            into.resize(at);
            if (error == EINTR)
                continue;
            m_outcome = FileRead::Failed;
            m_error = error;
            return false;
        }
        if (expected > 0)
            into.resize(at + qsizetype(got));
        else
            into.append(probe, qsizetype(got));
        if (got == 0)
            break;
        left -= got;
        expected = std::max<qint64>(0, expected - got);
    }
    return true;
}

bool RegularFile::readToEnd(QByteArray &into, qint64 limit) {
    const qsizetype start = into.size();
    if (!read(into, limit + 1))
        return false;
    if (into.size() - start > limit) {
        into.resize(start);
        m_outcome = FileRead::TooLarge;
        return false;
    }
    return true;
}

FileBytes readRegularFile(const QString &path, qint64 limit, Links links) {
    RegularFile file(path, limit, links);
    QByteArray bytes;
    if (file.isOpen())
        file.readToEnd(bytes, limit);
    return bytesRead(file, std::move(bytes));
}

FileBytes readRegularFileHead(const QString &path, qint64 count, Links links) {
    RegularFile file(path, -1, links);
    QByteArray bytes;
    if (file.isOpen())
        file.read(bytes, count);
    return bytesRead(file, std::move(bytes));
}

FileRead copyRegularFile(const QString &source, const QString &target, QString *reason) {
    RegularFile in(source);
    const auto fail = [reason](FileRead outcome, const QString &why) {
        if (reason)
            *reason = why;
        return outcome;
    };
    if (!in.isOpen())
        return fail(in.outcome(), in.reason());
    const QByteArray name = encodeFileName(target);
    int fd;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                    mode_t(in.permissions() & 0777));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(FileRead::Failed, systemErrorText(errno));
    constexpr qint64 Chunk = 1024 * 1024;
    QByteArray buffer;
    int error = 0;
    while (!error) {
        buffer.clear();
        if (!in.read(buffer, Chunk)) {
            ::close(fd);
            ::unlink(name.constData());
            return fail(FileRead::Failed, in.reason());
        }
        if (buffer.isEmpty())
            break;
        error = writeAllBytes(fd, buffer.constData(), buffer.size());
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        return fail(FileRead::Failed, systemErrorText(error));
    }
    return FileRead::Read;
}

int writeAllBytes(int fd, const char *data, qint64 length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        length -= written;
    }
    return 0;
}

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace platform
