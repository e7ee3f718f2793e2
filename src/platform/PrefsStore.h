#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace platform {

// What a file was when last looked at: its path, size, modification time and the file itself.
// Callers that keep something read from a file use it to read the file again only after it
// changed. The file's time moves in ticks of the system clock, a few milliseconds: a file
// replaced within one tick by one of the same size differs only by being another file, as each
// write of a store is.
struct FileStamp {
    QString path;
    qint64 size = -1;  // -1: missing, or not looked at yet
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

// A small key/value store kept as one JSON object in a file. The keys keep the order in which
// they were set, and the file is written in that order. Nothing is cached between two stores.
class PrefsStore {
public:
    explicit PrefsStore(QString path = defaultPath());

    // ~/.config/Pactilo/preferences.json
    static QString defaultPath();

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    // The most a preferences file holds; it is read whole.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    // Replaces the content by the file's object. A missing file gives an empty store and
    // succeeds; an unreadable file, one that is not a regular file of at most MaxFileSize bytes
    // or one that holds no JSON object gives an empty store and fails.
    bool load();

    bool contains(const QString &key) const;
    QStringList keys() const;
    // Undefined when the key is absent.
    QJsonValue value(const QString &key) const;

    // Each getter answers only when the key holds a value of its JSON type: a bool, an integral
    // number, a string. An absent key or one of another type gives nothing.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qint64> integerValue(const QString &key) const;
    std::optional<QString> stringValue(const QString &key) const;

    // A key set again keeps its place; a new key goes to the end.
    void setValue(const QString &key, const QJsonValue &value);
    void setBool(const QString &key, bool value) { setValue(key, QJsonValue(value)); }
    void setInteger(const QString &key, qint64 value) { setValue(key, QJsonValue(value)); }
    void setString(const QString &key, const QString &value) { setValue(key, QJsonValue(value)); }
    void remove(const QString &key);

    // Writes the whole object to the file atomically (temporary file, then renamed over), readable
    // by the owner only. True when the file was written.
    bool sync();
    // The file text sync() writes.
    QByteArray text() const;

private:
    qsizetype indexOf(const QString &key) const;

    QString m_path;
    QList<std::pair<QString, QJsonValue>> m_entries;
    QString m_error;
};

}  // namespace platform
