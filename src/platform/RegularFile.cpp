#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FileNames.h"

namespace platform {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isMissing(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

}  // namespace

RegularFile::RegularFile(const QString &path, qint64 limit) {
    const QByteArray name = encodeFileName(path);
    const auto refuse = [this](FileRead outcome, int error) {
        m_outcome = outcome;
        if (error)
            m_reason = systemError(error);
    };
    // Opening a device may already act on it (a tape rewinds): only a regular file is opened.
    struct stat named {};
    if (path.isEmpty() || ::stat(name.constData(), &named) != 0) {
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
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
    if (!S_ISREG(opened.st_mode) || (limit >= 0 && opened.st_size > limit)) {
        ::close(fd);
        refuse(S_ISREG(opened.st_mode) ? FileRead::TooLarge : FileRead::NotRegular, 0);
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

bool RegularFile::read(QByteArray &into, qint64 count) {
    if (m_fd < 0 || m_outcome != FileRead::Read)
        return false;
    // The buffer grows with what the file gives, never to a count far beyond its size.
    constexpr qint64 Step = 1024 * 1024;
    qint64 left = count;
    qint64 expected = m_size;
    while (left > 0) {
        const qint64 chunk = std::min(left, std::max(Step, expected));
        const qsizetype at = into.size();
        into.resize(at + qsizetype(chunk));
        const ssize_t got = ::read(m_fd, into.data() + at, size_t(chunk));
        if (got < 0) {
            const int error = errno;
            into.resize(at);
            if (error == EINTR)
                continue;
            m_outcome = FileRead::Failed;
            m_reason = systemError(error);
            return false;
        }
        into.resize(at + qsizetype(got));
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

FileBytes readRegularFile(const QString &path, qint64 limit) {
    RegularFile file(path, limit);
    FileBytes out;
    if (file.isOpen())
        file.readToEnd(out.bytes, limit);
    out.outcome = file.outcome();
    out.reason = file.reason();
    if (!out.ok())
        out.bytes.clear();
    return out;
}

FileBytes readRegularFileHead(const QString &path, qint64 count) {
    RegularFile file(path);
    FileBytes out;
    if (file.isOpen())
        file.read(out.bytes, count);
    out.outcome = file.outcome();
    out.reason = file.reason();
    if (!out.ok())
        out.bytes.clear();
    return out;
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
        return fail(FileRead::Failed, systemError(errno));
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
        // A write the disk takes in part is written on, so that a full disk gives its reason.
        qint64 done = 0;
        while (done < buffer.size()) {
            const ssize_t written =
                ::write(fd, buffer.constData() + done, size_t(buffer.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                error = written < 0 ? errno : ENOSPC;
                break;
            }
            done += written;
        }
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        return fail(FileRead::Failed, systemError(error));
    }
    return FileRead::Read;
}

}  // namespace platform
