#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// File names as the system keeps them: bytes, mostly UTF-8. A name that is not valid UTF-8
// cannot go through QFile::decodeName and back, so names read from a folder go into a QString
// that gives the same bytes back: each byte that does not decode stands as one of U+DC80 to
// U+DCFF, lone surrogates, which no UTF-8 text holds. A valid name reads as decodeName reads it.
QString decodeFileName(const QByteArray &bytes);
QByteArray encodeFileName(const QString &name);
// Whether the name holds a byte kept that way, so that only the system's calls reach the file.
bool holdsRawBytes(const QString &name);
// The name as the user reads it: each byte kept that way shows as U+FFFD.
QString shownFileName(const QString &name);

// The system's calls on such names, for what Qt cannot reach by them.

// What stands at a path: the entry itself (a link is not followed) and, for a link, what it
// leads to.
struct PathStatus {
    bool exists = false;  // the entry, a link that leads nowhere too
    bool link = false;
    bool folder = false;   // a folder, or a link to one
    bool regular = false;  // a regular file, or a link to one
    qint64 size = 0;       // of a regular file
};
PathStatus pathStatus(const QString &path);
// The path with every link and "." or ".." resolved; "" when some part of it is missing.
QString canonicalPath(const QString &path);
// The names in a folder but "." and "..", in the order of their characters (as QDir::Name).
QStringList folderEntries(const QString &folder);
// Removes a file or link, or a folder with everything in it (links in it are removed, never
// followed). True when nothing is left at the path (also when there was nothing).
bool removePath(const QString &path);
// Renames within the file system without ever replacing what is at `to`. The system's error
// number on failure.
bool renameWithoutReplacing(const QString &from, const QString &to, int *error = nullptr);

}  // namespace platform
