#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;

namespace platform {

// One running program per data folder: a later start hands "show" to the running one and ends.
// The server lives in the user's runtime folder (private to the user) and is named from the
// bundle id and a hash of the data-folder path, so separate data folders never meet.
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

Q_SIGNALS:
    void showRequested();

private:
    void onNewConnection();
    QString m_serverName;
    QPointer<QLocalServer> m_server;
};

}  // namespace platform
