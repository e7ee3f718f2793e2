/*
 * Tests the line server and the sending client over real Unix-domain sockets, each against a plain
 * POSIX counterpart that can misbehave. The server lives in the test's thread and works only while
 * that thread's event loop runs, so blocking clients get threads of their own and the test waits
 * for them with QTRY macros. The client is tested the other way round, called directly against
 * listeners that are missing, full or silent. Timing checks leave slack for slow machines.
 */
#include <sys/socket.h>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest/QtTest>
#include <atomic>
#include <vector>

#include "RawSocket.h"
#include "platform/LocalSocket.h"
#include "support/TestSupport.h"

using platform::LocalLineServer;

namespace {

// The limit counts the line end: 63 characters and '\n' make 64 bytes and pass, while 64
// characters and '\n' make 65 and are refused.
constexpr qsizetype MaxLine = 64;

QString socketPath(const QString &name) {
    return testsupport::freshDir(QStringLiteral("sockets")) + QLatin1Char('/') + name;
}

// True when the peer has closed `socket` by now (no waiting).
bool closedNow(const rawsocket::Fd &socket) {
    // A result of 0 means end of stream. An open connection with nothing to read gives -1 at once
    // because of MSG_DONTWAIT, and MSG_PEEK leaves any byte in place, so the check can be
    // repeated.
    char byte;
    return ::recv(socket.fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
}

}  // namespace

class LocalSocketTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first message brings whole lines; whatever else a client sends ends it without one.
    void firstMessageHandsOverWholeLines_data() {
        QTest::addColumn<QList<QByteArray>>("writes");  // written one after the other
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("one line") << L{"show\n"} << L{"show\n"};
        QTest::newRow("two lines at once") << L{"a\nshow\n"} << L{"a\n", "show\n"};
        QTest::newRow("split over two writes") << L{"sh", "ow\n"} << L{"show\n"};
        // The client waits until "a\n" has been read before it sends "b\n", so the second line
        // cannot slip into the first message.
        QTest::newRow("only the first message counts") << L{"a\n", "b\n"} << L{"a\n"};
        QTest::newRow("longest line")
            << L{QByteArray(MaxLine - 1, 'x') + '\n'} << L{QByteArray(MaxLine - 1, 'x') + '\n'};
        QTest::newRow("line a byte too long") << L{QByteArray(MaxLine, 'x') + '\n'} << L{};
        // The lines are judged in order: "a\n" is handed over, the long one ends the connection,
        // and the "b\n" behind it is dropped.
        QTest::newRow("lines before a too long one")
            << L{"a\n" + QByteArray(MaxLine, 'x') + "\nb\n"} << L{"a\n"};
        // Neither write passes the limit alone, but together they reach 81 bytes, so the length
        // must be kept across reads.
        QTest::newRow("overlong, split")
            << L{QByteArray(40, 'x'), QByteArray(40, 'x') + '\n'} << L{};
        QTest::newRow("a flood without line ends") << L{QByteArray(100000, 'x')} << L{};
        QTest::newRow("no line end, then closed") << L{"show"} << L{};
        QTest::newRow("nothing, then closed") << L{} << L{};
    }
    void firstMessageHandsOverWholeLines() {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QList<QByteArray>, lines);
        const QString path = socketPath(QStringLiteral("lines"));
        LocalLineServer server(MaxLine);
        QVERIFY2(server.listen(path), qPrintable(server.errorString()));
        QSignalSpy received(&server, &LocalLineServer::lineReceived);

        // Written in the client's thread and read in the test's, hence atomic.
        std::atomic<bool> closed = false;
        std::unique_ptr<QThread> client(QThread::create([&] {
            const rawsocket::Fd socket = rawsocket::connectTo(path);
            // Each write is read before the next goes: a message of its own, however slow the
            // server's turn comes.
            for (const QByteArray &data : writes) {
                // The result is ignored on purpose: the server may close in the middle of a flood,
                // and the send then fails. MSG_NOSIGNAL in sendAll turns that into an error
                // instead of a SIGPIPE that would end the test program.
                rawsocket::sendAll(socket, data);
                rawsocket::readByPeer(socket, 5000);
            }
            ::shutdown(socket.fd, SHUT_WR);
            // The client has shut down just its sending side, so it can still see the server
            // close.
            closed = rawsocket::closedByPeer(socket, 5000);
        }));
        client->start();
        // The macro runs the event loop while it waits, which gives the server its turns. A plain
        // QThread::wait() would block the server and let the client's own waits run out.
        QTRY_VERIFY_WITH_TIMEOUT(client->isFinished(), 10000);
        QVERIFY(closed);
        QList<QByteArray> got;
        // Each recorded signal is a list of its arguments; the first is the line with its '\n'.
        for (const QList<QVariant> &signal : received)
            got.append(signal.first().toByteArray());
        QCOMPARE(got, lines);
    }

    // A client that says nothing holds nobody up and is let go after the idle limit.
    void silentClientIsLetGo() {
        constexpr int IdleMs = 1000;
        const QString path = socketPath(QStringLiteral("silent"));
        LocalLineServer server(MaxLine);
        server.setIdleLimit(IdleMs);
        QVERIFY(server.listen(path));
        QSignalSpy received(&server, &LocalLineServer::lineReceived);
        // Started before the connection is made, so the time measured is never shorter than the
        // connection's real age.
        QElapsedTimer connected;
        connected.start();
        const rawsocket::Fd silent = rawsocket::connectTo(path);
        QVERIFY(silent.valid());
        // Lets the server accept the silent client before the second one arrives.
        QTest::qWait(50);

        std::atomic<bool> sent = false;
        std::unique_ptr<QThread> client(QThread::create(
            [&] { sent = platform::sendToLocalSocket(path, QByteArrayLiteral("show\n"), 3000); }));
        client->start();
        QTRY_VERIFY_WITH_TIMEOUT(client->isFinished(), 10000);
        QVERIFY(sent);
        QCOMPARE(received.count(), 1);
        // Not let go before its limit, however long the other client took; a coarse timer may
        // end a twentieth early.
        const bool closed = closedNow(silent);
        // Read after `closed`: taken before it, the time could fall short of the limit although
        // the server closed at the right moment. The bound is 1000 * 19 / 20 = 950 ms.
        const qint64 since = connected.elapsed();
        QVERIFY2(!closed || since >= IdleMs * 19 / 20, qPrintable(QString::number(since)));
        QTRY_VERIFY_WITH_TIMEOUT(closedNow(silent), testsupport::WorkTimeoutMs);
    }

    // The client gives up on each step in its time, whatever is at the other end.
    void clientGivesUpInTime_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("nothing there") << "none" << false;
        QTest::newRow("socket file with no listener") << "unbound" << false;
        QTest::newRow("plain file") << "file" << false;
        QTest::newRow("listener with a full backlog") << "full" << false;
        // The kernel completes the connection and stores the bytes without an accept, so
        // "delivered" means handed over, not read.
        QTest::newRow("listener that never reads or closes") << "deaf" << true;
        QTest::newRow("name too long for a socket") << "long" << false;
    }
    void clientGivesUpInTime() {
        QFETCH(QString, other);
        QFETCH(bool, delivered);
        QString path = socketPath(QStringLiteral("client"));
        rawsocket::Fd listener;
        std::vector<rawsocket::Fd> queued;
        if (other == QLatin1String("unbound")) {
            // The temporary closes its descriptor at the end of this statement, but closing does
            // not remove the socket file, so a file without a listener stays behind.
            QVERIFY(rawsocket::bindTo(path, -1).valid());
        } else if (other == QLatin1String("file")) {
            testsupport::writeFile(path, QByteArray("text\n"));
        } else if (other == QLatin1String("full") || other == QLatin1String("deaf")) {
            listener = rawsocket::bindTo(path, 0);
            QVERIFY(listener.valid());
            // Fills the queue until a connect fails; SOCK_NONBLOCK makes that an error instead of
            // a wait. For "deaf" the condition is false from the start, which leaves room for the
            // client under test.
            for (int i = 0; other == QLatin1String("full") && i < 100; ++i) {
                rawsocket::Fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
                sockaddr_un address = rawsocket::addressOf(path);
                if (::connect(socket.fd, reinterpret_cast<sockaddr *>(&address), sizeof address))
                    break;
                // Moving sets the local descriptor to -1, so its destructor does not close the
                // queued connection.
                queued.push_back(std::move(socket));
            }
        } else if (other == QLatin1String("long")) {
            path = QDir::tempPath() + QLatin1Char('/') + QString(200, QLatin1Char('s'));
        }
        constexpr int TimeoutMs = 300;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(platform::sendToLocalSocket(path, QByteArrayLiteral("show\n"), TimeoutMs),
                 delivered);
        // The limit holds for each step, not for the whole call, so the total may reach several
        // times 300 ms; 1200 ms is the bound.
        QVERIFY2(clock.elapsed() < 4 * TimeoutMs, qPrintable(QString::number(clock.elapsed())));
        if (delivered) {
            // Accepted only now, after the client has returned, so the five bytes must already be
            // waiting. The zeroed buffer supplies the end of the string for QByteArray(request).
            const rawsocket::Fd accepted(::accept(listener.fd, nullptr, nullptr));
            char request[16] = {};
            QCOMPARE(::recv(accepted.fd, request, sizeof request, MSG_DONTWAIT), ssize_t(5));
            QCOMPARE(QByteArray(request), QByteArray("show\n"));
        }
    }

    // Ending a server removes its socket file, but not a file put in its place since.
    void closeRemovesOnlyItsOwnFile_data() {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("own file") << false;
        QTest::newRow("replaced meanwhile") << true;
    }
    void closeRemovesOnlyItsOwnFile() {
        QFETCH(bool, replaced);
        const QString path = socketPath(QStringLiteral("close"));
        {
            LocalLineServer server(MaxLine);
            QVERIFY(server.listen(path));
            if (replaced) {
                // The server still runs while its file is swapped, so at its end it has to notice
                // that the path now names something else.
                QVERIFY(QFile::remove(path));
                testsupport::writeFile(path, QByteArray("someone else's"));
            }
        }
        QCOMPARE(QFileInfo::exists(path), replaced);
        // A folder in the way is never removed.
        QVERIFY(QFile::remove(path) || !replaced);
        // The path is free by now in both rows, so the folder can take the place where listen()
        // wants its socket.
        QVERIFY(QDir().mkpath(path));
        LocalLineServer server(MaxLine);
        QVERIFY(!server.listen(path));
        QVERIFY(!server.errorString().isEmpty());
        QVERIFY(QFileInfo(path).isDir());
    }
};

PACTILO_TEST_CLASS(LocalSocketTest)
#include "LocalSocketTest.moc"
