/*
 * Turns the bytes of file names into QStrings and back without loss, and makes the system's calls
 * on such names. Bytes outside valid UTF-8 stand as lone low surrogates, and the path functions
 * encode a name just before a call and decode what the system returns. The removal builds on the
 * status and the folder listing, so links are told apart from the folders they lead to before
 * anything is deleted.
 */
#include "platform/FileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArrayView>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <memory>

namespace platform {

namespace {

// A raw byte is stored as this base plus its value, so 0xFF becomes U+DCFF. ASCII bytes are valid
// by themselves, which leaves 0x80 to 0xFF and thus U+DC80 to U+DCFF.
constexpr char16_t RawBase = 0xDC00;

// A byte kept as a character, not the low half of a pair.
bool isRawAt(const QString &name, qsizetype i) {
    const char16_t c = name.at(i).unicode();
    // The look back matters for characters beyond U+FFFF: U+1F480 is stored as D83D DC80, and its
    // second half is in the raw range but follows a high surrogate.
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !name.at(i - 1).isHighSurrogate());
}

// The length of the valid UTF-8 sequence at `at`, 0 when there is none: no overlong forms, no
// surrogates, nothing above U+10FFFF.
int sequenceAt(const QByteArray &bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char first = byte(at);
    if (first < 0x80)
        return 1;
    int length = 0;
    // These bounds hold for the second byte alone; the special first bytes narrow them. ED A0 80
    // would be a surrogate, and since ED lowers the upper bound to 0x9F, it yields 0.
    unsigned low = 0x80, high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0)
            low = 0xA0;
        else if (first == 0xED)
            high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0)
            low = 0x90;
        else if (first == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

}  // namespace

QString decodeFileName(const QByteArray &bytes) {
    if (QByteArrayView(bytes).isValidUtf8())
        return QFile::decodeName(bytes);
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = sequenceAt(bytes, at);
        if (length == 0) {
            // One byte is taken and the next is tried afresh, so a broken sequence costs no valid
            // text after it: 61 FF 62 reads as "a", U+DCFF, "b".
            name += QChar(char16_t(RawBase + static_cast<unsigned char>(bytes.at(at))));
            ++at;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return name;
}

QByteArray encodeFileName(const QString &name) {
    if (!holdsRawBytes(name))
        return QFile::encodeName(name);
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isRawAt(name, i))
            continue;
        // Text between raw bytes is encoded in one piece. The cut cannot split a surrogate pair,
        // because isRawAt refuses a character that follows a high surrogate.
        bytes += QStringView(name).mid(start, i - start).toUtf8();
        bytes += char(name.at(i).unicode() - RawBase);
        start = i + 1;
    }
    bytes += QStringView(name).mid(start).toUtf8();
    return bytes;
}

bool holdsRawBytes(const QString &name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isRawAt(name, i))
            return true;
    }
    return false;
}

QString shownFileName(const QString &name) {
    if (!holdsRawBytes(name))
        return name;
    QString shown = name;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isRawAt(name, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

PathStatus pathStatus(const QString &path) {
    PathStatus status;
    const QByteArray name = encodeFileName(path);
    struct stat entry {};
    if (path.isEmpty() || ::lstat(name.constData(), &entry) != 0)
        return status;
    status.exists = true;
    status.link = S_ISLNK(entry.st_mode);
    // The second call overwrites entry with the link's target, so the link flag has to be taken
    // first. A link that leads nowhere returns here with exists and link set and the rest at their
    // defaults.
    if (status.link && ::stat(name.constData(), &entry) != 0)
        return status;
    status.folder = S_ISDIR(entry.st_mode);
    status.regular = S_ISREG(entry.st_mode);
    status.size = status.regular ? qint64(entry.st_size) : 0;
    return status;
}

QString canonicalPath(const QString &path) {
    if (path.isEmpty())
        return {};
    // With a null buffer realpath allocates the result by malloc, hence free as the deleter.
    const std::unique_ptr<char, void (*)(void *)> resolved(
        ::realpath(encodeFileName(path).constData(), nullptr), ::free);
    return resolved ? decodeFileName(QByteArray(resolved.get())) : QString();
}

QStringList folderEntries(const QString &folder) {
    QStringList names;
    DIR *dir = ::opendir(encodeFileName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << decodeFileName(name);
    }
    ::closedir(dir);
    // The comparison goes by UTF-16 code units, not by locale, so "Z" comes before "a".
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return names;
}

bool removePath(const QString &path) {
    const PathStatus status = pathStatus(path);
    if (!status.exists)
        return true;
    const QByteArray name = encodeFileName(path);
    // A link to a folder has both flags set and goes to unlink below, which leaves its target
    // alone.
    if (status.folder && !status.link) {
        bool whole = true;
        // The recursive call stands before "&& whole" so that one failure does not keep the
        // remaining entries from being removed. The listing is complete and its folder closed
        // before the descent.
        for (const QString &entry : folderEntries(path))
            whole = removePath(path + QLatin1Char('/') + entry) && whole;
        return whole && ::rmdir(name.constData()) == 0;
    }
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

bool renameWithoutReplacing(const QString &from, const QString &to, int *error) {
    const QByteArray source = encodeFileName(from);
    const QByteArray target = encodeFileName(to);
    int result =
        ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse by itself: the look first, then the rename.
        struct stat taken {};
        if (::lstat(target.constData(), &taken) == 0) {
            // Set by hand so that the common exit reports a taken name just as RENAME_NOREPLACE
            // does; result is still nonzero here.
            errno = EEXIST;
        } else {
            result = ::rename(source.constData(), target.constData());
        }
    }
    if (result != 0 && error)
        *error = errno;
    return result == 0;
}

}  // namespace platform
