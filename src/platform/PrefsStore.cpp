/*
 * Holds preferences in memory as a list of key/value pairs and moves them to and from one JSON
 * file. load() replaces the list, the getters and setters work on it alone, and changes reach the
 * disk only through sync(), which writes what text() renders. Both load() and sync() clear the
 * shared error text first, so it tells of the latest of the two. Separately, a FileStamp records a
 * file's identity so that a change can be noticed.
 */
#include "platform/PrefsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <sys/stat.h>

#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

namespace platform {

FileStamp FileStamp::of(const QString &path) {
    struct stat file {};
    // When stat fails the other fields keep their defaults, size -1 among them, so two looks at
    // the same missing path compare equal.
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return {path};
    return {path, qint64(file.st_size),
            qint64(file.st_mtim.tv_sec) * 1'000'000'000 + file.st_mtim.tv_nsec,
            quint64(file.st_dev), quint64(file.st_ino)};
}

namespace {
// One JSON value as compact text; QJsonDocument only writes arrays and objects.
QByteArray jsonText(const QJsonValue &value) {
    // The value is wrapped in an array and the brackets are cut off again: true becomes [true], 6
    // bytes, of which mid(1, 4) keeps true.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}
}  // namespace

PrefsStore::PrefsStore(QString path) : m_path(std::move(path)) {}

QString PrefsStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pactilo/preferences.json");
}

bool PrefsStore::load() {
    // Emptied before anything can fail, so no entry of an earlier load survives a failed one.
    m_entries.clear();
    m_error.clear();
    const FileBytes read = readRegularFile(m_path, MaxFileSize);
    if (read.outcome == FileRead::Missing)
        return true;
    if (!read.ok()) {
        m_error = read.outcome == FileRead::NotRegular ? QStringLiteral("not a regular file")
                  : read.outcome == FileRead::TooLarge
                      ? QStringLiteral("larger than %1 bytes").arg(MaxFileSize)
                      : read.reason;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(read.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        m_error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                               : QStringLiteral("not an object");
        return false;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        m_entries.append({it.key(), *it});
    return true;
}

qsizetype PrefsStore::indexOf(const QString &key) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == key)
            return i;
    }
    return -1;
}

bool PrefsStore::contains(const QString &key) const {
    return indexOf(key) >= 0;
}

QStringList PrefsStore::keys() const {
    QStringList out;
    out.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        out << entry.first;
    return out;
}

QJsonValue PrefsStore::value(const QString &key) const {
    const qsizetype i = indexOf(key);
    // Undefined marks an absent key and stays distinct from a stored JSON null.
    return i < 0 ? QJsonValue(QJsonValue::Undefined) : m_entries.at(i).second;
}

std::optional<bool> PrefsStore::boolValue(const QString &key) const {
    const QJsonValue v = value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> PrefsStore::integerValue(const QString &key) const {
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    // toInteger gives its default for a fraction or a number beyond 64 bits: two different
    // defaults tell that apart from a stored value.
    const qint64 a = v.toInteger(0);
    // A stored 7 gives 7 both times and is returned; 1.5 gives 0 and then 1, so it counts as no
    // integer.
    const qint64 b = v.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

std::optional<QString> PrefsStore::stringValue(const QString &key) const {
    const QJsonValue v = value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

void PrefsStore::setValue(const QString &key, const QJsonValue &value) {
    const qsizetype i = indexOf(key);
    if (i < 0)
        m_entries.append({key, value});
    else
        m_entries[i].second = value;
}

void PrefsStore::remove(const QString &key) {
    // Removing an absent key does nothing; otherwise the later entries move up and keep their
    // order.
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_entries.removeAt(i);
}

QByteArray PrefsStore::text() const {
    QByteArray text("{\n");
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // The key goes through jsonText() too, which quotes it and escapes characters such as
        // quotation marks.
        text += "    " + jsonText(QJsonValue(m_entries.at(i).first)) + ": " +
                jsonText(m_entries.at(i).second);
        // JSON allows no comma after the last member, so that one gets only the line break.
        text += i + 1 < m_entries.size() ? ",\n" : "\n";
    }
    text += "}\n";
    return text;
}

bool PrefsStore::sync() {
    m_error.clear();
    const QByteArray text = this->text();

    const QString folder = QFileInfo(m_path).absolutePath();
    // mkpath() also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the write here.
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot make the folder %1").arg(folder);
        return false;
    }
    // The file may hold the portal password key.
    return writeWholeFile(m_path, text, &m_error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace platform
