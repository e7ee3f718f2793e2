// A backup and a restore killed with SIGKILL after each of their steps in turn (the program's
// own step hook counts them, so a kill lands at the same place on a slow machine and a fast
// one), then a start: the backup folder holds the earlier copy or the new one exactly and
// whatever else a kill left there is whole or refused by a restore; the data folder holds the
// replaced set or the restored one exactly, with the password key that belongs to it, and the
// start says what became of an interrupted restore. The killed process is this executable
// started with --work; --start runs what the program's start runs before the database opens,
// --program the program itself.
#include <signal.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstring>

#include "core/Backup.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "mainwindow/Window2.h"
#include "platform/Database.h"
#include "platform/SingleInstance.h"
#include "support/FakeMainWindow.h"
#include "support/ProgramStart.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using testsupport::folderContents;
using testsupport::writeFile;

namespace {

const char *const WorkMode = "--work";
const char *const StartMode = "--start";
const QString LockName = platform::SingleInstance::lockFileName();

// Messages go to standard output, one line each.
void printMessages() {
    Dialogs::setMessageHandler([](const QString &text) {
        std::printf("message: %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), " | ")));
        std::fflush(stdout);
    });
}

// The killed process: a backup into the folder, or a restore from it, as the File menu runs them
// in the program (the data folder locked, the preferences read, the database open), ended by
// SIGKILL once `killAt` steps are done. It prints how many steps it did when nothing ended it.
int work(const QString &what, const QString &folder, int killAt, bool exchange) {
    printMessages();
    testsupport::FakeMainWindow window;
    Dialogs::setFolderChooser([folder](const Dialogs::FolderRequest &) { return folder; });
    Dialogs::setQuestionHandler([](const Dialogs::Question &) { return Dialogs::Answer::Yes; });
    // Every backup of the same data is the same copy, record included.
    Clock::setNow([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
    platform::SingleInstance instance(QString::fromLatin1(Config::BundleId),
                                      Module1::DataFolderPath());
    if (instance.lockDataFolder() != platform::SingleInstance::LockResult::Locked)
        return 2;
    Module1::readPrefs();
    Module1::MyDB = std::make_shared<platform::Database>(Module1::DatabaseFilePath());
    if (!Module1::MyDB->connect())
        return 2;
    int steps = 0;
    Module1::setBackupTestHooks({[&steps, killAt] {
                                     if (++steps == killAt)
                                         ::raise(SIGKILL);
                                 },
                                 !exchange});
    if (what == QLatin1String("backup"))
        Module1::OneClickBackup();
    else
        Module1::OneClickRestore();
    std::printf("steps: %d\n", steps);
    return 0;
}

// What the start runs before the database opens; then the key in force.
int start() {
    printMessages();
    platform::SingleInstance instance(QString::fromLatin1(Config::BundleId),
                                      Module1::DataFolderPath());
    if (instance.lockDataFolder() != platform::SingleInstance::LockResult::Locked)
        return 2;
    Module1::readPrefs();
    Module1::FinishInterruptedRestore();
    std::printf("key: %s\n", qPrintable(Module1::PortalPasswordKey()));
    return 0;
}

// In the program: ends it once its main window paints.
class ShownProbe : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<Window2 *>(static_cast<QWidget *>(watched)->window())) {
            std::printf("shown\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

void installProbe() {
    if (!programstart::programMode())
        return;
    qApp->installEventFilter(new ShownProbe);
    programstart::endWithoutPaintAfterAMinute();
}
Q_COREAPP_STARTUP_FUNCTION(installProbe)

struct Run {
    bool killed = false;
    int exitCode = -1;
    QStringList lines;  // standard output
    QString errors;

    int steps() const {
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String("steps: ")))
                return line.mid(7).toInt();
        return -1;
    }
    QStringList prefixed(const QString &prefix) const {
        QStringList out;
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                out << line.mid(prefix.size());
        return out;
    }
};

QString dataFolder() {
    return Module1::DataFolderPath();
}
QString beside(const char *ending) {
    return dataFolder() + QLatin1String(ending);
}

// Every folder's items, hidden ones too.
QStringList entriesOf(const QString &folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool copyFolder(const QString &from, const QString &to) {
    QDir(to).removeRecursively();
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
}

void writeKey(const QString &key) {
    writeFile(Module1::PreferencesFilePath(),
              "{\"PortalPasswordKey\": \"" + key.toUtf8() + "\", \"PlayVolume\": 30}\n");
}

// A data folder with a database whose one contract has the name, and these files.
void makeData(const QString &contract, const QStringList &files) {
    QVERIFY(testsupport::freshDatabase(
        {QStringLiteral("UPDATE vertrag SET vbezeichnung = '%1'").arg(contract)}));
    Module1::MyDB.reset();
    for (const QString &file : files)
        writeFile(dataFolder() + QLatin1Char('/') + file,
                  (contract + QLatin1Char(' ') + file).toUtf8().repeated(2000));
}

// The names in the database file, which this process does not hold open.
QStringList contractNames() {
    return testsupport::contractNames(Module1::DatabaseFilePath());
}

// The restore's fixture: a backup the program made, with the key its passwords need, and
// the data it replaces, with files the backup lacks, another key and what an earlier
// restore kept. reset() puts that data back.
struct RestoreFixture {
    QString source;
    QString pristine;
    QByteArray prefs;
    QStringList backedUp;  // the backup's files, the database left out
    QStringList inUse;
    QStringList earlierKept;
    int steps = 0;  // of a restore that runs whole
    QString keptLine;

    bool reset() const {
        for (const char *ending : {"", ".restoring", ".before-restore", ".before-restore.old"})
            QDir(beside(ending)).removeRecursively();
        writeFile(Module1::PreferencesFilePath(), prefs);
        return copyFolder(pristine + QStringLiteral("/data"), dataFolder()) &&
               copyFolder(pristine + QStringLiteral("/kept"), beside(".before-restore"));
    }
};
}  // namespace

class KilledBackupTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    QProcessEnvironment m_env;

    Run runChild(const QStringList &arguments, bool program = false) {
        QProcess child;
        programstart::start(
            child, m_env,
            program ? QStringList{QString::fromLatin1(programstart::ProgramMode)} : arguments,
            false);
        Run run;
        // A hang fails the test through the test's own time limit.
        child.waitForFinished(-1);
        run.killed = child.exitStatus() == QProcess::CrashExit;
        run.exitCode = child.exitCode();
        run.lines = QString::fromLocal8Bit(child.readAllStandardOutput())
                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        run.errors = QString::fromLocal8Bit(child.readAllStandardError());
        return run;
    }
    Run runWork(const QString &what, const QString &folder, int killAt, bool exchange) {
        return runChild({QString::fromLatin1(WorkMode), what, folder, QString::number(killAt),
                         exchange ? QStringLiteral("1") : QStringLiteral("0")});
    }

    // Whether a restore from the folder stops before its question, as for a copy that is not
    // whole.
    bool restoreRefuses(const QString &folder) {
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        Module1::MyDB = std::make_shared<platform::Database>(Module1::DatabaseFilePath());
        Module1::MyDB->connect();
        dialogs.folderAnswer = folder;
        Module1::OneClickRestore();
        Module1::MyDB.reset();
        return dialogs.questions.isEmpty() && dialogs.messages.size() == 1;
    }

    void prepareRestore(RestoreFixture &fixture, bool exchange) {
        makeData(QStringLiteral("Backed up"),
                 {QStringLiteral("1/offer.pdf"), QStringLiteral("1/letters/2023.txt"),
                  QStringLiteral("2/scan.pdf"), QStringLiteral("CustomLogo.png")});
        writeKey(QStringLiteral("Sicherung 1"));
        const QString backups = testsupport::freshDir(QStringLiteral("restore from"));
        fixture.source = backups + QStringLiteral("/Pactilo");
        Run run = runWork(QStringLiteral("backup"), backups, 0, exchange);
        QVERIFY2(run.steps() > 0, qPrintable(run.lines.join(QLatin1Char('\n')) + run.errors));
        fixture.backedUp = folderContents(dataFolder(), {LockName, QStringLiteral("contract.rsd")});

        makeData(QStringLiteral("In use"),
                 {QStringLiteral("1/offer.pdf"), QStringLiteral("3/new.txt"),
                  QStringLiteral("4/deep/a/b.txt"), QStringLiteral("2/scan.pdf")});
        writeKey(QStringLiteral("Jetzt 2"));
        writeFile(beside(".before-restore/contract.rsd"), "kept by an earlier restore");
        fixture.pristine = testsupport::freshDir(QStringLiteral("data in use"));
        QVERIFY(copyFolder(dataFolder(), fixture.pristine + QStringLiteral("/data")));
        QVERIFY(copyFolder(beside(".before-restore"), fixture.pristine + QStringLiteral("/kept")));
        fixture.prefs = testsupport::fileBytes(Module1::PreferencesFilePath());
        fixture.inUse = folderContents(dataFolder(), {LockName});
        fixture.earlierKept = folderContents(beside(".before-restore"));
        fixture.keptLine =
            Texts::fillXX(LanguageModule::langRestoreKeptOld(), beside(".before-restore"));

        QVERIFY(fixture.reset());
        run = runWork(QStringLiteral("restore"), fixture.source, 0, exchange);
        fixture.steps = run.steps();
        QCOMPARE(run.prefixed(QStringLiteral("message: ")),
                 QStringList{LanguageModule::langRestoreComplete() + dataFolder() + " | " +
                             fixture.keptLine});
        QCOMPARE(folderContents(dataFolder(), {LockName, QStringLiteral("contract.rsd")}),
                 fixture.backedUp);
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Backed up")});
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        m_env = programstart::environment(m_home.path(), QStringLiteral("offscreen"));
        // This process finds the same folders as the ones it starts.
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                 "XDG_RUNTIME_DIR", "LC_ALL"})
            qputenv(name, QFile::encodeName(m_env.value(QString::fromLatin1(name))));
    }

    void aKilledBackupLeavesTheEarlierCopyOrTheNewOne_data() {
        QTest::addColumn<bool>("exchange");
        QTest::newRow("swapping names in one step") << true;
        QTest::newRow("file system that cannot swap names") << false;
    }
    void aKilledBackupLeavesTheEarlierCopyOrTheNewOne() {
        QFETCH(bool, exchange);
        makeData(QStringLiteral("Earlier"),
                 {QStringLiteral("1/offer.pdf"), QStringLiteral("1/letters/2023.txt"),
                  QStringLiteral("2/scan.pdf"), QStringLiteral("CustomLogo.png")});
        writeKey(QStringLiteral("Frueher 1"));
        const QString chosen = testsupport::freshDir(QStringLiteral("backups"));
        const QString copy = chosen + QStringLiteral("/Pactilo");
        Run run = runWork(QStringLiteral("backup"), chosen, 0, exchange);
        QVERIFY2(run.prefixed(QStringLiteral("message: ")) ==
                     QStringList{Texts::fillXX(LanguageModule::langBackupCreated(), copy)},
                 qPrintable(run.lines.join(QLatin1Char('\n')) + run.errors));
        const QStringList earlier = folderContents(copy);
        const QString pristine = testsupport::freshDir(QStringLiteral("earlier copy"));
        QVERIFY(copyFolder(copy, pristine + QStringLiteral("/Pactilo")));

        makeData(QStringLiteral("Later"),
                 {QStringLiteral("1/offer.pdf"), QStringLiteral("3/new.txt"),
                  QStringLiteral("4/deep/a/b.txt"), QStringLiteral("CustomLogo.png")});
        writeKey(QStringLiteral("Spaeter 2"));
        // A backup that ends remembers its folder in the preferences, which the next one copies.
        const QByteArray prefs = testsupport::fileBytes(Module1::PreferencesFilePath());
        // Once whole over the earlier copy: the new copy, and how many steps it takes.
        run = runWork(QStringLiteral("backup"), chosen, 0, exchange);
        const int steps = run.steps();
        QVERIFY2(steps > 5, qPrintable(run.lines.join(QLatin1Char('\n')) + run.errors));
        const QStringList later = folderContents(copy);
        QVERIFY(later != earlier);

        for (int killAt = 1;; ++killAt) {
            QVERIFY(QDir(chosen).removeRecursively());
            QVERIFY(copyFolder(pristine, chosen));
            writeFile(Module1::PreferencesFilePath(), prefs);
            run = runWork(QStringLiteral("backup"), chosen, killAt, exchange);
            if (!run.killed) {
                QCOMPARE(killAt, steps + 1);
                QCOMPARE(folderContents(copy), later);
                QCOMPARE(entriesOf(chosen), QStringList{QStringLiteral("Pactilo")});
                break;
            }
            const QStringList now = folderContents(copy);
            if (!exchange && !QFileInfo::exists(copy)) {
                // Between the two renames that take the place of one swap: both copies whole,
                // each under its other name, which the next backup gives back.
                QCOMPARE(folderContents(chosen + QStringLiteral("/Pactilo.part-old")), earlier);
                QCOMPARE(folderContents(chosen + QStringLiteral("/Pactilo.part")), later);
                writeFile(Module1::PreferencesFilePath(), prefs);
                run = runWork(QStringLiteral("backup"), chosen, 0, exchange);
                QCOMPARE(folderContents(copy), later);
                QCOMPARE(entriesOf(chosen), QStringList{QStringLiteral("Pactilo")});
                continue;
            }
            QVERIFY2(now == earlier || now == later, qPrintable(QString::number(killAt)));
            for (const QString &entry : entriesOf(chosen)) {
                if (entry == QLatin1String("Pactilo"))
                    continue;
                QVERIFY2(entry == QLatin1String("Pactilo.part") ||
                             entry == QLatin1String("Pactilo.part-old"),
                         qPrintable(entry));
                // What the kill left beside the copy is a whole copy, or a restore refuses it.
                const QString left = chosen + QLatin1Char('/') + entry;
                const QStringList contents = folderContents(left);
                QVERIFY2(contents == earlier || contents == later || restoreRefuses(left),
                         qPrintable(QStringLiteral("%1 after %2 steps").arg(entry).arg(killAt)));
            }
            // The next backup runs whole over what the kill left.
            if (killAt == steps / 2) {
                writeFile(Module1::PreferencesFilePath(), prefs);
                run = runWork(QStringLiteral("backup"), chosen, 0, exchange);
                QVERIFY(run.steps() > 0);
                QCOMPARE(folderContents(copy), later);
                QCOMPARE(entriesOf(chosen), QStringList{QStringLiteral("Pactilo")});
            }
        }
    }

    void aKilledRestoreLeavesTheReplacedDataOrTheRestoredData_data() {
        QTest::addColumn<bool>("exchange");
        QTest::newRow("swapping names in one step") << true;
        QTest::newRow("file system that cannot swap names") << false;
    }
    void aKilledRestoreLeavesTheReplacedDataOrTheRestoredData() {
        QFETCH(bool, exchange);
        RestoreFixture fixture;
        prepareRestore(fixture, exchange);
        if (QTest::currentTestFailed())
            return;
        const QStringList restored = folderContents(dataFolder(), {LockName});
        const QString parent = QFileInfo(dataFolder()).absolutePath();

        for (int killAt = 1;; ++killAt) {
            QVERIFY(fixture.reset());
            const Run run = runWork(QStringLiteral("restore"), fixture.source, killAt, exchange);
            if (!run.killed) {
                QCOMPARE(killAt, fixture.steps + 1);
                break;
            }
            const Run started = runChild({QString::fromLatin1(StartMode)});
            const QString at = QStringLiteral("killed after %1 steps: %2")
                                   .arg(killAt)
                                   .arg(started.lines.join(QLatin1Char('\n')) + started.errors);
            const QStringList now = folderContents(dataFolder(), {LockName});
            const QStringList messages = started.prefixed(QStringLiteral("message: "));
            const QStringList key = started.prefixed(QStringLiteral("key: "));
            if (now == fixture.inUse) {
                QVERIFY2(key == QStringList{QStringLiteral("Jetzt 2")}, qPrintable(at));
                // The journal is the first step: every kill leaves a restore to speak of.
                QVERIFY2(messages == QStringList{Texts::fillXX(
                                         LanguageModule::langRestoreInterrupted(), fixture.source)},
                         qPrintable(at));
                QCOMPARE(folderContents(beside(".before-restore")), fixture.earlierKept);
            } else {
                QVERIFY2(now == restored, qPrintable(at));
                QVERIFY2(key == QStringList{QStringLiteral("Sicherung 1")}, qPrintable(at));
                // Killed once everything was done, there is nothing left to say.
                if (killAt < fixture.steps)
                    QVERIFY2(messages ==
                                 QStringList{
                                     Texts::fillXX(LanguageModule::langRestoreInterruptedFinished(),
                                                   fixture.source) +
                                     " | " + fixture.keptLine},
                             qPrintable(at));
                QCOMPARE(
                    folderContents(beside(".before-restore"), {QStringLiteral("preferences.json")}),
                    fixture.inUse);
                QCOMPARE(Module1::PortalPasswordKeyIn(beside(".before-restore/preferences.json")),
                         QStringLiteral("Jetzt 2"));
            }
            QVERIFY2(entriesOf(parent) == (QStringList{QStringLiteral("Pactilo"),
                                                       QStringLiteral("Pactilo.before-restore")}),
                     qPrintable(at + QLatin1Char('\n') + entriesOf(parent).join(QLatin1Char(' '))));
        }
    }

    // The program's own start after a kill says what became of the restore, before the
    // database it then opens.
    void theStartSaysWhatBecameOfAnInterruptedRestore() {
        RestoreFixture fixture;
        prepareRestore(fixture, true);
        if (QTest::currentTestFailed())
            return;
        for (const int killAt : {2, fixture.steps - 1}) {
            QVERIFY(fixture.reset());
            QVERIFY(runWork(QStringLiteral("restore"), fixture.source, killAt, true).killed);
            const Run program = runChild({}, true);
            QVERIFY2(program.lines.contains(QStringLiteral("shown")),
                     qPrintable(program.lines.join(QLatin1Char('\n')) + program.errors));
            const bool finished = killAt > 2;
            const QString said =
                finished ? Texts::fillXX(LanguageModule::langRestoreInterruptedFinished(),
                                         fixture.source) +
                               QLatin1Char('\n') + fixture.keptLine
                         : Texts::fillXX(LanguageModule::langRestoreInterrupted(), fixture.source);
            QVERIFY2(
                program.errors.contains(QStringLiteral("message: ") + said + QLatin1Char('\n')),
                qPrintable(program.errors));
            QCOMPARE(contractNames(), QStringList{finished ? QStringLiteral("Backed up")
                                                           : QStringLiteral("In use")});
            QCOMPARE(folderContents(dataFolder(), {LockName, QStringLiteral("contract.rsd")}),
                     finished ? fixture.backedUp
                              : folderContents(fixture.pristine + QStringLiteral("/data"),
                                               {LockName, QStringLiteral("contract.rsd")}));
        }
    }
};

int main(int argc, char **argv) {
    if (argc == 6 && std::strcmp(argv[1], WorkMode) == 0) {
        QCoreApplication app(argc, argv);
        return work(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                    std::atoi(argv[4]), std::strcmp(argv[5], "1") == 0);
    }
    if (argc == 2 && std::strcmp(argv[1], StartMode) == 0) {
        QCoreApplication app(argc, argv);
        return start();
    }
    return programstart::programOrTests<KilledBackupTest>(argc, argv);
}

#include "KilledBackupTest.moc"
