#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace Module1 {

// A failure of the database as the user reads it: "Unable to connect to database", the file's
// path in shell form, then what went wrong and what to do about it. A damaged file points to
// the backup, at start-up to a copy from it (the restore command needs a running program).
QString DatabaseFailureText(const platform::Database &db, bool atStart);
// What went wrong on the connection's last statement, with what to do where that helps: a
// damaged file, one that cannot be written, a full disk, another program's lock, else SQLite's
// own words.
QString DatabaseCauseText(const platform::Database &db, bool atStart);
// What a window says of a read that failed: for a damaged file DatabaseFailureText, which names
// the file and the way back, else its own text.
QString ReadFailureText(const platform::Database &db, const QString &otherwise);
// Whether an SQLite result code says that the file does not read back as it was written:
// damaged pages, no database at all, or a disk that fails to read it.
bool FileIsDamaged(int code);
// The file or folder that cannot be written, with what to do.
QString ReadOnlyText(const QString &path);
// A data folder in which the start cannot make its files: the disk is full (ENOSPC, EDQUOT), or
// else it is read-only.
QString FolderNotWritableText(const QString &path, int systemError);
// The menu path of the restore command as the menus show it ("File > Restore all data").
QString RestoreMenuPath();

}  // namespace Module1
