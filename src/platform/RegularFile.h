#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// How the read of a file from the user's folders or from a file dialog ended.
enum class FileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Whether a link at the name is followed to its file or stands as a file that is not regular.
enum class Links { Follow, Refuse };

// A regular file opened for reading, for every reader of a path. The name is looked at before the
// open and the open file after it: a device, FIFO or socket, also behind a link, is never read,
// and nothing waits for a FIFO's writer. Reads never go past the size asked for, so a file that
// grows while it is read cannot take the memory either.
class RegularFile {
public:
    // Opens the file; a regular file larger than limit (when limit >= 0) is TooLarge, unread.
    // Refusing links, the file opened must also be the one looked at.
    explicit RegularFile(const QString &path, qint64 limit = -1, Links links = Links::Follow);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Read while the file is open and every read so far succeeded.
    FileRead outcome() const { return m_outcome; }
    // The system's error number and words when Missing or Failed (0 and "" else).
    int error() const { return m_error; }
    QString reason() const;
    // The size and permissions when it was opened.
    qint64 size() const { return m_size; }
    unsigned permissions() const { return m_mode; }

    // Appends up to count bytes from where the last read ended; fewer only at the end of the
    // file. False, with outcome Failed, when the system fails the read.
    bool read(QByteArray &into, qint64 count);
    // Reads on to the end, when that lies within limit bytes of the start: else TooLarge.
    bool readToEnd(QByteArray &into, qint64 limit);

private:
    int m_fd = -1;
    FileRead m_outcome = FileRead::Failed;
    int m_error = 0;
    qint64 m_size = 0;
    unsigned m_mode = 0;
};

// The whole of a regular file that holds at most limit bytes, or how the read failed.
struct FileBytes {
    FileRead outcome = FileRead::Failed;
    QByteArray bytes;
    QString reason;  // the system's words when Missing or Failed
    bool ok() const { return outcome == FileRead::Read; }
};
FileBytes readRegularFile(const QString &path, qint64 limit, Links links = Links::Follow);
// The first count bytes of a regular file of any size (all of a shorter one).
FileBytes readRegularFileHead(const QString &path, qint64 count, Links links = Links::Follow);

// Copies a regular file to a new file at target, which it never replaces, with the source's
// permissions. Read when every byte of it was written and the copy closed; else how the source
// failed (Missing, NotRegular, Failed) or Failed for the copy, with the system's words in
// *reason. A copy that failed part way is removed.
FileRead copyRegularFile(const QString &source, const QString &target, QString *reason);

// Writes all length bytes to fd, on after a write the disk took in part, so that a full disk
// gives its reason. 0, else the errno (ENOSPC for a write that took nothing and said nothing).
int writeAllBytes(int fd, const char *data, qint64 length);

// The system's text for an errno.
QString systemErrorText(int error);

}  // namespace platform
