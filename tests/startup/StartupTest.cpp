/*
 * Most tests here start the real executable as a child process on folders of its own and judge it
 * from outside: by its exit code, what it writes to standard error, its local socket and the files
 * in its data folder. A Program object derives the paths, sets the child's environment and ends
 * the child when it goes out of scope. Settings made on it must come before process.start(). After
 * that a test waits either for the child to end or for waitUntilRunning(). Two Program objects
 * with one root share a data folder, which is how the tests on a second login, a crash and a
 * handover work. The table of command lines is the exception and calls the parser directly.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtTest/QtTest>
#include <cerrno>

#include "app/App.h"
#include "app/CommandLine.h"
#include "core/Config.h"
#include "core/DatabaseMessages.h"
#include "core/Paths.h"
#include "platform/Database.h"
#include "platform/LocalSocket.h"
#include "platform/SingleInstance.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

// The data table keeps its cells by meta type, so the enum must be declared as one before it can
// be a column and be read back with QFETCH.
Q_DECLARE_METATYPE(CommandLine::Parsed::Request)

namespace {

// Runs the real program with its own data and config folders below `root`.
struct Program {
    // Everything the child keeps and everything the tests look up is derived from this folder, so
    // a second Program built with the same root meets the first one's data.
    QString root;
    QProcess process;

    // Starts from the test's own environment and overrides a few variables. The data folder passed
    // to the child comes from dataHome(), the same function the tests take their paths from, so
    // both sides look at the same place.
    explicit Program(const QString &rootDir) : root(rootDir) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("PACTILO_HEADLESS_MESSAGES"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProgram(qEnvironmentVariable("PACTILO_EXE"));
    }
    // A failing QVERIFY or QCOMPARE leaves the test function at once, so the child is ended here
    // and not at the end of each test. The wait of up to 5 seconds lets it be gone before another
    // test goes on.
    ~Program() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QString dataHome() const { return root + QStringLiteral("/data"); }
    QString dataFolder() const { return dataHome() + QStringLiteral("/Pactilo"); }
    QString databaseFile() const { return dataFolder() + QStringLiteral("/contract.rsd"); }
    QString lockFile() const { return dataFolder() + QStringLiteral("/pactilo.lock"); }
    // processEnvironment() returns a copy, so the changed copy has to be put back. A child that
    // already runs does not notice it: call this before start().
    void setEnv(const QString &name, const QString &value) {
        QProcessEnvironment env = process.processEnvironment();
        env.insert(name, value);
        process.setProcessEnvironment(env);
    }
    // A runtime folder of its own, as another login of the same user has.
    void useRuntimeFolder(const QString &folder) {
        // A runtime folder has to be closed to other users, hence mode 0700 whatever the umask
        // made of the new folder.
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        setEnv(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        // Kept for serverName(), which would otherwise look in the runtime folder of the test
        // itself.
        runtime = folder;
    }
    // serverNameFor() runs in the test's process and knows nothing of a runtime folder set for the
    // child alone. The file name is kept and the folder exchanged: with runtime "/r", a name
    // "/a/b/sock" becomes "/r/sock".
    QString serverName() const {
        const QString name = platform::SingleInstance::serverNameFor(
            QString::fromLatin1(Config::BundleId), dataFolder());
        if (runtime.isEmpty())
            return name;
        return runtime + QLatin1Char('/') + QFileInfo(name).fileName();
    }
    // Reading empties the buffer, so each call returns just what came since the last one. Keep the
    // result, or append to it when looking more than once.
    QString messages() { return QString::fromLocal8Bit(process.readAllStandardError()); }
    // Waits until the program runs on its filled database.
    bool waitUntilRunning() {
        // Two waits of up to 20 seconds each: first for the socket, then for the contents of the
        // database. An answer on the socket alone does not mean that the database is ready.
        if (!QTest::qWaitFor([this] { return serverAnswers(); }, 20000))
            return false;
        platform::Database db(databaseFile());
        return QTest::qWaitFor(
            [&db] {
                // A look that cannot connect yet counts as "not yet" and is repeated. The count
                // must be exactly 1, the sample contract of a new database, so this wait suits
                // fresh data folders and would time out on one with two contracts.
                return db.connect() &&
                       db.scalar(QStringLiteral("SELECT count(*) FROM vertrag")).toInt() == 1;
            },
            20000);
    }
    // Empty unless useRuntimeFolder() was called; the child then has the runtime folder of the
    // test.
    QString runtime;
    // Tells that something listens under the name for this data folder, not which process it is.
    // Tests that care check the state of their own process as well.
    bool serverAnswers() const { return platform::localSocketAnswers(serverName()); }
};

// A file that is missing or cannot be read gives the same empty result as an empty file, so two
// missing files would compare as equal.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's bytes once a running program has stopped writing them.
QByteArray settledBytesOf(const QString &path) {
    // Reads every 250 ms until two reads in a row agree. After 40 rounds, about 10 seconds, the
    // last read is returned even if the file still changes.
    QByteArray last = bytesOf(path);
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(250);
        const QByteArray now = bytesOf(path);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

// Hidden entries are included so that leftovers with a leading dot show up too, and sorting by
// name makes two lists comparable. Sockets are not listed, as Qt does so only with QDir::System.
QStringList itemsOf(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A failing check in here ends this helper but not the test that called it; the failure is still
// recorded.
void makeDatabase(const QString &path, const QStringList &statements) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    platform::Database db(path);
    QVERIFY(db.connect(true));
    for (const QString &sql : statements)
        QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
}

// chmod sets exactly these bits, while the mode of a newly made file or folder is cut by the
// umask.
void setMode(const QString &path, int mode) {
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// The same number stands as text in the setpriv arguments, here and in readOnlyDataEndsTheStart();
// change them together.
constexpr int Nobody = 65534;

// Tries the switch of user on the harmless command "true". The result is also false when setpriv
// is not installed, since execute() then returns a negative number.
bool canRunAsNobody() {
    return QProcess::execute(QStringLiteral("setpriv"),
                             {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("true")}) == 0;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // When this fails, Qt Test runs none of the tests, so a missing or wrong PACTILO_EXE gives one
    // clear failure instead of a timeout in each test.
    void initTestCase() { QVERIFY(QFileInfo(qEnvironmentVariable("PACTILO_EXE")).isExecutable()); }

    void databaseThatCannotBeOpenedEndsWithStatus1() {
        Program p(testsupport::freshDir(QStringLiteral("broken")));
        // 22 characters repeated 100 times, 2200 bytes: a file with contents, and not an empty one
        // that could pass for a new database.
        testsupport::writeFile(p.dataFolder() + QStringLiteral("/contract.rsd"),
                               QByteArray("not a database at all ").repeated(100));
        p.process.start();
        QVERIFY(p.process.waitForFinished(20000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(p.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.process.exitCode(), 1);
        const QString messages = p.messages();
        QVERIFY2(
            messages.contains(QString(QStringLiteral("message: Unable to connect to database\n") +
                                      Module1::ShellPath(p.databaseFile()) +
                                      QStringLiteral("\nThe file is damaged."))),
            qPrintable(messages));
    }

    // The file is a sound database here but lacks the table vertrag, so it has to be told apart
    // from a damaged one and left alone.
    void otherProgramsDatabaseEndsTheStartUntouched() {
        Program p(testsupport::freshDir(QStringLiteral("foreign")));
        makeDatabase(p.databaseFile(), {QStringLiteral("CREATE TABLE notes (body text)"),
                                        QStringLiteral("INSERT INTO notes VALUES ('mine')")});
        const QByteArray before = bytesOf(p.databaseFile());

        p.process.start();
        QVERIFY(p.process.waitForFinished(20000));
        QCOMPARE(p.process.exitCode(), 1);
        const QString messages = p.messages();
        QVERIFY2(
            messages.contains(QString(QStringLiteral("message: Unable to connect to database\n") +
                                      Module1::ShellPath(p.databaseFile()) +
                                      QStringLiteral("\nThe file holds no contracts of "
                                                     "Pactilo"))),
            qPrintable(messages));
        QCOMPARE(bytesOf(p.databaseFile()), before);
        // The bytes alone would not show a lock file or a journal left beside the database.
        QCOMPARE(itemsOf(p.dataFolder()), QStringList{QStringLiteral("contract.rsd")});
    }

    // Contract pages damaged after the file was made: the start's list says so once, with the
    // way back to a backup, and the program stays to restore it.
    void damagedContractsAreToldAtStart() {
        Program made(testsupport::freshDir(QStringLiteral("damaged")));
        made.process.start();
        QVERIFY(made.waitUntilRunning());
        // Called for its wait alone: the program should have finished writing before it is killed,
        // so that the damage made below is the only one.
        settledBytesOf(made.databaseFile());
        made.process.kill();
        QVERIFY(made.process.waitForFinished(5000));
        QVERIFY(testsupport::damageTablePage(made.databaseFile(), QStringLiteral("vertrag"), true));

        // Same root as the killed program, so this start finds the damaged file.
        Program p(made.root);
        p.process.start();
        QString messages;
        const QString damaged = QStringLiteral("message: Unable to connect to database\n") +
                                Module1::ShellPath(p.databaseFile()) +
                                QStringLiteral(
                                    "\nThe file is damaged. Restore a backup with File "
                                    "> Restore all data.\n");
        // The condition is evaluated again and again and each read empties the buffer, so the
        // pieces are collected. Otherwise a message that arrives in two parts would never match.
        QTRY_VERIFY_WITH_TIMEOUT((messages += p.messages()).contains(damaged), 20000);
        // One more second gives a second message the time to appear before they are counted.
        QTest::qWait(1000);
        messages += p.messages();
        QCOMPARE(messages.count(QStringLiteral("message: ")), 1);
        QCOMPARE(p.process.state(), QProcess::Running);
        QVERIFY(p.serverAnswers());
    }

    // Another login of the same user has its own runtime folder and cannot reach the running
    // program: it names the holder of the data folder and ends, leaving every file as it was.
    void secondLoginIsRefused_data() {
        // An empty language sets no LANGUAGE for the second program. The markers in the expected
        // text are filled in by the test: %1 the data folder, %2 the host, %3 the process ID.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << QString()
                                 << QStringLiteral(
                                        "Pactilo is already running with this data "
                                        "folder\n%1\nIt runs on host «%2» with "
                                        "process ID %3.");
        QTest::newRow("German") << QStringLiteral("de")
                                << QStringLiteral(
                                       "Pactilo läuft bereits mit diesem Datenordner\n"
                                       "%1\nEs läuft auf dem Rechner «%2» mit der "
                                       "Prozess-ID %3.");
    }
    void secondLoginIsRefused() {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        Program first(testsupport::freshDir(QStringLiteral("logins")));
        first.useRuntimeFolder(first.root + QStringLiteral("/run-desktop"));
        first.process.start();
        QVERIFY(first.waitUntilRunning());
        // The comparison at the end needs a state that no longer changes by itself, so the first
        // program's writing has to be over.
        const QByteArray database = settledBytesOf(first.databaseFile());
        const QStringList items = itemsOf(first.dataFolder());
        // Makes sure there is a lock to compare later, as bytesOf() would return the same empty
        // result for a missing one.
        QVERIFY(items.contains(QStringLiteral("pactilo.lock")));
        const QByteArray lock = bytesOf(first.lockFile());

        // Same data folder but another runtime folder: the second program looks for the socket
        // where the first does not listen, and meets it only through the lock.
        Program second(first.root);
        second.useRuntimeFolder(first.root + QStringLiteral("/run-ssh"));
        if (!language.isEmpty())
            second.setEnv(QStringLiteral("LANGUAGE"), language);
        second.process.start();
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitCode(), 1);
        const QString messages = second.messages();
        // The arg() with two values fills %1 and %2 in one go, and the next one takes the lowest
        // marker left, %3. The process ID must be that of the first program, which holds the
        // folder.
        QVERIFY2(
            messages.contains(QString(QStringLiteral("message: ") +
                                      expected.arg(first.dataFolder(), QSysInfo::machineHostName())
                                          .arg(first.process.processId()))),
            qPrintable(messages));

        QCOMPARE(first.process.state(), QProcess::Running);
        QVERIFY(first.serverAnswers());
        QCOMPARE(bytesOf(first.databaseFile()), database);
        QCOMPARE(itemsOf(first.dataFolder()), items);
        QCOMPARE(bytesOf(first.lockFile()), lock);
    }

    void lockOfACrashedProgramIsTakenOver() {
        Program crashed(testsupport::freshDir(QStringLiteral("crash")));
        crashed.process.start();
        QVERIFY(crashed.waitUntilRunning());
        crashed.process.kill();  // no chance to clean up
        QVERIFY(crashed.process.waitForFinished(5000));
        // Without a lock left behind, the rest of the test would prove nothing.
        QVERIFY(QFileInfo::exists(crashed.lockFile()));

        Program next(crashed.root);
        next.process.start();
        QVERIFY(next.process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(next.serverAnswers(), 20000);
        QCOMPARE(next.process.state(), QProcess::Running);
        // The first line of the lock file is the process ID of its holder. Comparing it shows that
        // the new program has replaced the dead one's lock and does not merely run beside it.
        QCOMPARE(bytesOf(next.lockFile()).split('\n').value(0),
                 QByteArray::number(next.process.processId()));
    }

    // Nothing the user types could be kept, so the start says so once and ends.
    void readOnlyDataEndsTheStart_data() {
        // In the first row the file itself is read-only, in a folder where new files could be
        // made. In the second the file may be written, but nothing can be created beside it.
        // folderNamed says which of the two paths the message must name.
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("folderNamed");
        QTest::newRow("read-only file") << 0444 << 0777 << false;
        QTest::newRow("read-only folder") << 0666 << 0555 << true;
    }
    void readOnlyDataEndsTheStart() {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(bool, folderNamed);
        // Root writes whatever the modes say: run the program as nobody then.
        const bool root = ::geteuid() == 0;
        if (root && !canRunAsNobody())
            QSKIP("running as root and cannot switch to the user nobody");

        // Below the shared temporary folder, which nobody can reach (the test home cannot).
        QTemporaryDir base(QDir::tempPath() + QStringLiteral("/pactilo-readonly-XXXXXX"));
        QVERIFY(base.isValid());
        // QTemporaryDir makes its folder for the owner alone; nobody has to pass through it to
        // reach the data.
        setMode(base.path(), 0755);
        Program p(base.path());
        // Holds the table vertrag with a contract, so that the start is not refused because the
        // file belongs to another program.
        makeDatabase(p.databaseFile(),
                     {QStringLiteral("CREATE TABLE vertrag (vID integer, vbezeichnung text)"),
                      QStringLiteral("INSERT INTO vertrag VALUES (1, 'Car')")});
        // These folders stay writable, so the data is the one thing that can stop the start.
        // "config" is the folder the constructor has set as XDG_CONFIG_HOME.
        for (const QString &name :
             {QStringLiteral("config"), QStringLiteral("cache"), QStringLiteral("run")}) {
            QVERIFY(QDir().mkpath(base.filePath(name)));
            setMode(base.filePath(name), 0777);
        }
        const QString runtime = base.filePath(QStringLiteral("run"));
        // A runtime folder must belong to the user who runs the program, so it is given to nobody
        // before mode 0700 closes it to others.
        if (root)
            QCOMPARE(::chown(QFile::encodeName(runtime).constData(), Nobody, Nobody), 0);
        setMode(runtime, 0700);
        p.setEnv(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        p.setEnv(QStringLiteral("XDG_CACHE_HOME"), base.filePath(QStringLiteral("cache")));
        // The home folder inherited from root may be closed to nobody.
        p.setEnv(QStringLiteral("HOME"), base.path());
        setMode(p.dataHome(), 0755);
        // The modes of the data come last, when all files are in place: with the folder at 0555 a
        // test that does not run as root could add nothing more.
        setMode(p.databaseFile(), fileMode);
        setMode(p.dataFolder(), folderMode);
        if (root) {
            // setpriv replaces itself with the program, so the exit code and the messages read
            // below are the program's own.
            p.process.setProgram(QStringLiteral("setpriv"));
            p.process.setArguments(
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), qEnvironmentVariable("PACTILO_EXE")});
        }
        const QByteArray before = bytesOf(p.databaseFile());

        p.process.start();
        QVERIFY(p.process.waitForFinished(20000));
        const QString messages = p.messages();
        // Done ahead of the checks below, because a failing one would leave the function with the
        // folder still read-only.
        setMode(p.dataFolder(), 0755);  // so that the folder can be removed
        QCOMPARE(p.process.exitCode(), 1);
        // The text comes from the program's own function, so this checks which path is named and
        // that the message is shown, not its wording.
        const QString expected =
            Module1::ReadOnlyText(folderNamed ? p.dataFolder() : p.databaseFile());
        QCOMPARE(messages.count(QStringLiteral("message: ")), 1);
        QVERIFY2(messages.contains(QString(QStringLiteral("message: ") + expected)),
                 qPrintable(messages));
        QCOMPARE(bytesOf(p.databaseFile()), before);
        QCOMPARE(itemsOf(p.dataFolder()), QStringList{QStringLiteral("contract.rsd")});
    }

    // A first start on a disk that is full, or that has room for the lock file alone, names the
    // full disk and ends, leaving no program behind.
    void fullDiskEndsTheStart_data() {
        // pagesLeft counts the memory pages left free on the disk. With 0 the data folder is named
        // as not writable; with 1 the start gets as far as the database, and the message names
        // that file.
        QTest::addColumn<int>("pagesLeft");
        QTest::addColumn<bool>("folderNamed");
        QTest::newRow("no room at all") << 0 << true;
        QTest::newRow("room for the lock file") << 1 << false;
    }
    void fullDiskEndsTheStart() {
        QFETCH(int, pagesLeft);
        QFETCH(bool, folderNamed);
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("no unshare to mount a small disk of its own");
        Program p(testsupport::freshDir(QStringLiteral("full%1").arg(pagesLeft)));
        // A small memory disk over the program's folders, in a mount namespace of the program's
        // own, filled but for the pages asked for.
        const QString script = QStringLiteral(
            "mount -t tmpfs -o size=512k tmpfs \"$1\" || exit 77\n"
            "head -c \"$2\" /dev/zero > \"$1/spare\" || exit 77\n"
            "dd if=/dev/zero of=\"$1/fill\" bs=4096 2>/dev/null\n"
            "rm \"$1/spare\"\n"
            "exec \"$3\"\n");
        p.process.setProgram(QStringLiteral("unshare"));
        // After the script, "sh" is $0, the root $1, the bytes to keep free $2 and the program $3.
        // "spare" reserves those bytes, dd writes until the disk is full, and removing "spare"
        // frees them again: one page of 4096 bytes leaves 4096. Being mapped to root allows the
        // mount without real root rights, and exec makes the program's exit code the one seen
        // here. The mount is visible inside the namespace alone, so this test cannot look at the
        // files and relies on messages.
        p.process.setArguments({QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                QStringLiteral("--mount"), QStringLiteral("sh"),
                                QStringLiteral("-c"), script, QStringLiteral("sh"), p.root,
                                QString::number(qint64(pagesLeft) * ::getpagesize()),
                                qEnvironmentVariable("PACTILO_EXE")});
        p.process.start();
        QVERIFY(p.process.waitForFinished(20000));
        const QString messages = p.messages();
        // The script ends with 77 when the mount or the spare file fails, which is told apart from
        // the status 1 expected of the program.
        if (p.process.exitCode() == 77)
            QSKIP(qPrintable(QStringLiteral("cannot mount a small disk here: ") + messages));
        QCOMPARE(p.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.process.exitCode() == 1, qPrintable(messages));
        // On a disk with no room the system's error ENOSPC is told for the folder. With one page
        // free it is the database that fails, and its own error text follows in brackets.
        const QString expected = folderNamed
                                     ? Module1::FolderNotWritableText(p.dataFolder(), ENOSPC)
                                     : LanguageModule::langDBError() + QLatin1Char('\n') +
                                           Module1::ShellPath(p.databaseFile()) +
                                           QLatin1Char('\n') + LanguageModule::langDBFull() +
                                           QStringLiteral(" (database or disk is full)");
        QCOMPARE(messages.count(QStringLiteral("message: ")), 1);
        QVERIFY2(messages.contains(QString(QStringLiteral("message: ") + expected)),
                 qPrintable(messages));
    }

    void firstStartCreatesDataAndSecondStartHandsOver() {
        Program first(testsupport::freshDir(QStringLiteral("handover")));
        first.process.start();
        QVERIFY(first.process.waitForStarted());
        // The server listens before the database step runs: the sample contract is waited for
        // too, each look once, for a look while the program writes finds the file locked.
        QVERIFY(first.waitUntilRunning());

        // Same data folder and, unlike in secondLoginIsRefused(), the same runtime folder: the
        // second program reaches the first one and ends with status 0 instead of 1.
        Program second(first.root);
        second.process.start();
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);

        // A separate data folder is a separate program.
        Program other(testsupport::freshDir(QStringLiteral("other")));
        other.process.start();
        QTRY_VERIFY_WITH_TIMEOUT(other.serverAnswers(), 20000);
        // Still running means that it has not handed over to the first program, which is alive at
        // this moment too.
        QCOMPARE(other.process.state(), QProcess::Running);
    }

    void commandLines_data() {
        // Each list begins with the path of the program, as the parser receives the whole line.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Parsed::Request>("request");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("named");  // what a refusal names
        using R = CommandLine::Parsed::Request;
        const QString exe = QStringLiteral("/usr/bin/pactilo");
        QTest::newRow("no arguments") << QStringList{exe} << R::Start << false << QString();
        QTest::newRow("-debug") << QStringList{exe, "-debug"} << R::Start << true << QString();
        QTest::newRow("--debug") << QStringList{exe, "--debug"} << R::Start << true << QString();
        // Plain words that are no options are passed over, not refused.
        QTest::newRow("-debug among others")
            << QStringList{exe, "x", "-debug", "y"} << R::Start << true << QString();
        QTest::newRow("only in the program's path")
            << QStringList{"/opt/app-debug/pactilo"} << R::Start << false << QString();
        // Behind "--" the word is no option any more: it neither turns on debug nor is refused.
        QTest::newRow("after --") << QStringList{exe, "--", "-debug"} << R::Start << false
                                  << QString();
        // "Fusion" is the value of "-style" and "1a2b" that of "-session"; the "-debug" behind
        // them must still be found.
        QTest::newRow("Qt's own options")
            << QStringList{exe, "-style", "Fusion", "-reverse", "-session=1a2b", "-debug"}
            << R::Start << true << QString();
        QTest::newRow("-h") << QStringList{exe, "-h"} << R::Help << false << QString();
        // Help takes the place of the start, yet debug is still reported as set.
        QTest::newRow("--help") << QStringList{exe, "-debug", "--help"} << R::Help << true
                                << QString();
        QTest::newRow("-v") << QStringList{exe, "-v"} << R::Version << false << QString();
        QTest::newRow("--version")
            << QStringList{exe, "--version"} << R::Version << false << QString();
        QTest::newRow("unknown") << QStringList{exe, "--bogus=1"} << R::Refused << false
                                 << "--bogus=1";
        // Options must match as a whole; beginning like a known one is not enough.
        QTest::newRow("longer than -debug")
            << QStringList{exe, "--debugmode"} << R::Refused << false << "--debugmode";
        // An unknown option wins over a request for help, whatever their order suggests.
        QTest::newRow("unknown beside --help")
            << QStringList{exe, "--help", "-x"} << R::Refused << false << "-x";
        QTest::newRow("Qt's option without its value")
            << QStringList{exe, "-style"} << R::Refused << false << "style";
    }
    void commandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Parsed::Request, request);
        QFETCH(bool, debug);
        QFETCH(QString, named);
        const CommandLine::Parsed parsed = CommandLine::parse(arguments);
        QCOMPARE(parsed.request, request);
        QCOMPARE(parsed.debug, debug);
        // Rows that name nothing demand an empty error, so a request that is granted must not
        // leave an error text either.
        QVERIFY2(named.isEmpty() ? parsed.error.isEmpty() : parsed.error.contains(named),
                 qPrintable(parsed.error));
    }

    // The help, the version and a refused line are answered on the terminal by the program
    // itself: with no display to show a window on, and with nothing made in its folders.
    void commandLineAnswersOnTheTerminal_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("out");  // lines of standard output, in order
        QTest::addColumn<QString>("err");
        // Blank lines are missing here because the test drops them when it splits the output.
        const QStringList help{"Usage: pactilo [options]",
                               "Options:", "  -h, --help     Shows these options and ends",
                               "  -v, --version  Shows the version and ends",
                               "  -debug         Shows a report of every unhandled error"};
        QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QString();
        // The version stands here as text and has to follow the program's version.
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << QStringList{"Pactilo 3.0.5"} << QString();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << QStringList{"Pactilo 3.0.5"} << QString();
        // Status 2 sets a refused line apart from a failed start, which ends with 1. The known
        // "-debug" beside it is not named.
        QTest::newRow("unknown") << QStringList{"--bogus", "-debug"} << 2 << QStringList()
                                 << "Unknown option: --bogus\n\"pactilo --help\" lists the "
                                    "options\n";
    }
    void commandLineAnswersOnTheTerminal() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, out);
        QFETCH(QString, err);
        Program p(testsupport::freshDir(QStringLiteral("commandline")));
        QProcessEnvironment env = p.process.processEnvironment();
        // Also takes out the "offscreen" set by the constructor, so the program would fail if it
        // tried to open a window before answering.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        // Home and cache lie below the root as well, so that anything made there shows up in the
        // last check.
        env.insert(QStringLiteral("HOME"), p.root + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), p.root + QStringLiteral("/cache"));
        // The expected lines are in English, whatever language the test is run in.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.process.setProcessEnvironment(env);
        // The usage line names the program as it was called.
        const QString link = p.root + QStringLiteral("/pactilo");
        QVERIFY(QFile::link(qEnvironmentVariable("PACTILO_EXE"), link));
        p.process.setProgram(link);
        p.process.setArguments(arguments);
        p.process.start();
        QVERIFY(p.process.waitForFinished(20000));
        const QString output = QString::fromUtf8(p.process.readAllStandardOutput());
        const QString messages = p.messages();
        QCOMPARE(p.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.process.exitCode() == status, qPrintable(messages));
        QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), out);
        // Compared as a whole, not searched: help and version must write nothing at all to
        // standard error.
        QCOMPARE(messages, err);
        // The link made above is all that may be there; a data, config, home or cache folder would
        // mean that the program had begun a start.
        QCOMPARE(itemsOf(p.root), QStringList{"pactilo"});
    }

    // "-debug" and Qt's own options start the program as before.
    void debugAndQtOptionsStartTheProgram() {
        // commandLines() checks the parser alone; here the same options also have to pass through
        // Qt in a real start that fills its database.
        Program p(testsupport::freshDir(QStringLiteral("debugstart")));
        p.process.setArguments(
            {QStringLiteral("-debug"), QStringLiteral("-style"), QStringLiteral("Fusion")});
        p.process.start();
        QVERIFY(p.waitUntilRunning());
        QCOMPARE(p.process.state(), QProcess::Running);
    }
};

PACTILO_TEST_CLASS(StartupTest)
#include "StartupTest.moc"
