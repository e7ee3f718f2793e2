#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

// Unix-domain stream sockets between copies of this program run by one user. Qt's own local
// sockets would load its network library, and with it the resolver, proxy and Kerberos
// libraries, on every start.

// Where the socket named `name` lives: a name without a folder goes into the temporary folder.
QString localSocketPath(const QString &name);

// True when a listener takes connections on the socket at `path` (or has a full backlog).
bool localSocketAnswers(const QString &path);

// Connects to the socket at `path`, writes `data` and waits for the other end to close. Each of
// the three steps gives up after `timeoutMs`; true once the data is written.
bool sendToLocalSocket(const QString &path, const QByteArray &data, int timeoutMs);

// Listens on a socket file only its user can use. Each connection hands over lines of at most
// `maxLineLength` bytes (with their '\n') in its first message and is then closed; a longer
// line, a close before a whole line, or a client silent for longer than the idle limit ends
// the connection without a line. Runs on the notifiers of the thread it lives in.
class LocalLineServer : public QObject {
    Q_OBJECT
public:
    explicit LocalLineServer(qsizetype maxLineLength, QObject *parent = nullptr);
    ~LocalLineServer() override;

    // A socket file that nobody answers on is left from a crash and is replaced; one a live
    // listener holds is never taken over.
    bool listen(const QString &path);
    // Stops listening and removes the socket file if it is still ours.
    void close();
    bool isListening() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

    void setIdleLimit(int ms) { m_idleLimitMs = ms; }

Q_SIGNALS:
    void lineReceived(const QByteArray &line);

private:
    void acceptPending();
    bool fail(const QString &what, int error);

    qsizetype m_maxLineLength;
    int m_idleLimitMs = 10000;
    int m_fd = -1;
    QByteArray m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
    QString m_error;
};

}  // namespace platform
