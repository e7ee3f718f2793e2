#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <ctime>

#include "platform/LocalSocket.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {
constexpr char ShowRequest[] = "show\n";
constexpr qsizetype MaxRequestLength = 64;
// A lock file that names no owner is being written for this long at most.
constexpr int LockWritingSeconds = 10;

// The owner lines that QLockFile writes, so that a program reading the lock with it (an older
// Pactilo, or this one finding the lock held) names the same owner and finds it gone alike.
QByteArray lockContents() {
    const qint64 pid = QCoreApplication::applicationPid();
    QByteArray executable(4096, Qt::Uninitialized);
    const ssize_t length =
        ::readlink("/proc/self/exe", executable.data(), size_t(executable.size()));
    executable.resize(length > 0 ? length : 0);
    if (executable.endsWith(" (deleted)"))
        executable.chop(10);
    const QByteArray name = executable.mid(executable.lastIndexOf('/') + 1);
    return QByteArray::number(pid) + '\n' + name + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// A lock file that names no owner, that no program holds and that is older than any lock being
// written: what a power cut leaves when the lock's lines had not reached the disk. Removed.
bool removeOwnerlessLock(const QByteArray &file) {
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened;
    struct stat named;
    const bool removed = ::fstat(fd, &opened) == 0 && opened.st_size == 0 &&
                         ::time(nullptr) - opened.st_mtime > LockWritingSeconds &&
                         ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::lstat(file.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
                         named.st_ino == opened.st_ino && ::unlink(file.constData()) == 0;
    ::close(fd);
    return removed;
}
}  // namespace

SingleInstance::SingleInstance(const QString &bundleId, const QString &dataFolder, QObject *parent)
    : QObject(parent),
      m_serverName(serverNameFor(bundleId, dataFolder)),
      m_dataFolder(QDir::cleanPath(dataFolder)) {}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0) {
        ::unlink(m_lockFile.constData());
        ::close(m_lockFd);
    }
}

bool SingleInstance::createLockFile(const QByteArray &file) {
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_lockError = errno;
        return false;
    }
    // Held like QLockFile's lock, so that either kind of program sees the other's.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray contents = lockContents();
    if (const int error = writeAllBytes(fd, contents.constData(), contents.size())) {
        m_lockError = error;
        ::unlink(file.constData());
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    m_lockFile = file;
    return true;
}

QString SingleInstance::lockFileName() {
    return QStringLiteral("pactilo.lock");
}

SingleInstance::LockResult SingleInstance::lockDataFolder() {
    if (m_lockFd >= 0 || (m_lock && m_lock->isLocked()))
        return LockResult::Locked;
    m_lockError = 0;
    errno = 0;
    if (!QDir().mkpath(m_dataFolder))
        m_lockError = errno;
    const QString path = m_dataFolder + QLatin1Char('/') + lockFileName();
    // The usual case, no lock file: made here like QLockFile makes it, without waiting for the
    // disk to sync it (a lock matters only while its program runs). Every other case goes
    // through QLockFile: a held lock, one whose program is gone, a folder that cannot be written.
    const QByteArray file = QFile::encodeName(path);
    if (createLockFile(file))
        return LockResult::Locked;
    auto lock = std::make_unique<QLockFile>(path);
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
    if (!lock->getLockInfo(&m_owner.pid, &m_owner.host, &application) &&
        removeOwnerlessLock(file) && createLockFile(file))
        return LockResult::Locked;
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
