#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// How the read of a file from the user's folders or from a file dialog ended.
enum class FileRead { Read, Missing, NotRegular, TooLarge, Failed };

// A regular file opened for reading, for every reader of a path the user gave. The name is looked
// at before the open and the open file after it: a device, FIFO or socket, also behind a link, is
// never read, and nothing waits for a FIFO's writer. Reads never go past the size asked for, so a
// file that grows while it is read cannot take the memory either.
class RegularFile {
public:
    // Opens the file; a regular file larger than limit (when limit >= 0) is TooLarge, unread.
    explicit RegularFile(const QString &path, qint64 limit = -1);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Read while the file is open and every read so far succeeded.
    FileRead outcome() const { return m_outcome; }
    // The system's words when Missing or Failed.
    QString reason() const { return m_reason; }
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
    QString m_reason;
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
FileBytes readRegularFile(const QString &path, qint64 limit);
// The first count bytes of a regular file of any size (all of a shorter one).
FileBytes readRegularFileHead(const QString &path, qint64 count);

// Copies a regular file to a new file at target, which it never replaces, with the source's
// permissions. Read when every byte of it was written and the copy closed; else how the source
// failed (Missing, NotRegular, Failed) or Failed for the copy, with the system's words in
// *reason. A copy that failed part way is removed.
FileRead copyRegularFile(const QString &source, const QString &target, QString *reason);

}  // namespace platform
