#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>

// Plain POSIX ends of a Unix-domain socket, written apart from the program's own layer, to play
// other programs and misbehaving clients.
namespace rawsocket {

struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(Fd &&other) noexcept : fd(other.fd) { other.fd = -1; }
    Fd &operator=(Fd &&other) noexcept {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    bool valid() const { return fd >= 0; }
};

inline sockaddr_un addressOf(const QString &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray file = QFile::encodeName(path);
    std::memcpy(address.sun_path, file.constData(),
                qMin(size_t(file.size()), sizeof address.sun_path - 1));
    return address;
}

// A blocking client connected to `path`, or an invalid one.
inline Fd connectTo(const QString &path) {
    Fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address = addressOf(path);
    if (::connect(socket.fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return Fd();
    return socket;
}

// A socket bound to `path`; listening with `backlog` unless backlog < 0.
inline Fd bindTo(const QString &path, int backlog) {
    Fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address = addressOf(path);
    if (::bind(socket.fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return Fd();
    if (backlog >= 0 && ::listen(socket.fd, backlog) != 0)
        return Fd();
    return socket;
}

inline bool sendAll(const Fd &socket, const QByteArray &data) {
    return ::send(socket.fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL) ==
           ssize_t(data.size());
}

// Waits until the other end has read all that was sent on `socket`, or has closed it: the next
// write then comes to it as a message of its own. False when that takes longer than `ms`.
inline bool readByPeer(const Fd &socket, int ms) {
    for (int waited = 0;; ++waited) {
        int unread = 0;
        if (::ioctl(socket.fd, TIOCOUTQ, &unread) != 0 || unread == 0)
            return true;
        if (waited >= ms)
            return false;
        ::poll(nullptr, 0, 1);
    }
}

// True when the other end closed within `ms` (whatever it sent before is skipped).
inline bool closedByPeer(const Fd &socket, int ms) {
    for (;;) {
        pollfd ready{socket.fd, POLLIN, 0};
        if (::poll(&ready, 1, ms) <= 0)
            return false;
        char sink[256];
        const ssize_t n = ::recv(socket.fd, sink, sizeof sink, MSG_DONTWAIT);
        if (n <= 0)
            return n == 0 || errno == ECONNRESET;
    }
}

}  // namespace rawsocket
