/*
 * Turns a backup's record into JSON text and reads it back from the folder of a copy. Both
 * directions share the key names and the path encoding, so a change to either must keep them
 * matched. Writing works in memory alone and leaves storing the text to the caller. Reading tells
 * a copy without a record from one whose record is unusable, and fills the caller's record as it
 * goes, so its contents count only when the result is Read.
 */
#include "core/BackupRecord.h"

#include <sys/stat.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>

#include "core/Config.h"
#include "platform/FileCopy.h"
#include "platform/RegularFile.h"

namespace BackupRecord {

namespace {

constexpr int Format = 1;
// Far above the record of any real data folder (a few hundred bytes per file).
constexpr qint64 MaxRecordBytes = 256 * 1024 * 1024;

// Names as the file system has them, readable where they are plain.
QString encodePath(const QByteArray &path) {
    // The percent sign is not in the list and is itself encoded, so decoding gives back the exact
    // bytes: "a%b" becomes "a%25b", and a UTF-8 "é" becomes "%C3%A9". The result is pure ASCII,
    // whatever bytes a name holds.
    return QString::fromLatin1(path.toPercentEncoding("/ !$&'()+,;=@[]"));
}

QByteArray decodePath(const QString &text) {
    return QByteArray::fromPercentEncoding(text.toLatin1());
}

// Accepts only relative paths made of real names. "a/../b" fails on "..", and "a//b" or "a/" on
// the empty name that split() yields.
bool staysInside(const QByteArray &path) {
    if (path.isEmpty() || path.startsWith('/') || path.contains('\0'))
        return false;
    for (const QByteArray &name : path.split('/')) {
        if (name.isEmpty() || name == "." || name == "..")
            return false;
    }
    return true;
}

const QString PathKey = QStringLiteral("path");
const QString SizeKey = QStringLiteral("size");
const QString DigestKey = QStringLiteral("sha256");
const QString FolderKey = QStringLiteral("folder");
const QString LinkKey = QStringLiteral("link");

}  // namespace

QString fileName() {
    return QStringLiteral("pactilo-backup.json");
}

QByteArray toJson(const Record &record) {
    QJsonArray items;
    for (const Item &item : record.items) {
        QJsonObject entry{{PathKey, encodePath(item.path)}};
        switch (item.kind) {
            case Item::Kind::File:
                // JSON numbers are doubles, which hold whole byte counts exactly up to 2^53.
                entry.insert(SizeKey, double(item.size));
                entry.insert(DigestKey, QString::fromLatin1(item.sha256.toHex()));
                break;
            case Item::Kind::Folder:
                entry.insert(FolderKey, true);
                break;
            case Item::Kind::Link:
                entry.insert(LinkKey, encodePath(item.linkTarget));
                break;
        }
        items.append(entry);
    }
    // With a fixed offset, ISODate writes that offset too; a plain local time would be written
    // without one and read back differently in another time zone.
    const QDateTime created = record.created.toOffsetFromUtc(record.created.offsetFromUtc());
    const QJsonObject root{
        {QStringLiteral("program"), QString::fromLatin1(Config::ApplicationName)},
        {QStringLiteral("format"), Format},
        {QStringLiteral("created"), created.toString(Qt::ISODate)},
        {QStringLiteral("complete"), record.complete},
        {QStringLiteral("items"), items},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Reading read(const std::filesystem::path &copy, Record &record) {
    record = {};
    const std::filesystem::path file = copy / fileName().toStdString();
    struct stat named {};
    // lstat does not follow links, so a dangling link under this name still counts as a record and
    // goes on to the read, which refuses links.
    if (::lstat(file.c_str(), &named) != 0 && errno == ENOENT)
        return Reading::None;
    const platform::FileBytes bytes = platform::readRegularFile(
        platform::pathName(file), MaxRecordBytes, platform::Links::Refuse);
    if (!bytes.ok())
        return Reading::Damaged;
    QJsonParseError parsed{};
    const QJsonObject root = QJsonDocument::fromJson(bytes.bytes, &parsed).object();
    if (parsed.error != QJsonParseError::NoError ||
        root.value(QStringLiteral("program")).toString() !=
            QLatin1String(Config::ApplicationName) ||
        root.value(QStringLiteral("format")).toInt() != Format ||
        !root.value(QStringLiteral("items")).isArray())
        return Reading::Damaged;
    record.created =
        QDateTime::fromString(root.value(QStringLiteral("created")).toString(), Qt::ISODate);
    record.complete = root.value(QStringLiteral("complete")).toBool();
    for (const QJsonValue &value : root.value(QStringLiteral("items")).toArray()) {
        const QJsonObject entry = value.toObject();
        Item item;
        item.path = decodePath(entry.value(PathKey).toString());
        if (!staysInside(item.path))
            return Reading::Damaged;
        if (entry.value(FolderKey).toBool()) {
            item.kind = Item::Kind::Folder;
        } else if (entry.contains(LinkKey)) {
            item.kind = Item::Kind::Link;
            item.linkTarget = decodePath(entry.value(LinkKey).toString());
        } else {
            // A missing or non-numeric size becomes -1 and is rejected below, while 0 stays valid
            // for an empty file.
            const double size = entry.value(SizeKey).toDouble(-1);
            item.sha256 = QByteArray::fromHex(entry.value(DigestKey).toString().toLatin1());
            if (size < 0 || item.sha256.size() != 32)
                return Reading::Damaged;
            item.size = qint64(size);
        }
        record.items.append(item);
    }
    return Reading::Read;
}

}  // namespace BackupRecord
