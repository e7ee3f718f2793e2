#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>

// Copies of files that report what they did: on a full disk std::filesystem::copy_file can
// return false with no error and leave a short file under the target's name. The files are read
// as RegularFile reads them, refusing links.
namespace platform {

// A file's length and the SHA-256 of its bytes.
struct FileDigest {
    qint64 size = 0;
    QByteArray sha256;

    bool operator==(const FileDigest &) const = default;
};

// Why a copy or a reading failed: an errno, or FileChanged when the file's length changed while
// it was read.
inline constexpr int FileChanged = -1;

// Copies the regular file `from` to a temporary name beside `to` and renames that over `to` once
// every byte was written and the count matches the source's length. A link is not followed and
// a device, FIFO or socket is not opened (ENOTSUP). On failure `to` is as it was, nothing is left
// beside it, and *error says why. The bytes are not synced: the caller syncs the whole set
// (syncFileSystem) before it counts on them.
std::optional<FileDigest> copyWholeFile(const std::filesystem::path &from,
                                        const std::filesystem::path &to, int *error);
// The digest of a regular file, read once to its end, with the same refusals.
std::optional<FileDigest> digestFile(const std::filesystem::path &path, int *error);

// The path as the name RegularFile and the other readers of a QString name take: the same bytes,
// also where they are no UTF-8 (decodeFileName).
QString pathName(const std::filesystem::path &path);

// Swaps two names of one file system in one step (files or folders, whole trees). 0, else the
// errno; exchangeUnsupported(errno) says whether the file system cannot do it at all.
int exchangeNames(const std::filesystem::path &a, const std::filesystem::path &b);
bool exchangeUnsupported(int error);

// Writes every changed byte of the file system that holds the folder to its disk. 0, else the
// errno.
int syncFileSystem(const std::filesystem::path &folder);
// Writes a folder's entries (the names made, renamed or removed in it) to the disk.
int syncFolder(const std::filesystem::path &folder);

}  // namespace platform
