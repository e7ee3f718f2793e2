#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSysInfo>
#include <QThread>
#include <QtTest/QtTest>
#include <atomic>

#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

using platform::SingleInstance;

class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serverIsPrivateAndPerDataFolder() {
        const QString a =
            SingleInstance::serverNameFor(QStringLiteral("org.x"), QStringLiteral("/d/A"));
        const QString b =
            SingleInstance::serverNameFor(QStringLiteral("org.x"), QStringLiteral("/d/B"));
        QVERIFY(a != b);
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

            QCOMPARE(later.lockDataFolder(), SingleInstance::LockResult::HeldByOther);
            QCOMPARE(later.owner().pid, QCoreApplication::applicationPid());
            QCOMPARE(later.owner().host, QSysInfo::machineHostName());
        }
        // Released when the running program ends.
        QCOMPARE(later.lockDataFolder(), SingleInstance::LockResult::Locked);

        testsupport::writeFile(root + QStringLiteral("/plain"), QByteArray("a file"));
        SingleInstance nowhere(QStringLiteral("org.x"), root + QStringLiteral("/plain/Pactilo"));
        QCOMPARE(nowhere.lockDataFolder(), SingleInstance::LockResult::CannotWrite);
    }

    void staleServerIsReplaced() {
        SingleInstance inst(QStringLiteral("org.x"), QStringLiteral("/data/stale"));
        // A crash leaves the socket file behind; nobody answers on it.
        testsupport::writeFile(inst.serverName(), QByteArray());
        QVERIFY(!inst.handOverToRunning(200));
        QVERIFY(inst.listen());
        QLocalSocket probe;
        probe.connectToServer(inst.serverName());
        QVERIFY(probe.waitForConnected(1000));
    }
};

PACTILO_TEST_CLASS(SingleInstanceTest)
#include "SingleInstanceTest.moc"
