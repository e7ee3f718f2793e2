/*
 * Tests how starts of the program on one data folder find each other: a later start asks the
 * running one over a local socket to show itself, and a lock file in the folder keeps a second
 * copy off the data. The running instance lives in the test's own thread and answers from its
 * event loop, so a hand-over that should succeed runs in another thread while this one turns the
 * loop. Raw sockets, plain files and QLockFile play the crashed copies, foreign listeners, odd
 * clients and older copies. Sockets and locks are real files, so tests use different data folders
 * or leave a name that can be listened on again.
 */
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QThread>
#include <QtTest/QtTest>
#include <atomic>

#include "RawSocket.h"
#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

using platform::SingleInstance;

namespace {

// A later start's hand-over, run in a thread of its own as it would run in its own process.
bool handOverFromElsewhere(const QString &dataFolder) {
    // Atomic because the other thread writes it. The thread holds a reference to it, so the
    // function must not return before the thread has ended.
    std::atomic<bool> handed = false;
    std::unique_ptr<QThread> later(QThread::create([&handed, dataFolder] {
        SingleInstance instance(QStringLiteral("org.x"), dataFolder);
        handed = instance.handOverToRunning(3000);
    }));
    later->start();
    // The running program's event loop has to turn meanwhile.
    const bool finished = QTest::qWaitFor([&later] { return later->isFinished(); }, 15000);
    // Joins without a time limit even when the wait above gave up after 15 seconds: destroying a
    // QThread that still runs would abort the program, and the lambda still refers to a local
    // variable.
    later->wait();
    return finished && handed;
}

// A file that cannot be opened gives the same empty bytes as an empty one.
QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat statOf(const QString &path) {
    struct stat st {};
    // lstat looks at a link itself and not at its target. Inode 0 marks a failed call, which
    // callers that need the file have to check for.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_ino = 0;
    return st;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serverIsPrivateAndPerDataFolder() {
        const QString a =
            SingleInstance::serverNameFor(QStringLiteral("org.x"), QStringLiteral("/d/A"));
        const QString b =
            SingleInstance::serverNameFor(QStringLiteral("org.x"), QStringLiteral("/d/B"));
        QVERIFY(a != b);
        // A slash at the end names the same folder, so it must not lead to another server; two
        // starts given the folder in either form have to meet.
        QCOMPARE(a,
                 SingleInstance::serverNameFor(QStringLiteral("org.x"), QStringLiteral("/d/A/")));
        QVERIFY(a.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/org.x-")));
    }

    void secondStartHandsOverShow() {
        SingleInstance first(QStringLiteral("org.x"), QStringLiteral("/data/one"));
        QVERIFY(!first.handOverToRunning(200));  // nobody runs yet
        QVERIFY(first.listen());
        QSignalSpy shown(&first, &SingleInstance::showRequested);

        // The second start runs in its own thread, as it would in its own process.
        std::atomic<bool> handed = false;
        std::unique_ptr<QThread> second(QThread::create([&handed] {
            SingleInstance later(QStringLiteral("org.x"), QStringLiteral("/data/one"));
            handed = later.handOverToRunning(3000);
        }));
        second->start();
        // Waiting here turns the event loop, which lets the first instance answer. The wait on the
        // thread after it does not, so the second start must be able to finish without another
        // turn of this loop.
        QTRY_COMPARE(shown.count(), 1);
        QVERIFY(second->wait(5000));
        QVERIFY(handed);

        SingleInstance other(QStringLiteral("org.x"), QStringLiteral("/data/two"));
        QVERIFY(!other.handOverToRunning(200));
    }

    void dataFolderIsLockedWhileTheProgramRuns() {
        const QString root = testsupport::freshDir(QStringLiteral("locks"));
        const QString folder = root + QStringLiteral("/Pactilo");  // made by the lock
        SingleInstance later(QStringLiteral("org.x"), folder);
        {
            SingleInstance running(QStringLiteral("org.x"), folder);
            QCOMPARE(running.lockDataFolder(), SingleInstance::LockResult::Locked);
            QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + SingleInstance::lockFileName()));

            // Both instances are in one process, yet the second is refused and reads this process
            // as the owner. The refused instance stays usable: the same object gets the lock once
            // the block above has ended.
            QCOMPARE(later.lockDataFolder(), SingleInstance::LockResult::HeldByOther);
            QCOMPARE(later.owner().pid, QCoreApplication::applicationPid());
            QCOMPARE(later.owner().host, QSysInfo::machineHostName());
        }
        // Released when the running program ends.
        QCOMPARE(later.lockDataFolder(), SingleInstance::LockResult::Locked);

        // A plain file stands where the parent folder would be, so the folder cannot be made. That
        // has to be told apart from a lock held by another copy.
        testsupport::writeFile(root + QStringLiteral("/plain"), QByteArray("a file"));
        SingleInstance nowhere(QStringLiteral("org.x"), root + QStringLiteral("/plain/Pactilo"));
        QCOMPARE(nowhere.lockDataFolder(), SingleInstance::LockResult::CannotWrite);
    }

    // Older copies lock the folder through QLockFile: each kind sees the other's lock and its
    // owner, and neither takes the other's lock for one left behind.
    void lockIsSharedWithQLockFile() {
        const QString folder =
            testsupport::freshDir(QStringLiteral("qlock")) + QStringLiteral("/Pactilo");
        const QString path = folder + QLatin1Char('/') + SingleInstance::lockFileName();
        {
            SingleInstance running(QStringLiteral("org.x"), folder);
            QCOMPARE(running.lockDataFolder(), SingleInstance::LockResult::Locked);
            QLockFile older(path);
            // A stale time of 0 keeps QLockFile from judging a lock by its age, so the refusal
            // comes from the lock and its owner.
            older.setStaleLockTime(0);
            QVERIFY(!older.tryLock(0));
            QCOMPARE(older.error(), QLockFile::LockFailedError);
            qint64 pid = 0;
            QString host, application;
            QVERIFY(older.getLockInfo(&pid, &host, &application));
            QCOMPARE(pid, QCoreApplication::applicationPid());
            QCOMPARE(host, QSysInfo::machineHostName());
            QCOMPARE(application, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
            // Line for line what QLockFile writes, boot and machine included.
            QLockFile made(folder + QStringLiteral("/other.lock"));
            // Both locks are made by this process, so process id, program name and host agree and
            // the two files can be compared byte for byte.
            QVERIFY(made.tryLock(0));
            QCOMPARE(bytesOf(path), bytesOf(folder + QStringLiteral("/other.lock")));
        }
        QVERIFY(!QFileInfo::exists(path));

        QLockFile older(path);
        // QLockFile does not create folders; this one still exists because the first lock made it
        // and only the lock file went away.
        QVERIFY(older.tryLock(0));
        SingleInstance later(QStringLiteral("org.x"), folder);
        QCOMPARE(later.lockDataFolder(), SingleInstance::LockResult::HeldByOther);
        QCOMPARE(later.owner().pid, QCoreApplication::applicationPid());
        older.unlock();
        QCOMPARE(later.lockDataFolder(), SingleInstance::LockResult::Locked);
    }

    // A lock file without its owner's lines: left by a power cut before they reached the disk
    // when it is old and nobody holds it; else being written, or held.
    void lockWithoutOwner_data() {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("taken");
        QTest::newRow("left by a power cut") << 3600 << false << true;
        QTest::newRow("being written") << 0 << false << false;
        QTest::newRow("held") << 3600 << true << false;
    }
    void lockWithoutOwner() {
        QFETCH(int, ageSeconds);
        QFETCH(bool, held);
        QFETCH(bool, taken);
        const QString folder = testsupport::freshDir(QStringLiteral("ownerless"));
        const QString path = folder + QLatin1Char('/') + SingleInstance::lockFileName();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
        // flock belongs to the open file, not to the process, so this lock stands in the way of
        // the instance below although both are in one process. The file stays open, and with it
        // the lock, until the test ends.
        if (held)
            QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);

        SingleInstance start(QStringLiteral("org.x"), folder);
        QCOMPARE(start.lockDataFolder(), taken ? SingleInstance::LockResult::Locked
                                               : SingleInstance::LockResult::HeldByOther);
        // A lock that was taken has this process's id as its first line; one that was refused must
        // be left without any lines.
        QCOMPARE(bytesOf(path).split('\n').value(0),
                 taken ? QByteArray::number(QCoreApplication::applicationPid()) : QByteArray());
    }

    // What a crash leaves behind answers nobody and is replaced.
    void staleServerIsReplaced_data() {
        QTest::addColumn<bool>("socketFile");
        QTest::newRow("socket file with no listener") << true;
        QTest::newRow("plain file") << false;
    }
    void staleServerIsReplaced() {
        QFETCH(bool, socketFile);
        // The row's name is part of the folder, so each row gets a server name of its own and does
        // not meet what the other row left.
        const QString data = QStringLiteral("/data/stale/") + QTest::currentDataTag();
        SingleInstance inst(QStringLiteral("org.x"), data);
        if (socketFile)
            QVERIFY(rawsocket::bindTo(inst.serverName(), -1).valid());  // closed, file stays
        else
            testsupport::writeFile(inst.serverName(), QByteArray());
        QVERIFY(QFileInfo::exists(inst.serverName()));
        // A leftover must first fail to answer, and only then may listen replace it. The
        // connection and the hand-over after that show that the new server really works.
        QVERIFY(!inst.handOverToRunning(200));
        QVERIFY(inst.listen());
        QVERIFY(rawsocket::connectTo(inst.serverName()).valid());
        QVERIFY(handOverFromElsewhere(data));
    }

    // A second listen on a name someone answers on fails and leaves that listener working.
    void liveServerIsNotTakenOver_data() {
        QTest::addColumn<bool>("ourOwn");
        QTest::newRow("a running copy") << true;
        QTest::newRow("another listener") << false;
    }
    void liveServerIsNotTakenOver() {
        QFETCH(bool, ourOwn);
        const QString data = QStringLiteral("/data/live/") + QTest::currentDataTag();
        SingleInstance running(QStringLiteral("org.x"), data);
        rawsocket::Fd other;
        if (ourOwn)
            QVERIFY(running.listen());
        else
            QVERIFY((other = rawsocket::bindTo(running.serverName(), 8)).valid());
        // A socket file that was removed and bound again would show up as another inode, so the
        // number is kept to compare after the failed listen.
        const ino_t inode = statOf(running.serverName()).st_ino;
        QVERIFY(inode != 0);

        {
            // The block ends the later instance before the check, because its destructor too must
            // leave alone a socket file it does not own.
            SingleInstance later(QStringLiteral("org.x"), data);
            QVERIFY(!later.listen());
        }
        // Neither the failed listen nor its end touched the holder's socket file.
        QCOMPARE(statOf(running.serverName()).st_ino, inode);
        if (ourOwn) {
            QSignalSpy shown(&running, &SingleInstance::showRequested);
            QVERIFY(handOverFromElsewhere(data));
            QCOMPARE(shown.count(), 1);
        } else {
            // The kernel queues the connection until it is accepted, so one thread can connect
            // first and accept afterwards without blocking.
            const rawsocket::Fd client = rawsocket::connectTo(running.serverName());
            QVERIFY(client.valid());
            const rawsocket::Fd accepted(::accept(other.fd, nullptr, nullptr));
            QVERIFY(accepted.valid());
        }
    }

    // Only the user may talk to the running program, whatever the umask.
    void socketIsTheUsersOnly_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 000") << 0;
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 077") << 077;
    }
    void socketIsTheUsersOnly() {
        QFETCH(int, mask);
        SingleInstance inst(QStringLiteral("org.x"), QStringLiteral("/data/mode"));
        // The umask belongs to the whole process. It is put back before the first check, since a
        // failed QVERIFY returns at once and would leave the mask to later tests.
        const mode_t before = ::umask(mode_t(mask));
        const bool listening = inst.listen();
        ::umask(before);
        QVERIFY(listening);
        const struct stat socket = statOf(inst.serverName());
        QVERIFY(S_ISSOCK(socket.st_mode));
        // By the umask alone a bound socket would get 0777, 0755 or 0700 in the three rows. None
        // of these is 0600, so the mode has to be set on purpose.
        QCOMPARE(socket.st_mode & 0777, mode_t(0600));
        QCOMPARE(socket.st_uid, ::getuid());
        const struct stat folder = statOf(QFileInfo(inst.serverName()).absolutePath());
        QVERIFY(S_ISDIR(folder.st_mode));
        QCOMPARE(folder.st_uid, ::getuid());
        QCOMPARE(folder.st_mode & 077, mode_t(0));
    }

    // Clients that say nothing, say it wrong or go away early neither block the running
    // program nor count as a request.
    void misbehavingClientsAreHarmless_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("staysConnected");
        QByteArray garbage;
        // 37 is odd, so the bytes run through all 256 values. The line feed among them, first met
        // at i = 83 where 83 × 37 + 11 = 3082 and 3082 % 256 = 10, becomes an x, since it would
        // end the line.
        for (int i = 0; i < 20000; ++i)
            garbage.append(char((i * 37 + 11) % 256 == '\n' ? 'x' : (i * 37 + 11) % 256));
        QTest::newRow("silent") << QByteArray() << true;
        QTest::newRow("connects and leaves") << QByteArray() << false;
        QTest::newRow("garbage without a line end") << garbage << true;
        QTest::newRow("garbage, then leaves") << garbage << false;
        // The line ends in the right word and a line end, but only a line that is the word alone
        // may count as a request.
        QTest::newRow("overlong line ending in the request") << QByteArray(100, 'x') + "show\n"
                                                             << true;
        // Closing the connection must not stand in for the missing line end.
        QTest::newRow("request without its line end") << QByteArray("show") << false;
        // The length is given because a QByteArray made from the literal alone would stop at the
        // NUL and hold only "sh".
        QTest::newRow("request with a NUL") << QByteArray("sh\0w\n", 5) << true;
        QTest::newRow("other word") << QByteArray("SHOW\n") << true;
        QTest::newRow("trailing space") << QByteArray("show \n") << true;
    }
    void misbehavingClientsAreHarmless() {
        QFETCH(QByteArray, sent);
        QFETCH(bool, staysConnected);
        const QString data = QStringLiteral("/data/misbehaving");
        SingleInstance running(QStringLiteral("org.x"), data);
        QVERIFY(running.listen());
        QSignalSpy shown(&running, &SingleInstance::showRequested);
        {
            rawsocket::Fd client = rawsocket::connectTo(running.serverName());
            QVERIFY(client.valid());
            if (!sent.isEmpty())
                QVERIFY(rawsocket::sendAll(client, sent));
            if (!staysConnected)
                client = rawsocket::Fd();
            // Turns the event loop long enough for the running instance to read what was sent and
            // notice a client that left; a request counted by mistake would show by now.
            QTest::qWait(200);
            QCOMPARE(shown.count(), 0);
            // While that client hangs on (or after it left), a real second start gets through.
            QVERIFY(handOverFromElsewhere(data));
            QCOMPARE(shown.count(), 1);
        }
        // The client that hung on has gone with the block above. The loop turns once more to let
        // the running instance see that, and the next hand-over must bring the count to exactly 2.
        QTest::qWait(50);
        QVERIFY(handOverFromElsewhere(data));
        QCOMPARE(shown.count(), 2);
    }
};

PACTILO_TEST_CLASS(SingleInstanceTest)
#include "SingleInstanceTest.moc"
