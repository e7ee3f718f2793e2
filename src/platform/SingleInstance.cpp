#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/LocalSocket.h"

namespace platform {

namespace {
constexpr char ShowRequest[] = "show\n";
constexpr qsizetype MaxRequestLength = 64;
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
    // Waits for the running program to take the request and close its end.
    return sendToLocalSocket(localSocketPath(m_serverName), QByteArray(ShowRequest), timeoutMs);
}

bool SingleInstance::listen() {
    if (m_server)
        return true;
    // A socket file left by a crash is replaced; one a running program answers on is kept.
    auto *server = new LocalLineServer(MaxRequestLength, this);
    if (!server->listen(localSocketPath(m_serverName))) {
        delete server;
        return false;
    }
    connect(server, &LocalLineServer::lineReceived, this, &SingleInstance::onLine);
    m_server = server;
    return true;
}

void SingleInstance::onLine(const QByteArray &line) {
    if (line == ShowRequest)
        Q_EMIT showRequested();
}

}  // namespace platform
