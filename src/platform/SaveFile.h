#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

// QSaveFile that renames only a whole file over its target. Qt 6.4's commit() ignores a failure
// of its last buffered write, and a large write that the disk takes only in part fails nothing:
// on a full disk either renamed a truncated file over the one it replaced.
class SaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    // Writes what is still buffered and renames the file over the target only when every byte
    // was written; otherwise the target stays as it was and errorString() says why.
    bool commit();

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool m_failed = false;
};

// Writes the bytes as the whole new file at path through SaveFile. The new file takes the given
// permissions, or else those of the file it replaces. False, with the target as it was and the
// reason in *error when given, on failure.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                    QFileDevice::Permissions permissions = {});

// The same for a writer that opens its file by name itself (libxlsxwriter): it writes under a
// temporary name beside the target, and commit() renames that over the target once the writer
// has closed it. Like QSaveFile, a symbolic link stays and its target is replaced, and the new
// file takes the permissions of the one it replaces. The temporary goes away unless committed.
// Its name is the target's, ".pactilo-" and six letters, and it is locked while the save lives:
// what a killed save left of the same target is removed by the next save.
class NamedSaveFile {
public:
    explicit NamedSaveFile(const QString &target);
    ~NamedSaveFile();
    NamedSaveFile(const NamedSaveFile &) = delete;
    NamedSaveFile &operator=(const NamedSaveFile &) = delete;

    // Makes the temporary file, empty, in the target's folder.
    bool open();
    // The name to hand to the writer.
    QString temporaryName() const { return QFile::decodeName(m_temporary); }
    bool commit();
    QString errorString() const { return m_error; }

private:
    static constexpr int TemporaryLetters = 6;
    static QByteArray temporaryPrefix(const QByteArray &finalName);
    static void removeStaleTemporaries(const QByteArray &finalName);
    void discard();
    void releaseLock();

    QString m_target;
    QByteArray m_final;
    QByteArray m_temporary;
    bool m_replaces = false;
    unsigned m_mode = 0;
    int m_lock = -1;
    QString m_error;
};

}  // namespace platform
