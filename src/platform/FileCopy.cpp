#include "platform/FileCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr size_t ChunkSize = 256 * 1024;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes it and says how that went: a network file system reports a failed write here.
    int close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

// Opens a regular file for reading. Its type is looked at before it is opened: opening a FIFO
// waits for a writer, and opening some devices already does something.
int openRegular(const fs::path &path, struct stat &info, int *error) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        *error = errno;
        return -1;
    }
    if (!S_ISREG(named.st_mode)) {
        *error = ENOTSUP;
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    // What was opened is what was looked at, not something put there meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_ino != named.st_ino ||
        info.st_dev != named.st_dev) {
        *error = ENOTSUP;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const char *data, size_t length, int *error) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing and says nothing has run out of room.
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        length -= size_t(n);
    }
    return true;
}

// Reads the open file to its end, handing each piece to `use`; the digest when the length read
// is the length the file had when it was opened.
template <typename Use>
std::optional<FileDigest> readWhole(int fd, const struct stat &info, int *error, Use use) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(ChunkSize);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errno;
            return std::nullopt;
        }
        if (n == 0)
            break;
        total += n;
        if (total > info.st_size) {
            *error = FileChanged;
            return std::nullopt;
        }
        hash.addData(QByteArrayView(buffer.data(), n));
        if (!use(buffer.data(), size_t(n)))
            return std::nullopt;
    }
    if (total != info.st_size) {
        *error = FileChanged;
        return std::nullopt;
    }
    return FileDigest{total, hash.result()};
}

}  // namespace

std::optional<FileDigest> copyWholeFile(const fs::path &from, const fs::path &to, int *error) {
    struct stat info {};
    Descriptor in(openRegular(from, info, error));
    if (in.get() < 0)
        return std::nullopt;
    // A name of its own length: the target's name may already be as long as a name can be.
    const fs::path folder = to.has_parent_path() ? to.parent_path() : fs::path(".");
    std::string temporary = (folder / ".pactilo-copy-XXXXXX").native();
    Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) {
        *error = errno;
        return std::nullopt;
    }
    std::optional<FileDigest> digest =
        readWhole(in.get(), info, error, [&out, error](const char *data, size_t length) {
            return writeAll(out.get(), data, length, error);
        });
    if (digest && ::fchmod(out.get(), info.st_mode & 0777) != 0) {
        *error = errno;
        digest.reset();
    }
    if (const int closed = out.close(); digest && closed != 0) {
        *error = closed;
        digest.reset();
    }
    if (digest && ::rename(temporary.c_str(), to.c_str()) != 0) {
        *error = errno;
        digest.reset();
    }
    if (!digest)
        ::unlink(temporary.c_str());
    return digest;
}

std::optional<FileDigest> digestFile(const fs::path &path, int *error) {
    struct stat info {};
    Descriptor in(openRegular(path, info, error));
    if (in.get() < 0)
        return std::nullopt;
    return readWhole(in.get(), info, error, [](const char *, size_t) { return true; });
}

std::optional<QByteArray> readRegularFile(const fs::path &path, qint64 limit, int *error) {
    struct stat info {};
    Descriptor in(openRegular(path, info, error));
    if (in.get() < 0)
        return std::nullopt;
    if (info.st_size > limit) {
        *error = EFBIG;
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    if (!readWhole(in.get(), info, error, [&bytes](const char *data, size_t length) {
            bytes.append(data, qsizetype(length));
            return true;
        }))
        return std::nullopt;
    return bytes;
}

int exchangeNames(const fs::path &a, const fs::path &b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

bool exchangeUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

int syncFileSystem(const fs::path &folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    return ::syncfs(fd.get()) == 0 ? 0 : errno;
}

int syncFolder(const fs::path &folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    // Some file systems cannot sync a folder; their names are written with the data.
    return ::fsync(fd.get()) == 0 || errno == EINVAL ? 0 : errno;
}

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace platform
