#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QLockFile;

namespace platform {

class LocalLineServer;

// One running program per data folder: a later start hands "show" to the running one and ends.
// The server lives in the user's runtime folder (private to the user) and is named from the
// bundle id and a hash of the data-folder path, so separate data folders never meet.
// Two logins can have separate runtime folders, so a lock file in the data folder itself is
// held as well while the program runs.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance(const QString &bundleId, const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Full name (path) of the local server.
    QString serverName() const { return m_serverName; }

    // True when a running program took the "show" request.
    bool handOverToRunning(int timeoutMs = 1500);
    // Starts listening; removes a stale server left by a crash and tries again.
    bool listen();

    static QString serverNameFor(const QString &bundleId, const QString &dataFolder);

    enum class LockResult {
        Locked,       // this program holds the data folder now
        HeldByOther,  // a running program holds it; owner() names it
        CannotWrite,  // the lock file cannot be made (folder read-only or missing)
    };
    // Takes the lock file in the data folder (creating the folder) and holds it until this
    // object ends. A lock whose process is gone is taken over.
    LockResult lockDataFolder();

    struct Owner {
        qint64 pid = 0;
        QString host;
    };
    // The holder named by the lock file, after lockDataFolder() found it held.
    Owner owner() const { return m_owner; }
    // Why the lock file could not be made (an errno value), after CannotWrite; 0 when unknown.
    int lockError() const { return m_lockError; }

    // The lock file's name in the data folder; backups leave it out.
    static QString lockFileName();

Q_SIGNALS:
    void showRequested();

private:
    void onLine(const QByteArray &line);
    // Makes the lock file when there is none, holding it open and locked.
    bool createLockFile(const QByteArray &file);

    QString m_serverName;
    QPointer<LocalLineServer> m_server;
    QString m_dataFolder;
    // The lock file this program made, or the one QLockFile took over from a program gone.
    int m_lockFd = -1;
    QByteArray m_lockFile;
    std::unique_ptr<QLockFile> m_lock;
    Owner m_owner;
    int m_lockError = 0;
};

}  // namespace platform
