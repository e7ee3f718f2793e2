#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {

namespace {
constexpr char ShowRequest[] = "show\n";
}

SingleInstance::SingleInstance(const QString &bundleId, const QString &dataFolder, QObject *parent)
    : QObject(parent),
      m_serverName(serverNameFor(bundleId, dataFolder)),
      m_dataFolder(QDir::cleanPath(dataFolder)) {}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockFileName() {
    return QStringLiteral("pactilo.lock");
}

SingleInstance::LockResult SingleInstance::lockDataFolder() {
    if (m_lock && m_lock->isLocked())
        return LockResult::Locked;
    QDir().mkpath(m_dataFolder);
    auto lock = std::make_unique<QLockFile>(m_dataFolder + QLatin1Char('/') + lockFileName());
    // Held for the whole run: only a lock whose process is gone counts as stale, never an old one.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return LockResult::Locked;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return LockResult::CannotWrite;
    QString application;
    m_owner = Owner{};
    lock->getLockInfo(&m_owner.pid, &m_owner.host, &application);
    return LockResult::HeldByOther;
}

QString SingleInstance::serverNameFor(const QString &bundleId, const QString &dataFolder) {
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(dataFolder).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString name = bundleId + QLatin1Char('-') + QString::fromLatin1(hash);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name;
}

bool SingleInstance::handOverToRunning(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Wait for the running program to take the request and close its end.
    socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::listen() {
    if (m_server)
        return true;
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        // Nobody answered handOverToRunning, so whatever holds the name is stale.
        QLocalServer::removeServer(m_serverName);
        if (!server->listen(m_serverName)) {
            delete server;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    m_server = server;
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(64);
                if (line == ShowRequest)
                    Q_EMIT showRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace platform
