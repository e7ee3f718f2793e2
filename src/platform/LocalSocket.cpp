/*
 * Passes text lines between processes over Unix domain sockets. The sending side connects, writes
 * everything, and waits for the other end to close, under deadlines. The server accepts clients
 * from the event loop and gives each a connection object, which collects bytes until a whole line
 * is there, closes the socket, and then emits the lines through the server. Sockets are
 * non-blocking, so waiting happens in poll() or in Qt's notifiers. A socket file left by a dead
 * listener is replaced, while one that still answers is kept.
 */
#include "platform/LocalSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down, so less than a millisecond counts as 0 and poll() returns at once.
int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

Clock::time_point deadlineIn(int ms) {
    return Clock::now() + std::chrono::milliseconds(qMax(ms, 0));
}

// True when `fd` is ready for `events` (or has hung up) before the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd ready{fd, events, 0};
        // The time left is worked out anew on each turn, so interrupting signals do not stretch
        // the wait. A hang-up or error also counts as ready; the caller's next send or recv shows
        // which it was.
        const int n = ::poll(&ready, 1, msLeft(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    // Hands the descriptor over; the destructor then finds -1 and closes nothing.
    int release() { return std::exchange(fd, -1); }
};

bool addressOf(const QByteArray &file, sockaddr_un &address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // The name must leave room for its final zero byte, which the cleared structure supplies.
    // Linux has 108 bytes here, so 107 is the longest name.
    if (file.isEmpty() || size_t(file.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, file.constData(), size_t(file.size()));
    return true;
}

sockaddr *asAddress(sockaddr_un &address) {
    return reinterpret_cast<sockaddr *>(&address);
}

int newSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// A connected, non-blocking socket, or -1. A full backlog is waited out until the deadline.
int connectTo(const QString &path, Clock::time_point deadline) {
    sockaddr_un address;
    if (!addressOf(QFile::encodeName(path), address))
        return -1;
    Descriptor socket(newSocket());
    if (socket.fd < 0)
        return -1;
    for (;;) {
        if (::connect(socket.fd, asAddress(address), sizeof address) == 0)
            return socket.release();
        if (errno == EINTR)
            continue;
        // On a non-blocking Unix socket EAGAIN means the listener's backlog is full. The poll
        // without descriptors is a plain sleep of at most 10 ms before the next try.
        if (errno != EAGAIN || Clock::now() >= deadline)
            return -1;
        ::poll(nullptr, 0, qMin(10, msLeft(deadline)));
    }
}

// One accepted client: its first message brings whole lines, then it is closed.
class LineConnection : public QObject {
public:
    // The server is the parent, so a connection still waiting for its line goes when the server is
    // deleted.
    LineConnection(int fd, LocalLineServer *server, qsizetype maxLineLength, int idleLimitMs)
        : QObject(server),
          m_fd(fd),
          m_server(server),
          m_maxLineLength(maxLineLength),
          m_notifier(fd, QSocketNotifier::Read) {
        connect(&m_notifier, &QSocketNotifier::activated, this, &LineConnection::readAvailable);
        m_idle.setSingleShot(true);
        connect(&m_idle, &QTimer::timeout, this, [this] { finish({}); });
        // Started once and not restarted when bytes arrive, so it limits the whole wait for a
        // line, not the pause between pieces.
        m_idle.start(idleLimitMs);
    }
    ~LineConnection() override {
        // The notifier is a member and outlives this body, so it must stop watching before the
        // descriptor is closed.
        m_notifier.setEnabled(false);
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    void readAvailable() {
        char chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {  // closed or broken before a whole line
            finish({});
            return;
        }
        // A line may come in several pieces; what has arrived stays in the buffer until a newline
        // completes it.
        m_buffer.append(chunk, n);
        QList<QByteArray> lines;
        qsizetype start = 0;
        for (qsizetype end; (end = m_buffer.indexOf('\n', start)) >= 0; start = end + 1) {
            // The limit counts the newline: with a limit of 4, "abc\n" passes and "abcd\n" stops
            // the loop. Lines before the long one are still delivered.
            if (end + 1 - start > m_maxLineLength)
                break;
            lines.append(m_buffer.mid(start, end + 1 - start));
        }
        // A newline left after start means the loop stopped at a line over the limit. The second
        // test catches an unfinished line that has already outgrown it, which bounds the buffer.
        const bool tooLong =
            m_buffer.indexOf('\n', start) >= 0 || m_buffer.size() - start > m_maxLineLength;
        // The first whole line ends the connection, so an unfinished rest is dropped: "a\nb\nc"
        // delivers "a\n" and "b\n".
        if (!lines.isEmpty() || tooLong)
            finish(lines);
    }

    // Closes the socket before emitting, so a sender waiting in sendToLocalSocket is released
    // without waiting for the slots. With an empty list it just ends the connection.
    void finish(const QList<QByteArray> &lines) {
        m_notifier.setEnabled(false);
        m_idle.stop();
        ::close(m_fd);
        m_fd = -1;
        // Whoever takes a line may end the server; this connection goes on its own.
        const QPointer<LocalLineServer> server = m_server;
        // Without a parent, this object survives a slot that deletes the server, and the loop
        // below can go on to check the pointer. Deletion is left to the event loop because the
        // call comes from this object's own notifier or timer.
        setParent(nullptr);
        deleteLater();
        for (const QByteArray &line : lines) {
            if (!server)
                break;
            Q_EMIT server->lineReceived(line);
        }
    }

    int m_fd;
    QPointer<LocalLineServer> m_server;
    qsizetype m_maxLineLength;
    QSocketNotifier m_notifier;
    QTimer m_idle;
    QByteArray m_buffer;
};

}  // namespace

QString localSocketPath(const QString &name) {
    if (QDir::isAbsolutePath(name))
        return name;
    return QDir::tempPath() + QLatin1Char('/') + name;
}

bool localSocketAnswers(const QString &path) {
    sockaddr_un address;
    if (!addressOf(QFile::encodeName(path), address))
        return false;
    Descriptor socket(newSocket());
    if (socket.fd < 0)
        return false;
    int result;
    do
        result = ::connect(socket.fd, asAddress(address), sizeof address);
    while (result != 0 && errno == EINTR);
    // A full backlog also proves that someone listens. The probe is a real connection, which a
    // LocalLineServer sees as a client that closes without a line.
    return result == 0 || errno == EAGAIN;
}

// Connecting, writing and the final wait have a deadline of their own each, so the call can take
// about three times timeoutMs. True means that the system took all the bytes, not that the
// listener read them.
bool sendToLocalSocket(const QString &path, const QByteArray &data, int timeoutMs) {
    Descriptor socket(connectTo(path, deadlineIn(timeoutMs)));
    if (socket.fd < 0)
        return false;
    Clock::time_point deadline = deadlineIn(timeoutMs);
    for (qsizetype written = 0; written < data.size();) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error; otherwise SIGPIPE could end the
        // process.
        const ssize_t n = ::send(socket.fd, data.constData() + written,
                                 size_t(data.size() - written), MSG_NOSIGNAL);
        if (n >= 0) {
            written += n;
            continue;
        }
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(socket.fd, POLLOUT, deadline))
            return false;
    }
    // The data is out; give the listener the time to take it and close its end.
    deadline = deadlineIn(timeoutMs);
    for (char sink[256];;) {
        const ssize_t n = ::recv(socket.fd, sink, sizeof sink, 0);
        if (n == 0)
            break;
        if (n > 0 || errno == EINTR)
            continue;
        // Running out of time here is no failure, as the data has already been written.
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(socket.fd, POLLIN, deadline))
            break;
    }
    return true;
}

LocalLineServer::LocalLineServer(qsizetype maxLineLength, QObject *parent)
    : QObject(parent), m_maxLineLength(maxLineLength) {}

LocalLineServer::~LocalLineServer() {
    close();
}

// Returns false so that a caller can store the message and leave in one statement.
bool LocalLineServer::fail(const QString &what, int error) {
    m_error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return false;
}

bool LocalLineServer::listen(const QString &path) {
    // While it listens, a further call succeeds without looking at the path; close() comes first
    // to change it.
    if (m_fd >= 0)
        return true;
    m_error.clear();
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un address;
    if (!addressOf(file, address))
        return fail(path, ENAMETOOLONG);
    Descriptor socket(newSocket());
    if (socket.fd < 0)
        return fail(QStringLiteral("socket"), errno);
    // bind() never replaces a file, so a live listener keeps its socket.
    bool bound = ::bind(socket.fd, asAddress(address), sizeof address) == 0;
    if (!bound && errno == EADDRINUSE) {
        // The file exists, so a connection attempt decides: an answer means a live listener, and
        // otherwise the file is taken as a leftover and removed. A folder is not unlinked, and the
        // second bind then fails and is reported.
        if (localSocketAnswers(path))
            return fail(path, EADDRINUSE);
        struct stat left;
        if (::lstat(file.constData(), &left) == 0 && !S_ISDIR(left.st_mode))
            ::unlink(file.constData());
        bound = ::bind(socket.fd, asAddress(address), sizeof address) == 0;
    }
    if (!bound)
        return fail(path, errno);
    // Nobody can connect before listen(), so the mode is set before anyone could use it.
    struct stat made;
    if (::chmod(file.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::lstat(file.constData(), &made) != 0 || ::listen(socket.fd, SOMAXCONN) != 0) {
        // Saved first, because unlink may change errno.
        const int error = errno;
        ::unlink(file.constData());
        return fail(path, error);
    }
    m_fd = socket.release();
    m_path = file;
    // Device and inode identify the very file made here, so that close() can tell it from a later
    // one under the same name.
    m_device = made.st_dev;
    m_inode = made.st_ino;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalLineServer::acceptPending);
    return true;
}

// Stops accepting; clients already accepted go on until their line or time limit. The notifier
// goes before the descriptor, so it does not watch a closed one. Calling it again does nothing.
void LocalLineServer::close() {
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    // Leave a file someone else put there since.
    struct stat now;
    if (::lstat(m_path.constData(), &now) == 0 && now.st_dev == m_device && now.st_ino == m_inode)
        ::unlink(m_path.constData());
}

void LocalLineServer::acceptPending() {
    // Takes all the waiting clients in one go, until accept4 reports EAGAIN.
    for (;;) {
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client >= 0) {
            // Not kept in a variable: the connection is the server's child and deletes itself when
            // it finishes.
            new LineConnection(client, this, m_maxLineLength, m_idleLimitMs);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // Out of descriptors, say: pause instead of spinning on the pending connection.
            m_notifier->setEnabled(false);
            // The notifier is the timer's context object, so if close() deletes it within the 100
            // ms, the callback is dropped.
            QTimer::singleShot(100, m_notifier, [n = m_notifier] { n->setEnabled(true); });
        }
        return;
    }
}

}  // namespace platform
