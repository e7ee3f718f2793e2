/*
 * Starts the built program as a child process and checks what can be seen from outside: its exit
 * code, its error output, the local socket it listens on and the database it creates. Program
 * gives a child its own data and config folders, and the socket name is derived from the data
 * folder, so two children with the same root meet and two with different roots do not. The last
 * test needs no process and checks the command line parsing directly.
 */
#include <QLocalSocket>
#include <QProcess>
#include <QtTest/QtTest>

#include "app/App.h"
#include "core/Config.h"
#include "platform/Database.h"
#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

// Runs the real program with its own data and config folders below `root`.
struct Program {
    // Set before the constructor's body runs, which already builds paths from it.
    QString root;
    QProcess process;

    explicit Program(const QString &rootDir) : root(rootDir) {
        // The inherited environment stays in place for what the child needs to run at all; only
        // these four entries are set. The offscreen platform lets it run without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("PACTILO_HEADLESS_MESSAGES"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProgram(qEnvironmentVariable("PACTILO_EXE"));
    }
    ~Program() {
        // A child still running, also after a failed check returned early, must not outlive its
        // test. The wait lets it end before QProcess is destroyed.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QString dataHome() const { return root + QStringLiteral("/data"); }
    QString dataFolder() const { return dataHome() + QStringLiteral("/Pactilo"); }
    // Must be worked out from the same two values as in the program, or the probe would ask for a
    // socket nobody listens on.
    QString serverName() const {
        return platform::SingleInstance::serverNameFor(QString::fromLatin1(Config::BundleId),
                                                       dataFolder());
    }
    // Uses a new socket for each try and waits at most 200 ms, so that it can be polled.
    bool serverAnswers() const {
        QLocalSocket probe;
        probe.connectToServer(serverName());
        return probe.waitForConnected(200);
    }
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // When initTestCase fails, Qt Test skips the other tests, so a wrong path shows up once and
    // not as a row of timeouts.
    void initTestCase() { QVERIFY(QFileInfo(qEnvironmentVariable("PACTILO_EXE")).isExecutable()); }

    void databaseThatCannotBeOpenedEndsWithStatus1() {
        Program p(testsupport::freshDir(QStringLiteral("broken")));
        // The 2200 bytes of plain text must be in place before the start, so that the program
        // finds a file it cannot read as a database.
        testsupport::writeFile(p.dataFolder() + QStringLiteral("/contract.rsd"),
                               QByteArray("not a database at all ").repeated(100));
        p.process.start();
        QVERIFY(p.process.waitForFinished(20000));
        // Checked first, since the exit code means something only after a normal exit.
        QCOMPARE(p.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.process.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(p.process.readAllStandardError())
                    .contains(QStringLiteral("message: Unable to connect to database ")));
    }

    void firstStartCreatesDataAndSecondStartHandsOver() {
        Program first(testsupport::freshDir(QStringLiteral("handover")));
        first.process.start();
        QVERIFY(first.process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(first.serverAnswers(), 20000);

        // The server listens before the database step runs; wait for the sample contract.
        platform::Database db(first.dataFolder() + QStringLiteral("/contract.rsd"));
        // Polled as a whole: the file may not be there yet, and the count is asked only once
        // connect() succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(
            db.connect() && db.scalar(QStringLiteral("SELECT count(*) FROM vertrag")).toInt() == 1,
            20000);
        db.close();

        // The same root gives the same socket name, so this one must find the first, end by itself
        // with 0 and leave the first running.
        Program second(first.root);
        second.process.start();
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);

        // A separate data folder is a separate program.
        Program other(testsupport::freshDir(QStringLiteral("other")));
        other.process.start();
        QTRY_VERIFY_WITH_TIMEOUT(other.serverAnswers(), 20000);
        // Had it handed over to the first, it would have ended as the second did.
        QCOMPARE(other.process.state(), QProcess::Running);
    }

    void debugSwitch_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("debug");
        const QString exe = QStringLiteral("/usr/bin/pactilo");
        QTest::newRow("no arguments") << QStringList{exe} << false;
        QTest::newRow("-debug") << QStringList{exe, QStringLiteral("-debug")} << true;
        // The switch is searched for inside an argument: "--debugmode" contains "-debug".
        QTest::newRow("inside a longer argument")
            << QStringList{exe, QStringLiteral("--debugmode")} << true;
        QTest::newRow("among others")
            << QStringList{exe, QStringLiteral("x"), QStringLiteral("-debug"), QStringLiteral("y")}
            << true;
        // The first argument is the program's path and does not count, although "app-debug"
        // contains the switch.
        QTest::newRow("only in the program's path")
            << QStringList{QStringLiteral("/opt/app-debug/pactilo")} << false;
    }
    void debugSwitch() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, debug);
        QCOMPARE(App::IsDebugCommandLine(arguments), debug);
    }
};

PACTILO_TEST_CLASS(StartupTest)
#include "StartupTest.moc"
