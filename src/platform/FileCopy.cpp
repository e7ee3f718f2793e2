#include "platform/FileCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <cerrno>
#include <cstdlib>

#include "platform/FileNames.h"
#include "platform/RegularFile.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr qint64 ChunkSize = 256 * 1024;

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

// Why the file was not opened, as an errno: ENOTSUP for what is no regular file (a link too).
int openError(const RegularFile &file) {
    switch (file.outcome()) {
        case FileRead::NotRegular:
            return ENOTSUP;
        case FileRead::TooLarge:
            return EFBIG;
        default:
            return file.error();
    }
}

// Reads the open file to its end, handing each piece to `use`; the digest when the length read
// is the length the file had when it was opened.
template <typename Use>
std::optional<FileDigest> readWhole(RegularFile &in, int *error, Use use) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer;
    qint64 total = 0;
    for (;;) {
        buffer.resize(0);
        if (!in.read(buffer, ChunkSize)) {
            *error = in.error();
            return std::nullopt;
        }
        if (buffer.isEmpty())
            break;
        total += buffer.size();
        if (total > in.size()) {
            *error = FileChanged;
            return std::nullopt;
        }
        hash.addData(buffer);
        if (!use(buffer))
            return std::nullopt;
    }
    if (total != in.size()) {
        *error = FileChanged;
        return std::nullopt;
    }
    return FileDigest{total, hash.result()};
}

}  // namespace

std::optional<FileDigest> copyWholeFile(const fs::path &from, const fs::path &to, int *error) {
    RegularFile in(pathName(from), -1, Links::Refuse);
    if (!in.isOpen()) {
        *error = openError(in);
        return std::nullopt;
    }
    // A name of its own length: the target's name may already be as long as a name can be.
    const fs::path folder = to.has_parent_path() ? to.parent_path() : fs::path(".");
    std::string temporary = (folder / ".pactilo-copy-XXXXXX").native();
    Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) {
        *error = errno;
        return std::nullopt;
    }
    std::optional<FileDigest> digest = readWhole(in, error, [&out, error](const QByteArray &bytes) {
        if (const int failed = writeAllBytes(out.get(), bytes.constData(), bytes.size())) {
            *error = failed;
            return false;
        }
        return true;
    });
    if (digest && ::fchmod(out.get(), in.permissions() & 0777) != 0) {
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
    RegularFile in(pathName(path), -1, Links::Refuse);
    if (!in.isOpen()) {
        *error = openError(in);
        return std::nullopt;
    }
    return readWhole(in, error, [](const QByteArray &) { return true; });
}

QString pathName(const fs::path &path) {
    return decodeFileName(QByteArray::fromStdString(path.native()));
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

}  // namespace platform
