/*
 * Runs the one-click backup and restore on real folders and checks the files, dialogs and global
 * state they leave. Before each test, init() builds a data folder with a contract named "Original"
 * and connects Module1::MyDB to it. Most tests then queue answers in a DialogCatcher, call
 * OneClickBackup or OneClickRestore, and compare messages, fake window calls, folder listings and
 * contract names with what a success, refusal or failure must leave. MyDB, BackupPfad, DataLoaded,
 * the preferences and the environment are shared by all tests, so several of them put their
 * changes back through scope guards.
 */
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest/QtTest>
#include <cerrno>
#include <cstring>

#include "core/Backup.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/Contract.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "platform/Blowfish.h"
#include "platform/SingleInstance.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using testsupport::contractNames;
using testsupport::fileBytes;
using testsupport::folderContents;
using testsupport::writeFile;

namespace {

// A database of the current layout holding one contract with the given name.
void makeDatabase(const QString &file, const QString &contractName) {
    // Some callers name a file in a folder that does not exist yet, such as Pactilo/contract.rsd
    // below a new folder. A QVERIFY that fails in here records the failure but returns from this
    // helper alone; the calling test runs on.
    QDir().mkpath(QFileInfo(file).absolutePath());
    platform::Database db(file);
    QVERIFY(db.connect(true));
    // The order matters: the two ALTER TABLE statements need vertrag to exist. SQLite takes the
    // bare word after DEFAULT as a string, so a row inserted without vtype holds Ausgaben.
    const QStringList schema{
        QStringLiteral("CREATE TABLE 'kategorie' ('kat_id' integer NOT NULL, 'kat_name' text, "
                       "PRIMARY KEY('kat_id'))"),
        QStringLiteral(
            "CREATE TABLE 'vertrag' ('vID' integer NOT NULL, 'vbezeichnung' text, 'vnummer' text, "
            "'vpartner_id' integer, 'kategorie_id' integer, 'beginn' TEXT, 'ende_vertrag' TEXT, "
            "'laufzeit' TEXT, 'auto_verlaengerung' integer, 'beitrag' TEXT, 'zahlungsweise' TEXT, "
            "'selbstbeteiligung' TEXT, 'kuendigungsfrist' TEXT, 'benutzer' TEXT, 'kennwort' TEXT, "
            "'bemerkung' TEXT, 'vperson' TEXT, 'kfrist_units' integer, 'laufzeit_units' integer, "
            "'kunden_nr' TEXT, 'k_termin' TEXT, isinactive BOOLEAN, 'terminUID' TEXT, 'abuid' "
            "TEXT, PRIMARY KEY('vID'))"),
        QStringLiteral("ALTER TABLE vertrag ADD COLUMN portal_url TEXT"),
        QStringLiteral("ALTER TABLE vertrag ADD COLUMN vtype TEXT DEFAULT Ausgaben"),
        QStringLiteral("CREATE TABLE 'preise' ('serial' INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "'vertrag_id' integer, 'preis' Double, 'datum' Timestamp DEFAULT NULL)"),
        QStringLiteral(
            "CREATE TABLE vpartner (vpartner_id integer NOT NULL,vpartner_name text,vstrasse "
            "TEXT,vplz TEXT,vort TEXT,vland TEXT,vtelefon TEXT,vfax TEXT,vmail TEXT,vurl "
            "TEXT,berater TEXT,berater_telefon TEXT,berater_telefax TEXT,berater_email "
            "TEXT,berater_mobiltelefon TEXT,notes TEXT,PRIMARY KEY(vpartner_id))"),
        // Brought up to date, as the program leaves a file after its first start.
        QStringLiteral("PRAGMA user_version = 1"),
    };
    for (const QString &sql : schema)
        QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
    // The id is fixed at 1 because portalPasswordKeyTravelsWithTheBackup loads the contract by
    // that number after a restore.
    QVERIFY(db.execute(
        QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, isinactive) VALUES (1, ?, 0)"),
        {contractName}));
}

// Fills the placeholder of a message text, so that expected messages are built from the same texts
// the program shows. The text is taken by value because replace() edits it in place.
QString withXX(QString text, const QString &path) {
    return text.replace(QStringLiteral("XX"), path);
}

// Asked anew on each call and not kept in a constant, because two tests point XDG_DATA_HOME
// elsewhere and the data folder moves with it.
QString dataFolder() {
    return Module1::DataFolderPath();
}
QString dataFile(const QString &name) {
    return dataFolder() + QLatin1Char('/') + name;
}

// The data folder's real path with an ending: where a restore puts the new set together, and
// where it keeps the set it replaced.
QString besideData(const char *ending) {
    // canonicalFilePath() gives an empty string for a path that does not exist. The parent is
    // therefore resolved and not the data folder itself, which makeDataFolder removes just before
    // it calls this. The ending is attached to the folder's name, as in Pactilo.restoring.
    return QFileInfo(QFileInfo(dataFolder()).absolutePath()).canonicalFilePath() +
           QStringLiteral("/Pactilo") + QLatin1String(ending);
}
// Filled by a restore that went through; tests of failed or refused restores take its absence as
// proof that the two sets were not exchanged.
QString keptFolder() {
    return besideData(".before-restore");
}

// A data folder with a database, two attachment folders and a logo, connected in MyDB; nothing
// of an earlier restore beside it.
void makeDataFolder(const QString &contractName) {
    // The connection is given up before its file is deleted, so that no open database stays behind
    // on a file that has gone.
    Module1::MyDB.reset();
    QDir(dataFolder()).removeRecursively();
    // Leftovers of an earlier test would upset the checks that these folders do not exist, and
    // could pass for the remains of an interrupted restore.
    for (const char *ending : {".restoring", ".before-restore", ".before-restore.old"})
        QDir(besideData(ending)).removeRecursively();
    makeDatabase(dataFile(QStringLiteral("contract.rsd")), contractName);
    // Together the three files cover a file in a sub-folder, a file two levels down with a blank
    // in its name, and a file at the top. Later listings and records expect exactly this tree.
    writeFile(dataFile(QStringLiteral("1/offer.pdf")), "offer v1");
    writeFile(dataFile(QStringLiteral("2/scans/page 1.txt")), "page");
    writeFile(dataFile(QStringLiteral("CustomLogo.png")), "logo");
    // The connection stays in the global pointer. Tests keep a copy of that pointer to tell
    // whether a command replaced the connection or left it alone.
    Module1::MyDB = std::make_shared<platform::Database>(dataFile(QStringLiteral("contract.rsd")));
    QVERIFY(Module1::MyDB->connect());
}

// A backup folder as a backup makes it, holding a contract with the given name.
QString makeBackupFolder(const QString &where, const QString &contractName) {
    // The folder gets no pactilo-backup.json, so a restore has no record to compare it with.
    // Folder 7 does not occur in the usual data folder, so its presence there shows that something
    // was copied.
    const QString folder = testsupport::freshDir(where);
    makeDatabase(folder + QStringLiteral("/contract.rsd"), contractName);
    writeFile(folder + QStringLiteral("/7/contract.txt"), "restored attachment");
    return folder;
}

// A backup copy the program made of a data folder that holds a contract with the given name and
// "7/contract.txt" besides the usual files; the data folder holds "Original" again afterwards.
QString programBackup(testsupport::DialogCatcher &dialogs, const QString &where,
                      const QString &contractName) {
    // The data folder is first rebuilt with the wanted contract, backed up by the program itself,
    // and then rebuilt with "Original". A later restore from the copy therefore changes the
    // contract name visibly, and the copy carries a genuine record.
    makeDataFolder(contractName);
    writeFile(dataFile(QStringLiteral("7/contract.txt")), "restored attachment");
    dialogs.folderAnswer = testsupport::freshDir(where);
    Module1::OneClickBackup();
    const QString copy = dialogs.folderAnswer + QStringLiteral("/Pactilo");
    // A function with a result cannot use QVERIFY, so a failed backup is only logged here; the
    // checks of the calling test then fail on the copy that is not there.
    if (dialogs.messages != QStringList{withXX(LanguageModule::langBackupCreated(), copy)})
        qWarning("backup failed: %s", qPrintable(dialogs.messages.join(QLatin1Char('|'))));
    // Callers count the messages of the restore that follows, so the backup's own message must not
    // remain. The info lines of a fake window are not cleared here.
    dialogs.messages.clear();
    makeDataFolder(QStringLiteral("Original"));
    return copy;
}

bool isRoot() {
    return ::geteuid() == 0;
}

const QString LockName = platform::SingleInstance::lockFileName();

// The data folder as the user has it; the database compared by what it holds.
QStringList dataFiles(const QString &folder) {
    // Both names are left out of the listing: the lock belongs to the running program, and the
    // database's rows are compared separately through contractNames.
    return folderContents(folder, {LockName, QStringLiteral("contract.rsd")});
}

// Every folder's items, hidden ones too.
QStringList entriesOf(const QString &folder) {
    // Sorted by name so that a whole listing can be compared at once. Hidden entries count, so a
    // half-made copy under a dotted name would be noticed as well.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Many files, more than a small disk takes.
void addScans(const QString &folder, int count) {
    // The files spread over folders 3 to 22, clear of folders 1 and 2; number 25 becomes "8/scan
    // 25.pdf". With 200 files of 40000 bytes the set needs 8,000,000 bytes, far more than 3 MB,
    // and each single file is also larger than the 32768 bytes that run() allows without a mount.
    for (int i = 0; i < count; ++i)
        writeFile(folder + QStringLiteral("/%1/scan %2.pdf").arg(3 + i % 20).arg(i),
                  QByteArray(40000, char('a' + i % 26)));
}

// A folder on a file system of 3 MB where this process may mount one; elsewhere no file this
// process writes grows past 32 KB while run() runs, which fails the same writes with another
// reason.
class SmallDisk {
public:
    explicit SmallDisk(const QString &name) : folder(testsupport::freshDir(name)) {
        // Mounting needs a privilege that an ordinary test run lacks. A refusal is no error:
        // mounted stays false and run() uses the file size limit instead.
        mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                          MS_NOSUID | MS_NODEV, "size=3m,mode=0700") == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH takes the mount out of the tree even while a file on it is still open, so the
        // destructor does not depend on who closed what before.
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Without a mount the limit holds just while the work runs, so preparations and checks outside
    // it write files of any size. The ordinary data files and the database must each stay below
    // 32768 bytes, because the first backup in backupOntoAFullDiskIsNotTakenForACopy has to
    // succeed under the limit.
    void run(const std::function<void()> &work) const {
        if (mounted)
            work();
        else
            testsupport::withFileSizeLimit(32768, work);
    }
    // What the system says of a write the disk refuses.
    QString reason() const {
        // A full file system answers ENOSPC, a file beyond the size limit EFBIG. Tests expect this
        // text at the end of every failure line they look at.
        return QString::fromLocal8Bit(std::strerror(mounted ? ENOSPC : EFBIG));
    }

    const QString folder;
    bool mounted = false;
};

// A message of failures: its first line, at most ten named failures, and with more than one
// their number, which it gives.
qsizetype countedFailures(const QString &message, const QString &first, const QString &inAll) {
    // Returns the number of failures the message reports, or -1 when its layout is not as
    // expected. A heading alone, with no failure below it, also counts as a wrong layout.
    const QStringList lines = message.split(QLatin1Char('\n'));
    if (lines.value(0) != first || lines.size() < 2)
        return -1;
    // A heading and one failure: with a single failure no total line follows.
    if (lines.size() == 2)
        return 1;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    // With 122 failures the message has 12 lines: the heading, ten failures and the total, and 12
    // - 2 equals min(122, 10). With 3 failures it has 5 lines, and 5 - 2 equals 3. A last line
    // without digits gives 0, which cannot equal the one or more lines left, so the result is -1.
    const QString count = number.match(lines.last()).captured();
    if (lines.last() != Texts::fillHash(inAll, count) ||
        lines.size() - 2 != std::min<qsizetype>(count.toLongLong(), 10))
        return -1;
    return count.toLongLong();
}

}  // namespace

class BackupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Each test starts with no remembered backup folder and with DataLoaded set. A completed
        // restore clears that flag, so finding it still set afterwards shows that a command
        // stopped before that point.
        Module1::BackupPfad.clear();
        Module1::DataLoaded = true;
        makeDataFolder(QStringLiteral("Original"));
    }
    void cleanup() {
        // Runs after a failed test as well. The owner gets the write permission back before
        // anything else, since the next makeDataFolder has to delete what is in the folder.
        QFile::setPermissions(dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Module1::MyDB.reset();
    }

    void backupCopiesTheWholeDataFolder() {
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        const QString chosen = testsupport::freshDir(QStringLiteral("my backups"));
        const QString copy = chosen + QStringLiteral("/Pactilo");
        // An earlier copy: the new one takes its place whole.
        writeFile(copy + QStringLiteral("/contract.rsd"), "an older, broken copy");
        writeFile(copy + QStringLiteral("/1/offer.pdf"), "offer v0");
        // Folder 9 exists in the older copy alone. A backup that merged its files into that copy
        // would leave the folder there and fail the listing below.
        writeFile(copy + QStringLiteral("/9/deleted since.txt"), "gone from the data folder");
        // The copy comes from the open connection, including what was just written.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "INSERT INTO vertrag (vID, vbezeichnung) VALUES (2, 'Written just now')")));
        // Holding a second reference keeps the connection object alive, so the pointer comparison
        // at the end cannot be fooled by a new object at the same address.
        const auto connection = Module1::MyDB;
        // An existing preferences file would be copied along as preferences.json and appear in the
        // exact listing below.
        QFile::remove(Module1::PreferencesFilePath());

        dialogs.folderAnswer = chosen;
        Module1::OneClickBackup();

        const QString created = withXX(LanguageModule::langBackupCreated(), copy);
        QCOMPARE(dialogs.messages, QStringList{created});
        QVERIFY(window.infoLines.contains(created));
        QCOMPARE(contractNames(copy + QStringLiteral("/contract.rsd")),
                 (QStringList{QStringLiteral("Original"), QStringLiteral("Written just now")}));
        QCOMPARE(fileBytes(copy + QStringLiteral("/1/offer.pdf")), QByteArray("offer v1"));
        QCOMPARE(fileBytes(copy + QStringLiteral("/2/scans/page 1.txt")), QByteArray("page"));
        QCOMPARE(fileBytes(copy + QStringLiteral("/CustomLogo.png")), QByteArray("logo"));
        // An exact listing and not a search for single names, so anything extra, such as a lock
        // file or the old folder 9, fails the test too.
        QCOMPARE(
            entriesOf(copy),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("CustomLogo.png"),
                         QStringLiteral("contract.rsd"), QStringLiteral("pactilo-backup.json")}));
        // The copy is the sole entry in the chosen folder: nothing used while building it, and
        // nothing of the copy it replaced, stays beside it.
        QCOMPARE(entriesOf(chosen), QStringList{QStringLiteral("Pactilo")});
        QVERIFY(Module1::MyDB == connection && connection->isOpen());

        // The record names every file with its size and digest, and the copy as complete.
        const QJsonObject record =
            QJsonDocument::fromJson(fileBytes(copy + QStringLiteral("/pactilo-backup.json")))
                .object();
        QVERIFY(record.value(QStringLiteral("complete")).toBool());
        QStringList recorded;
        // Folders are listed in the record without size or digest. The slash appended here tells
        // them from files in the comparison that follows.
        for (const QJsonValue &item : record.value(QStringLiteral("items")).toArray()) {
            const QJsonObject entry = item.toObject();
            const QString path = entry.value(QStringLiteral("path")).toString();
            if (entry.value(QStringLiteral("folder")).toBool()) {
                recorded << path + QLatin1Char('/');
                continue;
            }
            const QByteArray bytes = fileBytes(copy + QLatin1Char('/') + path);
            // Size and digest are worked out from the copied files, so the record is checked
            // against what actually reached the target. The digest is stored as lower-case
            // hexadecimal, as toHex() writes it.
            QCOMPARE(entry.value(QStringLiteral("size")).toInteger(), bytes.size());
            QCOMPARE(entry.value(QStringLiteral("sha256")).toString().toLatin1(),
                     QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
            recorded << path;
        }
        // The order of the items in the record is not part of the test, so they are sorted first.
        // Capitals come before small letters, which puts CustomLogo.png ahead of contract.rsd. The
        // record does not list itself.
        recorded.sort();
        QCOMPARE(
            recorded,
            (QStringList{QStringLiteral("1/"), QStringLiteral("1/offer.pdf"), QStringLiteral("2/"),
                         QStringLiteral("2/scans/"), QStringLiteral("2/scans/page 1.txt"),
                         QStringLiteral("CustomLogo.png"), QStringLiteral("contract.rsd")}));

        // The remembered path is kept in shell form, in which the blank of "my backups" is written
        // with a backslash before it.
        QCOMPARE(Module1::BackupPfad, Module1::ShellPath(copy));
        QVERIFY(Module1::BackupPfad.contains(QStringLiteral("my\\ backups/Pactilo")));

        // An empty answer cancels the chooser. The two commands add two requests to the one of the
        // successful backup, which makes three; the last two must start in the plain path of the
        // copy, so the shell form has to be turned back before it is used.
        dialogs.folderAnswer.clear();
        Module1::OneClickBackup();
        Module1::OneClickRestore();
        QCOMPARE(dialogs.folderRequests.size(), 3);
        for (qsizetype i = 0; i < dialogs.folderRequests.size(); ++i) {
            // The restore's chooser is not mistaken for the backup's.
            QCOMPARE(dialogs.folderRequests.at(i).title, i < 2
                                                             ? LanguageModule::langNewZipArchive()
                                                             : LanguageModule::langRestoreTitle());
            if (i > 0)
                QCOMPARE(dialogs.folderRequests.at(i).startFolder, copy);
        }
    }

    void cancelledDialogsChangeNothing_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("remembered");  // "" none, "missing", "folder"
        // Gives six rows: both commands with nothing remembered, with a remembered folder that has
        // gone, and with one that exists.
        for (const bool restore : {false, true}) {
            const char *command = restore ? "restore" : "backup";
            QTest::addRow("%s, nothing remembered", command) << restore << QString();
            QTest::addRow("%s, remembered folder gone", command)
                << restore << QStringLiteral("missing");
            QTest::addRow("%s, remembered folder", command) << restore << QStringLiteral("folder");
        }
    }
    void cancelledDialogsChangeNothing() {
        QFETCH(bool, restore);
        QFETCH(QString, remembered);
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        // The blank in the path makes the remembered folder pass through the shell form and back
        // before it can match the expected start folder.
        const QString folder = testsupport::freshDir(QStringLiteral("old backup/Pactilo"));
        // The desktop is the fallback, both when nothing is remembered and when the remembered
        // folder no longer exists. It is replaced below just for the row whose folder is there.
        QString expectedStart = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (remembered == QLatin1String("missing")) {
            Module1::BackupPfad = Module1::ShellPath(folder + QStringLiteral("-gone"));
        } else if (remembered == QLatin1String("folder")) {
            Module1::BackupPfad = Module1::ShellPath(folder);
            expectedStart = folder;
        }
        // The state before the command is recorded here: remembered path, connection and database
        // bytes must all be the same after a cancelled dialog.
        const QString pfad = Module1::BackupPfad;
        const auto connection = Module1::MyDB;
        const QByteArray before = fileBytes(dataFile(QStringLiteral("contract.rsd")));

        // No folder answer was set, so the chooser counts as cancelled.
        restore ? Module1::OneClickRestore() : Module1::OneClickBackup();

        QCOMPARE(dialogs.folderRequests.size(), 1);
        QCOMPARE(dialogs.folderRequests.first().startFolder, expectedStart);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(window.infoLines.isEmpty());
        // Not even the wait cursor may have been set, as nothing starts before a folder is chosen.
        QVERIFY(window.calls.isEmpty());
        QCOMPARE(Module1::BackupPfad, pfad);
        QVERIFY(Module1::MyDB == connection && connection->isOpen());
        QCOMPARE(fileBytes(dataFile(QStringLiteral("contract.rsd"))), before);
        QVERIFY(Module1::DataLoaded);
    }

    void backupIntoTheDataFolderIsRefused_data() {
        QTest::addColumn<QString>("chosen");
        // The values are endings added to the data folder's path. cleanPath() turns the "/.." of
        // the last row into the parent folder.
        QTest::newRow("the data folder") << QString();
        QTest::newRow("a folder inside it") << QStringLiteral("/2/scans");
        QTest::newRow("the folder that holds it") << QStringLiteral("/..");
    }
    void backupIntoTheDataFolderIsRefused() {
        QFETCH(QString, chosen);
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        chosen = QDir::cleanPath(dataFolder() + chosen);
        // The database file is compared byte for byte afterwards, which also catches a copy that
        // was written over it.
        const QByteArray before = fileBytes(dataFile(QStringLiteral("contract.rsd")));

        dialogs.folderAnswer = chosen;
        Module1::OneClickBackup();

        QCOMPARE(dialogs.messages,
                 QStringList{withXX(LanguageModule::langBackupTargetRefused(), chosen)});
        QVERIFY(window.infoLines.isEmpty());
        QVERIFY(Module1::BackupPfad.isEmpty());
        // The copy is named Pactilo, and so is the data folder. When the parent is chosen, the
        // target would be the data folder itself, which of course exists, so the check applies to
        // the other two rows only.
        if (chosen != QFileInfo(dataFolder()).absolutePath())
            QVERIFY(!QFileInfo::exists(chosen + QStringLiteral("/Pactilo")));
        QVERIFY(!QFileInfo::exists(dataFile(QStringLiteral("Pactilo"))));
        QCOMPARE(fileBytes(dataFile(QStringLiteral("contract.rsd"))), before);
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Original")});
    }

    // A backup that fails leaves the earlier copy as it was and nothing that could be taken for
    // a copy.
    void failedBackupLeavesTheEarlierCopy_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("named");  // the item the message names
        // The read-only row names no item, since the failure lies with the target and not with any
        // file being copied.
        QTest::newRow("read-only target") << QStringLiteral("read-only") << QString();
        QTest::newRow("FIFO in the data folder")
            << QStringLiteral("fifo") << QStringLiteral("/2/a pipe");
        QTest::newRow("unreadable file")
            << QStringLiteral("unreadable") << QStringLiteral("/1/offer.pdf");
    }
    void failedBackupLeavesTheEarlierCopy() {
        QFETCH(QString, failure);
        QFETCH(QString, named);
        // Root reads and writes regardless of permission bits, so those two failures would not
        // happen. A FIFO cannot be copied by any user, so that row runs for root too.
        if (failure != QLatin1String("fifo") && isRoot())
            QSKIP("permissions do not bind root");
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        const QString chosen = testsupport::freshDir(QStringLiteral("target"));
        const QString copy = chosen + QStringLiteral("/Pactilo");
        dialogs.folderAnswer = chosen;
        // A first backup that succeeds provides the earlier copy which the failing one must leave
        // untouched.
        Module1::OneClickBackup();
        QCOMPARE(dialogs.messages, QStringList{withXX(LanguageModule::langBackupCreated(), copy)});
        const QStringList earlier = folderContents(copy);
        // Forgotten on purpose: when it is still empty at the end, the failed backup did not
        // remember its target.
        Module1::BackupPfad.clear();
        dialogs.messages.clear();
        window.infoLines.clear();

        // The source now differs from the earlier copy. If the failing backup wrote any of it over
        // that copy, the comparison of contents would show "offer v2".
        writeFile(dataFile(QStringLiteral("1/offer.pdf")), "offer v2");
        const QString file = dataFile(QStringLiteral("1/offer.pdf"));
        // Without write permission on the chosen folder, nothing new can be made beside the
        // earlier copy. The other two cases leave the target writable and spoil one item of the
        // source.
        if (failure == QLatin1String("read-only"))
            QFile::setPermissions(chosen, QFile::ReadOwner | QFile::ExeOwner);
        else if (failure == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(dataFile(QStringLiteral("2/a pipe"))), 0600), 0);
        else
            QFile::setPermissions(file, {});
        // Set up before the backup runs, so the permissions come back even when a check below
        // returns early. Otherwise later runs could not clear or rewrite these paths.
        const auto back = qScopeGuard([&] {
            QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        });

        Module1::OneClickBackup();

        // All failures of one backup go into a single dialog, with a heading first and the reasons
        // on the lines below it.
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().startsWith(LanguageModule::langBackupFailed() +
                                                     QLatin1Char('\n')),
                 qPrintable(dialogs.messages.first()));
        if (!named.isEmpty())
            QVERIFY2(dialogs.messages.first().contains(
                         withXX(LanguageModule::langItemNotCopied(), dataFolder() + named)),
                     qPrintable(dialogs.messages.first()));
        QVERIFY(window.infoLines.isEmpty());
        QVERIFY(Module1::BackupPfad.isEmpty());
        QCOMPARE(folderContents(copy), earlier);
        // The incomplete set has been cleared away; the earlier copy is again the one entry in the
        // target.
        QCOMPARE(entriesOf(chosen), QStringList{QStringLiteral("Pactilo")});
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Original")});
    }

    // A disk that fills up: every file that did not fit is counted, and the backup is not taken
    // for one. A restore of what the disk holds brings back the earlier copy, whole.
    void backupOntoAFullDiskIsNotTakenForACopy() {
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        const SmallDisk disk(QStringLiteral("small target"));
        const QString copy = disk.folder + QStringLiteral("/Pactilo");
        dialogs.folderAnswer = disk.folder;
        // The ordinary data fits on the small disk, so this first backup succeeds and leaves the
        // copy the second one must not harm.
        disk.run([] { Module1::OneClickBackup(); });
        QCOMPARE(dialogs.messages, QStringList{withXX(LanguageModule::langBackupCreated(), copy)});
        const QStringList earlier = folderContents(copy);
        // Taken before the scans are added: this is the state the restore at the end has to bring
        // back.
        const QStringList earlierData = dataFiles(dataFolder());
        Module1::BackupPfad.clear();
        dialogs.messages.clear();

        addScans(dataFolder(), 200);
        disk.run([] { Module1::OneClickBackup(); });

        QCOMPARE(dialogs.messages.size(), 1);
        const QString message = dialogs.messages.first();
        const qsizetype failed = countedFailures(message, LanguageModule::langBackupFailed(),
                                                 LanguageModule::langItemsNotCopiedInAll());
        QVERIFY2(failed > 10, qPrintable(message));
        for (const QString &line : message.split(QLatin1Char('\n')).mid(1, 10))
            QVERIFY2(line.startsWith(QStringLiteral("«") + dataFolder() + QLatin1Char('/')) &&
                         line.endsWith(disk.reason()),
                     qPrintable(line));
        QVERIFY(Module1::BackupPfad.isEmpty());
        QCOMPARE(folderContents(copy), earlier);
        QCOMPARE(entriesOf(disk.folder), QStringList{QStringLiteral("Pactilo")});

        // The restore runs outside disk.run(), because it reads from the small disk and writes to
        // the ordinary one. The scans must be gone afterwards, since the earlier copy does not
        // hold them.
        dialogs.messages.clear();
        dialogs.folderAnswer = copy;
        dialogs.answers = {Dialogs::Answer::Yes};
        Module1::OneClickRestore();
        QVERIFY2(dialogs.messages.value(0).startsWith(LanguageModule::langRestoreComplete()),
                 qPrintable(dialogs.messages.join(QLatin1Char('|'))));
        QCOMPARE(dataFiles(dataFolder()), earlierData);
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Original")});
    }

    void restoreRefusesUnfitSources_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("refusal");  // error, invalid or refused
        // This folder holds a complete set made by makeBackupFolder, so the refusal comes from its
        // name alone.
        QTest::newRow("folder named Applications") << QStringLiteral("Applications") << "error";
        QTest::newRow("empty folder") << QStringLiteral("empty") << "error";
        QTest::newRow("database only in a sub-folder") << QStringLiteral("nested") << "error";
        QTest::newRow("sub-folder named contract.rsd") << QStringLiteral("folder named") << "error";
        QTest::newRow("symbolic link") << QStringLiteral("link") << "error";
        QTest::newRow("FIFO named contract.rsd") << QStringLiteral("fifo") << "error";
        // From here on a regular contract.rsd is present, and its content decides: not a database,
        // an empty file, a broken one, or one without the expected table or columns.
        QTest::newRow("text file") << QStringLiteral("text") << "invalid";
        QTest::newRow("empty file") << QStringLiteral("empty file") << "invalid";
        QTest::newRow("damaged database") << QStringLiteral("damaged") << "invalid";
        QTest::newRow("database without vertrag") << QStringLiteral("no vertrag") << "invalid";
        QTest::newRow("another program's vertrag") << QStringLiteral("foreign vertrag") << "invalid";
        // In the rows for folders inside and around the data folder a usable database is provided,
        // so the refusal is due to the place and not to the content.
        QTest::newRow("the data folder") << QStringLiteral("data folder") << "refused";
        QTest::newRow("folder inside the data folder") << QStringLiteral("inside") << "refused";
        QTest::newRow("folder holding the data folder") << QStringLiteral("holding") << "refused";
        QTest::newRow("what an interrupted restore put together")
            << QStringLiteral("staging") << "not complete";
    }
    void restoreRefusesUnfitSources() {
        QFETCH(QString, source);
        QFETCH(QString, refusal);
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;

        // The row "empty" has no branch below and uses this new folder as it is.
        QString chosen = testsupport::freshDir(QStringLiteral("restore from"));
        const QString file = chosen + QStringLiteral("/contract.rsd");
        if (source == QLatin1String("Applications")) {
            chosen =
                makeBackupFolder(QStringLiteral("somewhere/Applications"), QStringLiteral("New"));
        } else if (source == QLatin1String("nested")) {
            makeDatabase(chosen + QStringLiteral("/Pactilo/contract.rsd"), QStringLiteral("New"));
        } else if (source == QLatin1String("folder named")) {
            makeDatabase(file + QStringLiteral("/contract.rsd"), QStringLiteral("New"));
        } else if (source == QLatin1String("link")) {
            const QString real = makeBackupFolder(QStringLiteral("real"), QStringLiteral("New"));
            QVERIFY(QFile::link(real + QStringLiteral("/contract.rsd"), file));
        } else if (source == QLatin1String("fifo")) {
            // Opened for reading, it would wait for a writer that never comes.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (source == QLatin1String("text")) {
            writeFile(file, QByteArray("not a database at all\n").repeated(100));
        } else if (source == QLatin1String("empty file")) {
            writeFile(file, QByteArray());
        } else if (source == QLatin1String("damaged")) {
            // The first 100 bytes, SQLite's file header, stay intact, so the file still looks like
            // a database at its start. Everything behind the header is overwritten, so it cannot
            // be read as one.
            makeDatabase(file, QStringLiteral("New"));
            QByteArray bytes = fileBytes(file);
            for (qsizetype i = 100; i < bytes.size(); ++i)
                bytes[i] = char(0xA5);
            writeFile(file, bytes);
        } else if (source == QLatin1String("no vertrag")) {
            platform::Database other(file);
            QVERIFY(other.connect(true));
            QVERIFY(other.execute(QStringLiteral("CREATE TABLE preise (serial integer)")));
        } else if (source == QLatin1String("foreign vertrag")) {
            // The table has the right name but not the columns of a contract table, so a check of
            // the name alone would let it through.
            platform::Database other(file);
            QVERIFY(other.connect(true));
            QVERIFY(other.execute(QStringLiteral("CREATE TABLE vertrag (id integer, foo text)")));
        } else if (source == QLatin1String("data folder")) {
            chosen = dataFolder();
        } else if (source == QLatin1String("inside")) {
            chosen = dataFile(QStringLiteral("2"));
            makeDatabase(chosen + QStringLiteral("/contract.rsd"), QStringLiteral("New"));
        } else if (source == QLatin1String("holding")) {
            chosen = QFileInfo(dataFolder()).absolutePath();
            makeDatabase(chosen + QStringLiteral("/contract.rsd"), QStringLiteral("New"));
        } else if (source == QLatin1String("staging")) {
            // The folder where a restore puts its set together may hold a readable database and
            // still not be a whole backup. It therefore gets the message for incomplete copies.
            chosen = besideData(".restoring");
            makeDatabase(chosen + QStringLiteral("/contract.rsd"), QStringLiteral("New"));
        }
        const QByteArray before = fileBytes(dataFile(QStringLiteral("contract.rsd")));
        const auto connection = Module1::MyDB;

        dialogs.folderAnswer = chosen;
        Module1::OneClickRestore();

        // The file is named when contract.rsd was found but cannot be used; the other refusals
        // name the chosen folder.
        QString expected;
        if (refusal == QLatin1String("error"))
            expected = withXX(LanguageModule::langRestoreError(), chosen);
        else if (refusal == QLatin1String("invalid"))
            expected = withXX(LanguageModule::langRestoreInvalid(), file);
        else if (refusal == QLatin1String("not complete"))
            expected = withXX(LanguageModule::langRestoreNotComplete(), chosen);
        else
            expected = withXX(LanguageModule::langRestoreSourceRefused(), chosen);
        QCOMPARE(dialogs.messages, QStringList{expected});
        // The refusal comes before the user is asked, so no answer was queued for this restore.
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(window.infoLines.isEmpty());
        QVERIFY(window.calls.isEmpty());
        QVERIFY(Module1::MyDB == connection && connection->isOpen());
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Original")});
        QCOMPARE(fileBytes(dataFile(QStringLiteral("contract.rsd"))), before);
        QVERIFY(!QFileInfo::exists(dataFile(QStringLiteral("7"))));
        // Refused, not removed as a restore's leftover.
        if (source == QLatin1String("staging"))
            QVERIFY(Module1::FindDBFile(chosen));
        QVERIFY(Module1::DataLoaded);
    }

    // A backup that is not whole, or whose files are no longer those it recorded, is refused
    // before anything is asked or touched.
    void restoreRefusesABackupUnlikeItsRecord_data() {
        // Each value names one change made to a copy that the program itself wrote, so everything
        // else in the copy still agrees with the record.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("refusal");  // "not complete", or the first line of the list
        QTest::newRow("unfinished")
            << QStringLiteral("unfinished") << QStringLiteral("not complete");
        QTest::newRow("damaged record")
            << QStringLiteral("damaged record") << QStringLiteral("not complete");
        QTest::newRow("record without the database")
            << QStringLiteral("no database") << QStringLiteral("not complete");
        QTest::newRow("file missing")
            << QStringLiteral("missing") << QStringLiteral("missing 1/offer.pdf");
        QTest::newRow("file cut short")
            << QStringLiteral("short") << QStringLiteral("changed 2/scans/page 1.txt");
        QTest::newRow("database changed, same size")
            << QStringLiteral("database") << QStringLiteral("changed contract.rsd");
        QTest::newRow("preferences changed, same size")
            << QStringLiteral("preferences") << QStringLiteral("changed preferences.json");
        QTest::newRow("folder replaced by a link")
            << QStringLiteral("link") << QStringLiteral("missing 2");
    }
    void restoreRefusesABackupUnlikeItsRecord() {
        QFETCH(QString, damage);
        QFETCH(QString, refusal);
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        // Written before the backup so that the copy contains a preferences.json, which one of the
        // rows then changes.
        writeFile(Module1::PreferencesFilePath(), "{\"PortalPasswordKey\": \"abcdefgh\"}\n");
        const QString copy =
            programBackup(dialogs, QStringLiteral("damaged"), QStringLiteral("New"));
        const QString record = copy + QStringLiteral("/pactilo-backup.json");
        if (damage == QLatin1String("unfinished")) {
            // Works on the text of the record and depends on its layout: one blank after the
            // colon. With another layout nothing would be replaced and the copy would stay
            // complete.
            writeFile(record,
                      fileBytes(record).replace("\"complete\": true", "\"complete\": false"));
        } else if (damage == QLatin1String("damaged record")) {
            // A hundred bytes end in the middle of the JSON, so it no longer parses. A record that
            // is present but unreadable counts as an incomplete backup, not as a copy without a
            // record.
            writeFile(record, fileBytes(record).left(100));
        } else if (damage == QLatin1String("no database")) {
            // The record stays well formed and still says it is complete; just the entry for
            // contract.rsd is taken out.
            QJsonObject object = QJsonDocument::fromJson(fileBytes(record)).object();
            QJsonArray items;
            for (const QJsonValue &item : object.value(QStringLiteral("items")).toArray()) {
                if (item.toObject().value(QStringLiteral("path")) != QStringLiteral("contract.rsd"))
                    items << item;
            }
            object.insert(QStringLiteral("items"), items);
            writeFile(record, QJsonDocument(object).toJson());
        } else if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(copy + QStringLiteral("/1/offer.pdf")));
        } else if (damage == QLatin1String("short")) {
            // Two bytes where the record says four, so the size alone gives the change away.
            writeFile(copy + QStringLiteral("/2/scans/page 1.txt"), "pa");
        } else if (damage == QLatin1String("database") || damage == QLatin1String("preferences")) {
            const QString file =
                copy + (damage == QLatin1String("database") ? QStringLiteral("/contract.rsd")
                                                            : QStringLiteral("/preferences.json"));
            // One flipped bit keeps the size, so it takes the digest to notice the change. In the
            // preferences the last byte is the line end and the one before it the closing brace,
            // 0x7D, which becomes 0x5D, a square bracket.
            QByteArray bytes = fileBytes(file);
            // A byte the database does not read: the end of its last page.
            bytes[bytes.size() - 2] = char(bytes[bytes.size() - 2] ^ 0x20);
            writeFile(file, bytes);
        } else if (damage == QLatin1String("link")) {
            // The folder moves out of the copy and a link takes its place. All its files can still
            // be reached through the link, yet the restore must report folder 2 as missing.
            QVERIFY(QDir(copy + QStringLiteral("/2"))
                        .rename(copy + QStringLiteral("/2"), copy + QStringLiteral("/../two")));
            QVERIFY(QFile::link(copy + QStringLiteral("/../two"), copy + QStringLiteral("/2")));
        }
        const QStringList before = folderContents(dataFolder());
        const auto connection = Module1::MyDB;

        dialogs.folderAnswer = copy;
        // The answer is queued although no question is expected. If the check came too late, the
        // restore would go ahead and the comparisons below would fail.
        dialogs.answers = {Dialogs::Answer::Yes};
        Module1::OneClickRestore();

        QCOMPARE(dialogs.messages.size(), 1);
        if (refusal == QLatin1String("not complete")) {
            QCOMPARE(dialogs.messages.first(),
                     withXX(LanguageModule::langRestoreNotComplete(), copy));
        } else {
            // The first word of the refusal picks the message and the rest is the path. Cutting at
            // the first blank only leaves "2/scans/page 1.txt" whole.
            const QString path = copy + QLatin1Char('/') + refusal.section(QLatin1Char(' '), 1);
            const QString line = withXX(refusal.startsWith(QLatin1String("missing"))
                                            ? LanguageModule::langBackupFileMissing()
                                            : LanguageModule::langBackupFileChanged(),
                                        path);
            // Compares the heading and the first finding. More lines may follow, as when a missing
            // folder takes its files with it.
            QCOMPARE(dialogs.messages.first().split(QLatin1Char('\n')).mid(0, 2),
                     (QStringList{withXX(LanguageModule::langRestoreNotMatching(), copy), line}));
        }
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(window.calls.isEmpty());
        QVERIFY(Module1::MyDB == connection && connection->isOpen());
        QCOMPARE(folderContents(dataFolder()), before);
        QVERIFY(!QFileInfo::exists(besideData(".restoring")));
        QVERIFY(Module1::DataLoaded);
    }

    void failedRestoreLeavesTheDataAsItWas_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("file changed since the backup, same size") << QStringLiteral("changed");
        QTest::newRow("unreadable file in the backup") << QStringLiteral("unreadable");
        QTest::newRow("no room beside the data folder") << QStringLiteral("read-only");
    }
    void failedRestoreLeavesTheDataAsItWas() {
        QFETCH(QString, failure);
        // The case of changed content needs no permissions and also runs as root.
        if (failure != QLatin1String("changed") && isRoot())
            QSKIP("permissions do not bind root");
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        const QString source =
            programBackup(dialogs, QStringLiteral("backup"), QStringLiteral("New"));
        const QString file = source + QStringLiteral("/7/contract.txt");
        const QString parent = QFileInfo(dataFolder()).absolutePath();
        // Both spellings have 19 characters. An attachment that keeps its size is not refused
        // beforehand like the cases in restoreRefusesABackupUnlikeItsRecord; the restore starts
        // and then fails, as its different heading shows. Without write permission on the parent,
        // in the last case, the new set cannot be put together beside the data folder.
        if (failure == QLatin1String("changed"))
            writeFile(file, "RESTORED ATTACHMENT");
        else if (failure == QLatin1String("unreadable"))
            QFile::setPermissions(file, {});
        else
            QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner);
        // The parent must be writable again before the next test, because makeDataFolder removes
        // and creates folders in it.
        const auto back = qScopeGuard([&] {
            QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        });
        // This file is in the data folder but not in the backup. It must survive, as a failed
        // restore may not remove anything.
        writeFile(dataFile(QStringLiteral("3/new.txt")), "added after the backup");
        const QStringList before = folderContents(dataFolder());

        dialogs.folderAnswer = source;
        dialogs.answers = {Dialogs::Answer::Yes};
        Module1::OneClickRestore();

        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().startsWith(LanguageModule::langRestoreFailed() +
                                                     QLatin1Char('\n')),
                 qPrintable(dialogs.messages.first()));
        if (failure == QLatin1String("changed"))
            QCOMPARE(dialogs.messages.first().section(QLatin1Char('\n'), 1),
                     withXX(LanguageModule::langBackupFileChanged(), file));
        QVERIFY(!window.lastInfoLine().startsWith(LanguageModule::langRestoreComplete()));
        QCOMPARE(folderContents(dataFolder()), before);
        // Asks for an open connection but not for the same one, unlike the refusals, since this
        // restore had already begun.
        QVERIFY(Module1::MyDB && Module1::MyDB->isOpen());
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Original")});
        QVERIFY(!QFileInfo::exists(besideData(".restoring")));
        QVERIFY(!QFileInfo::exists(keptFolder()));
        // Unlike a refusal, the failure comes after work has started, so the wait cursor was
        // shown. It must be taken back on this path too.
        QCOMPARE(window.calls.first(), QStringLiteral("WaitCursor"));
        QVERIFY(window.calls.contains(QStringLiteral("ArrowCursor")));
    }

    // A data folder on a disk that cannot take the backup: every file that did not fit is
    // counted, and nothing of the user's is touched.
    void restoreOntoAFullDiskLeavesTheDataAsItWas() {
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        const QString source =
            makeBackupFolder(QStringLiteral("big backup"), QStringLiteral("New"));
        // The source lies on the ordinary disk and has no record, so it is accepted, and the
        // failures arise while copying to the small disk.
        addScans(source, 200);
        const SmallDisk disk(QStringLiteral("small data"));
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // Declared after the disk and therefore destroyed before it: the connection to the
        // database on the small disk is released first, and then the disk is unmounted.
        const auto back = qScopeGuard([&] {
            Module1::MyDB.reset();
            qputenv("XDG_DATA_HOME", dataHome);
        });
        // Moves the data folder onto the small disk. makeDataFolder must come after this line, or
        // it would rebuild the usual folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(disk.folder));
        makeDataFolder(QStringLiteral("Original"));
        const QStringList before = folderContents(dataFolder());

        dialogs.folderAnswer = source;
        dialogs.answers = {Dialogs::Answer::Yes};
        disk.run([] { Module1::OneClickRestore(); });

        QCOMPARE(dialogs.messages.size(), 1);
        const QString message = dialogs.messages.first();
        // A result of -1 for a malformed message fails this check as well, so layout and number
        // are tested together.
        QVERIFY2(countedFailures(message, LanguageModule::langRestoreFailed(),
                                 LanguageModule::langItemsNotCopiedInAll()) > 10,
                 qPrintable(message));
        // The lines name the files of the backup that could not be copied, not the places they
        // were meant for.
        for (const QString &line : message.split(QLatin1Char('\n')).mid(1, 10))
            QVERIFY2(line.startsWith(QStringLiteral("«") + source + QLatin1Char('/')) &&
                         line.endsWith(disk.reason()),
                     qPrintable(line));
        QCOMPARE(folderContents(dataFolder()), before);
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Original")});
        QVERIFY(!QFileInfo::exists(besideData(".restoring")));
        QVERIFY(!QFileInfo::exists(keptFolder()));
    }

    // The restore puts the backup's set in place whole: what came later goes, also files the
    // backup lacks, and the set it replaced is kept beside the data folder with its key.
    void restoreBringsBackABackupCopy_data() {
        // Both rows expect the same result, whether the sets change places in one step or by way
        // of separate renames.
        QTest::addColumn<bool>("exchange");
        QTest::newRow("swapping the two sets in one step") << true;
        QTest::newRow("file system that cannot swap names") << false;
    }
    void restoreBringsBackABackupCopy() {
        QFETCH(bool, exchange);
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        // The second hook value is set in the row without exchange and makes the restore act as on
        // a file system that cannot swap two names.
        Module1::setBackupTestHooks({{}, !exchange});
        // Hooks, preferences file and key in use are shared by the whole program and would
        // otherwise reach into later tests.
        const auto noHooks = qScopeGuard([] {
            Module1::setBackupTestHooks({});
            QFile::remove(Module1::PreferencesFilePath());
            Module1::setPortalPasswordKey(QString::fromLatin1(Config::PortalPasswordKeyDefault));
        });
        // The key has to be in the file and read in before the backup, so that the copy carries
        // "Vorher 1" as its own key.
        writeFile(Module1::PreferencesFilePath(), "{\"PortalPasswordKey\": \"Vorher 1\"}\n");
        Module1::readPrefs();
        const QString chosen = testsupport::freshDir(QStringLiteral("kept safe"));
        dialogs.folderAnswer = chosen;
        Module1::OneClickBackup();
        const QString copy = chosen + QStringLiteral("/Pactilo");
        QVERIFY2(QFileInfo::exists(copy + QStringLiteral("/contract.rsd")),
                 qPrintable(dialogs.messages.join(QLatin1Char('|'))));
        const QStringList backedUp = dataFiles(dataFolder());

        // What happens after the backup: the restore brings back the copy's state.
        QVERIFY(
            Module1::db().execute(QStringLiteral("UPDATE vertrag SET vbezeichnung = 'Changed'")));
        // One change of each kind since the backup: a file removed, one overwritten, a new folder,
        // and a new file in an existing folder. A restore that merely copied over the old set
        // would leave the last two behind.
        QVERIFY(QFile::remove(dataFile(QStringLiteral("1/offer.pdf"))));
        writeFile(dataFile(QStringLiteral("CustomLogo.png")), "another logo");
        writeFile(dataFile(QStringLiteral("3/new.txt")), "added later");
        writeFile(dataFile(QStringLiteral("2/scans/page 2.txt")), "added later");
        // From now on the key in use differs from the one in the copy. The replaced set must be
        // kept with this newer key, while the restored one goes back to the older.
        QVERIFY(Module1::SavePortalPasswordKey(QStringLiteral("Nachher 2")));
        // The state just before the restore, which the kept folder has to match afterwards.
        const QStringList replaced = dataFiles(dataFolder());
        const auto oldConnection = Module1::MyDB;
        dialogs.messages.clear();
        window.infoLines.clear();
        // The backup left its own entries behind; the list is emptied because the restore's calls
        // are compared below in full and in order.
        window.calls.clear();

        dialogs.folderAnswer = copy;
        dialogs.answers = {Dialogs::Answer::Yes};
        Module1::OneClickRestore();

        const QString done = LanguageModule::langRestoreComplete() + dataFolder();
        const QString kept = keptFolder();
        // The dialog has a second line telling where the replaced set is kept; the info line of
        // the window shows the first line alone.
        QCOMPARE(dialogs.messages, QStringList{done + QLatin1Char('\n') +
                                               withXX(LanguageModule::langRestoreKeptOld(), kept)});
        QCOMPARE(window.lastInfoLine(), done);
        // The cursor is given back before the window is cleared and filled again, so the reload
        // comes after the restore's own work has ended.
        QCOMPARE(window.calls,
                 (QStringList{QStringLiteral("WaitCursor"), QStringLiteral("ArrowCursor"),
                              QStringLiteral("ClearAllFields"), QStringLiteral("InitAll")}));
        // The database file has been replaced, so a new connection is required; the old one would
        // still refer to the file of the replaced set.
        QVERIFY(Module1::MyDB && Module1::MyDB != oldConnection && Module1::MyDB->isOpen());
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Original")});
        QCOMPARE(contractNames(dataFile(QStringLiteral("contract.rsd"))),
                 QStringList{QStringLiteral("Original")});
        QVERIFY(!Module1::DataLoaded);
        // Equality of the whole listing shows both directions: the removed file is back and the
        // added ones are gone.
        QCOMPARE(dataFiles(dataFolder()), backedUp);
        QVERIFY(!QFileInfo::exists(dataFile(QStringLiteral("3"))));

        // Kept: the replaced set as it was, with the key its passwords need.
        QCOMPARE(contractNames(kept + QStringLiteral("/contract.rsd")),
                 QStringList{QStringLiteral("Changed")});
        // preferences.json is left out because the restore adds it to the kept set; it was not in
        // the data folder before. The database is compared by its contract name just above.
        QCOMPARE(folderContents(kept, {LockName, QStringLiteral("contract.rsd"),
                                       QStringLiteral("preferences.json")}),
                 replaced);
        QCOMPARE(Module1::PortalPasswordKeyIn(kept + QStringLiteral("/preferences.json")),
                 QStringLiteral("Nachher 2"));
        QCOMPARE(Module1::PortalPasswordKey(), QStringLiteral("Vorher 1"));
        QVERIFY(!QFileInfo::exists(kept + QLatin1Char('/') + LockName));
        QVERIFY(!QFileInfo::exists(besideData(".restoring")));
        QVERIFY(!QFileInfo::exists(besideData(".before-restore.old")));
    }

    // Nothing is touched until the user agreed to replace everything with the chosen backup.
    void restoreAsksBeforeItCopies_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QDate>("date");  // the backup's date the question names; none: invalid
        // An invalid date stands for the question without a date. Neither the path nor the copy
        // offers one here.
        QTest::newRow("backup copy, no") << QStringLiteral("kept/Pactilo") << false << QDate();
        QTest::newRow("backup copy, yes") << QStringLiteral("kept/Pactilo") << true << QDate();
        QTest::newRow("ISO date in the name")
            << QStringLiteral("Pactilo 2024-05-01") << true << QDate(2024, 5, 1);
        QTest::newRow("dotted date in the name")
            << QStringLiteral("Sicherung 31.12.2023") << false << QDate(2023, 12, 31);
        // The digits have the form of a date, but there is no month 13, so the question must be
        // the one without a date.
        QTest::newRow("digits that are no date")
            << QStringLiteral("backup 2024-13-45") << false << QDate();
        // A copy the program made names its date in its record; its folder's name holds none.
        QTest::newRow("record's date, no")
            << QStringLiteral("recorded") << false << QDate(2023, 3, 4);
        QTest::newRow("record's date, yes")
            << QStringLiteral("recorded") << true << QDate(2023, 3, 4);
    }
    void restoreAsksBeforeItCopies() {
        QFETCH(QString, folder);
        QFETCH(bool, agreed);
        QFETCH(QDate, date);
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        QString source;
        if (folder == QLatin1String("recorded")) {
            // The clock is fixed while the backup is made, so the date in its record is known.
            // Half a minute before midnight, a time shifted forward on its way through the record
            // would come out as 5 March.
            Clock::setNow([] { return QDateTime(QDate(2023, 3, 4), QTime(23, 59, 30)); });
            source = programBackup(dialogs, QStringLiteral("kept"), QStringLiteral("New"));
            Clock::setNow({});
            // The backup inside programBackup wrote an info line, while the rows answered with no
            // expect none at all.
            window.infoLines.clear();
        } else {
            source = makeBackupFolder(folder, QStringLiteral("New"));
        }
        const QByteArray before = fileBytes(dataFile(QStringLiteral("contract.rsd")));
        const auto connection = Module1::MyDB;

        dialogs.folderAnswer = source;
        dialogs.answers = {agreed ? Dialogs::Answer::Yes : Dialogs::Answer::No};
        Module1::OneClickRestore();

        // The expected question is chosen by the date: "Sicherung 31.12.2023" gives the dated text
        // with the short form of that day, "backup 2024-13-45" the text without one.
        const QString question = date.isValid()
                                     ? withXX(LanguageModule::langRestoreAskDated(), source)
                                           .replace(QStringLiteral("##"), Texts::shortDate(date))
                                     : withXX(LanguageModule::langRestoreAsk(), source);
        QCOMPARE(dialogs.questions, QStringList{question});
        // The default is No, so confirming the dialog without choosing does not replace the data.
        QCOMPARE(dialogs.askedQuestions.first().defaultAnswer, Dialogs::Answer::No);
        QCOMPARE(dialogs.askedQuestions.first().icon, Dialogs::Question::Icon::Warning);
        // After a yes it is enough that the contract has changed. The checks below belong to a no,
        // which must leave everything as it was.
        if (agreed) {
            QCOMPARE(contractNames(), QStringList{QStringLiteral("New")});
            return;
        }
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(window.infoLines.isEmpty());
        QVERIFY(window.calls.isEmpty());
        QVERIFY(Module1::MyDB == connection && connection->isOpen());
        QCOMPARE(fileBytes(dataFile(QStringLiteral("contract.rsd"))), before);
        QVERIFY(!QFileInfo::exists(dataFile(QStringLiteral("7"))));
        QVERIFY(!QFileInfo::exists(keptFolder()));
        QVERIFY(!QFileInfo::exists(besideData(".restoring")));
        QVERIFY(Module1::DataLoaded);
    }

    // One copy of the data a restore replaced, taken by no backup and replaced by no backup's
    // item: only the next restore replaces it. Restoring it brings that data back.
    void replacedDataIsKeptUntilTheNextRestore() {
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        const QString kept = keptFolder();
        const QString first = makeBackupFolder(QStringLiteral("first"), QStringLiteral("First"));
        // An earlier version kept the replaced database in the data folder.
        writeFile(dataFile(QStringLiteral("contract.rsd.before-restore")),
                  "kept by an earlier version");
        // The same name occurs inside the backup as well. It must not reach the data folder from
        // there either.
        writeFile(first + QStringLiteral("/contract.rsd.before-restore"), "from another machine");
        const QString second = makeBackupFolder(QStringLiteral("second"), QStringLiteral("Second"));

        // Three restores in a row. The first replaces "Original", the second replaces "First", and
        // the third restores the kept folder itself, which then holds "First". So the source of
        // the last round is the very folder that has to take in the replaced "Second", and it must
        // be read before it is overwritten.
        for (const auto &[source, replaced] : {std::pair{first, QStringLiteral("Original")},
                                               std::pair{second, QStringLiteral("First")},
                                               std::pair{kept, QStringLiteral("Second")}}) {
            dialogs.messages.clear();
            dialogs.folderAnswer = source;
            dialogs.answers = {Dialogs::Answer::Yes};
            Module1::OneClickRestore();
            QCOMPARE(dialogs.messages,
                     QStringList{LanguageModule::langRestoreComplete() + dataFolder() +
                                 QLatin1Char('\n') +
                                 withXX(LanguageModule::langRestoreKeptOld(), kept)});
            QCOMPARE(contractNames(kept + QStringLiteral("/contract.rsd")), QStringList{replaced});
        }
        // The contract put back by the last round is the one the second round had replaced.
        QCOMPARE(contractNames(), QStringList{QStringLiteral("First")});
        // The pattern would also match contract.rsd.before-restore, which was placed in the data
        // folder at the start and must have gone with the set it belonged to.
        QCOMPARE(QDir(dataFolder()).entryList({QStringLiteral("contract.rsd*")}, QDir::Files),
                 QStringList{QStringLiteral("contract.rsd")});
        QVERIFY(!QFileInfo::exists(besideData(".before-restore.old")));

        // A backup made after all this holds the data in use and no kept database.
        const QString chosen = testsupport::freshDir(QStringLiteral("after restores"));
        dialogs.folderAnswer = chosen;
        Module1::OneClickBackup();
        QVERIFY(QFileInfo::exists(chosen + QStringLiteral("/Pactilo/contract.rsd")));
        QVERIFY(
            !QFileInfo::exists(chosen + QStringLiteral("/Pactilo/contract.rsd.before-restore")));
    }

    // A backup restored in a fresh home brings its portal password key along, and nothing else
    // of its preferences.
    void portalPasswordKeyTravelsWithTheBackup_data() {
        QTest::addColumn<QString>("backupPreferences");  // "" as the backup wrote them
        QTest::addColumn<bool>("keyTaken");
        // This is the only row in which the key is taken. The others offer no usable key, and the
        // restore must then succeed with the key of the fresh home unchanged.
        QTest::newRow("as backed up") << QString() << true;
        QTest::newRow("older backup without preferences") << QStringLiteral("none") << false;
        QTest::newRow("preferences without the key") << QStringLiteral("no key") << false;
        QTest::newRow("damaged preferences") << QStringLiteral("damaged") << false;
        QTest::newRow("preferences as a link") << QStringLiteral("link") << false;
        QTest::newRow("preferences longer than preferences are") << QStringLiteral("long") << false;
    }
    void portalPasswordKeyTravelsWithTheBackup() {
        QFETCH(QString, backupPreferences);
        QFETCH(bool, keyTaken);
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        const QString key = QStringLiteral("Mein Schlüssel 7");
        const QString defaultKey = QString::fromLatin1(Config::PortalPasswordKeyDefault);
        const QString prefs = Module1::PreferencesFilePath();
        // The file holds a second setting besides the key. It serves to show at the end that
        // nothing but the key travels.
        writeFile(prefs, QJsonDocument(QJsonObject{{QStringLiteral("PortalPasswordKey"), key},
                                                   {QStringLiteral("PageTitel"),
                                                    QStringLiteral("Meine Verträge")}})
                             .toJson());
        Module1::readPrefs();
        const QByteArray prefsBytes = fileBytes(prefs);
        QCOMPARE(Module1::PortalPasswordKey(), key);
        // The password is enciphered under this key, so reading it correctly after the restore
        // proves that the right key arrived along with the data.
        QVERIFY(
            Module1::db().execute(QStringLiteral("UPDATE vertrag SET kennwort = ?"),
                                  {platform::Blowfish::encrypt(key, QStringLiteral("s3cret"))}));

        const QString chosen = testsupport::freshDir(QStringLiteral("travels"));
        dialogs.folderAnswer = chosen;
        Module1::OneClickBackup();
        const QString copy = chosen + QStringLiteral("/Pactilo");
        const QString copiedPrefs = copy + QStringLiteral("/preferences.json");
        // The preferences are copied byte for byte.
        QCOMPARE(fileBytes(copiedPrefs), prefsBytes);
        // Only the owner may read and write the copy, since the file contains the key. Qt reports
        // the owner's rights a second time as those of the current user, hence four flags for two
        // rights.
        QCOMPARE(QFileInfo(copiedPrefs).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
        // Copies of earlier versions have no record; this one would not match its own.
        if (!backupPreferences.isEmpty())
            QVERIFY(QFile::remove(copy + QStringLiteral("/pactilo-backup.json")));
        if (backupPreferences == QLatin1String("none")) {
            QVERIFY(QFile::remove(copiedPrefs));
        } else if (backupPreferences == QLatin1String("no key")) {
            writeFile(copiedPrefs, "{\"PlayVolume\": 5}\n");
        } else if (backupPreferences == QLatin1String("damaged")) {
            // The text breaks off inside the string, so it is no valid JSON and gives no key.
            writeFile(copiedPrefs, "{\"PortalPasswordKey\": \"Mein");
        } else if (backupPreferences == QLatin1String("long")) {
            // Blanks after the object still read as its text: never read this far.
            writeFile(copiedPrefs, fileBytes(copiedPrefs) + QByteArray(8 * 1024 * 1024, ' '));
        } else if (backupPreferences == QLatin1String("link")) {
            // The link leads to the intact preferences with the right key. They must be ignored
            // all the same, because a link is not followed.
            QVERIFY(QFile::rename(copiedPrefs, chosen + QStringLiteral("/elsewhere.json")));
            QVERIFY(QFile::link(chosen + QStringLiteral("/elsewhere.json"), copiedPrefs));
        }

        // A fresh home: its own settings, the default key and a new database.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        // prefs was worked out before the environment changed, so this removes the file of the
        // usual home and not that of the fresh one.
        const auto back = qScopeGuard([&] {
            QFile::remove(prefs);
            qputenv("XDG_DATA_HOME", dataHome);
            qputenv("XDG_CONFIG_HOME", configHome);
            Module1::setPortalPasswordKey(defaultKey);
        });
        const QString home = testsupport::freshDir(QStringLiteral("fresh home"));
        // Both variables are needed: one moves the data folder, the other the preferences file.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/share")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
        Module1::setPortalPasswordKey(defaultKey);
        const QString freshPrefs = Module1::PreferencesFilePath();
        // If the variables had no effect, the writes below would hit the usual preferences and the
        // test would prove nothing.
        QVERIFY(freshPrefs != prefs);
        const QString freshKey = QStringLiteral("Frisch 1");
        writeFile(freshPrefs,
                  "{\"PlayVolume\": 20, \"ContactsFolder\": \"/srv/cards\", "
                  "\"PortalPasswordKey\": \"Frisch 1\"}\n");
        Module1::readPrefs();
        // Built after the switch, so the data folder lies in the fresh home, with its own database
        // and contract.
        makeDataFolder(QStringLiteral("Fresh"));
        dialogs.messages.clear();

        dialogs.folderAnswer = copy;
        dialogs.answers = {Dialogs::Answer::Yes};
        Module1::OneClickRestore();

        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().startsWith(LanguageModule::langRestoreComplete()),
                 qPrintable(dialogs.messages.first()));
        QCOMPARE(contractNames(), QStringList{QStringLiteral("Original")});
        // The key in use is checked here and the one in the file a few lines below; both must have
        // changed, or neither.
        QCOMPARE(Module1::PortalPasswordKey(), keyTaken ? key : freshKey);
        // Under the wrong key the stored password does not decipher, and the contract shows an
        // empty one.
        QCOMPARE(Contract::Load(1)->kennwort, keyTaken ? QStringLiteral("s3cret") : QString());
        const QJsonObject now = QJsonDocument::fromJson(fileBytes(freshPrefs)).object();
        QCOMPARE(now.value(QStringLiteral("PortalPasswordKey")),
                 QJsonValue(keyTaken ? key : freshKey));
        // The replaced data keeps the key its passwords were enciphered under.
        QCOMPARE(Module1::PortalPasswordKeyIn(keptFolder() + QStringLiteral("/preferences.json")),
                 freshKey);
        // The fresh home keeps its volume of 20, even in the row whose backup says 5.
        QCOMPARE(now.value(QStringLiteral("PlayVolume")), QJsonValue(20));
        QCOMPARE(now.value(QStringLiteral("ContactsFolder")),
                 QJsonValue(QStringLiteral("/srv/cards")));
        QVERIFY(!now.contains(QStringLiteral("PageTitel")));
        // The backup's preferences serve as the source of the key; they are not put into the data
        // folder with the other files.
        QVERIFY(!QFileInfo::exists(dataFile(QStringLiteral("preferences.json"))));
        // Unreadable preferences in a backup must not make the program treat its own preferences
        // file as damaged.
        QVERIFY(!QFileInfo::exists(freshPrefs + QStringLiteral(".damaged")));
    }

    // The running program's lock stays its own: no copy takes it, no restore replaces it.
    void backupAndRestoreLeaveTheLockAlone() {
        // Takes the same lock the running program holds. The object lives until the end of the
        // test, so backup and restore both work with the folder locked.
        platform::SingleInstance running(QStringLiteral("org.x"), dataFolder());
        QCOMPARE(running.lockDataFolder(), platform::SingleInstance::LockResult::Locked);
        const QString lock = dataFile(platform::SingleInstance::lockFileName());
        const QByteArray ours = fileBytes(lock);
        // The first line of the lock file is the process id, which shows that the bytes kept for
        // comparison are from this process.
        QCOMPARE(ours.split('\n').value(0), QByteArray::number(QCoreApplication::applicationPid()));
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        const QString chosen = testsupport::freshDir(QStringLiteral("with lock"));
        dialogs.folderAnswer = chosen;
        Module1::OneClickBackup();
        const QString copy = chosen + QStringLiteral("/Pactilo");
        QVERIFY(QFileInfo::exists(copy + QStringLiteral("/contract.rsd")));
        QVERIFY(
            !QFileInfo::exists(copy + QLatin1Char('/') + platform::SingleInstance::lockFileName()));

        // A copy made by hand while another program ran holds that program's lock.
        writeFile(copy + QLatin1Char('/') + platform::SingleInstance::lockFileName(),
                  "4242\npactilo\nelsewhere\n");
        // The added lock file is not in the copy's record, yet the restore still completes: an
        // extra lock does not make the copy unlike its record.
        dialogs.folderAnswer = copy;
        dialogs.answers = {Dialogs::Answer::Yes};
        dialogs.messages.clear();
        Module1::OneClickRestore();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().startsWith(LanguageModule::langRestoreComplete() +
                                                    dataFolder() + QLatin1Char('\n')));
        QCOMPARE(fileBytes(lock), ours);
        // The data folder stays locked by this program, and the kept data holds no lock.
        QVERIFY(!QFileInfo::exists(keptFolder() + QLatin1Char('/') + LockName));
        // The data folder was exchanged as a whole, so equal bytes in the lock file are not
        // enough. A second attempt to lock must still find the folder taken.
        platform::SingleInstance second(QStringLiteral("org.x"), dataFolder());
        QCOMPARE(second.lockDataFolder(), platform::SingleInstance::LockResult::HeldByOther);
    }

    // What the start does with a restore's folder beside the data folder that no journal in the
    // data folder claims.
    void startClearsOnlyWhatARestoreLeftUnfinished_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("told");
        // An empty folder is removed without a word, since nothing had been copied. A folder whose
        // journal says it was not ready is removed and reported. A set without a journal is left
        // where it is, because it may be the user's replaced data.
        QTest::newRow("made, journal not yet written") << QStringLiteral("empty") << true << false;
        QTest::newRow("put together in part") << QStringLiteral("journal") << true << true;
        QTest::newRow("replaced set that could not take the kept name")
            << QStringLiteral("replaced") << false << false;
    }
    void startClearsOnlyWhatARestoreLeftUnfinished() {
        QFETCH(QString, left);
        QFETCH(bool, removed);
        QFETCH(bool, told);
        testsupport::DialogCatcher dialogs;
        const QString staging = besideData(".restoring");
        // All rows start with the folder itself; the first one adds nothing to it.
        QVERIFY(QDir().mkpath(staging));
        if (left == QLatin1String("journal")) {
            // The message has to name the source written here, so it is read from the journal and
            // not from the remembered backup folder.
            writeFile(staging + QStringLiteral("/restore-journal.json"),
                      "{\"source\": \"/media/stick/Pactilo\", \"ready\": false}");
            makeDatabase(staging + QStringLiteral("/contract.rsd"), QStringLiteral("New"));
        } else if (left == QLatin1String("replaced")) {
            makeDatabase(staging + QStringLiteral("/contract.rsd"), QStringLiteral("Replaced"));
        }
        const QStringList before = folderContents(dataFolder());

        Module1::FinishInterruptedRestore();

        QCOMPARE(QFileInfo::exists(staging), !removed);
        // At most one message is expected, and none in the two rows without a journal.
        QCOMPARE(dialogs.messages,
                 told ? QStringList{withXX(LanguageModule::langRestoreInterrupted(),
                                           QStringLiteral("/media/stick/Pactilo"))}
                      : QStringList());
        QCOMPARE(folderContents(dataFolder()), before);
    }

    // Links and special files of a copy are left out, and said so; a FIFO is never opened.
    void restoreLeavesOutLinksAndSpecialFiles() {
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;
        // This folder has no record, so nothing can be missing from it, and the restore goes ahead
        // without the items it leaves out.
        const QString source = makeBackupFolder(QStringLiteral("with link"), QStringLiteral("New"));
        const QString outside = testsupport::freshDir(QStringLiteral("outside"));
        // The target of the link exists. If the link itself were copied, QFileInfo::exists(),
        // which follows links, would find "8" in the data folder below.
        QVERIFY(QFile::link(outside, source + QStringLiteral("/8")));
        const QString pipe = source + QStringLiteral("/7/a pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        dialogs.folderAnswer = source;
        dialogs.answers = {Dialogs::Answer::Yes};
        Module1::OneClickRestore();

        // The database is in place, but the restore does not claim to be complete.
        QCOMPARE(contractNames(), QStringList{QStringLiteral("New")});
        QCOMPARE(fileBytes(dataFile(QStringLiteral("7/contract.txt"))),
                 QByteArray("restored attachment"));
        QVERIFY(!QFileInfo::exists(dataFile(QStringLiteral("8"))));
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().startsWith(LanguageModule::langRestoreIncomplete()));
        QVERIFY(dialogs.messages.first().contains(
            withXX(LanguageModule::langItemIsLink(), source + QStringLiteral("/8"))));
        // The reason given for the pipe is ENOTSUP, the answer for a kind of file that is not
        // copied, and not an error from trying to read it.
        QVERIFY(
            dialogs.messages.first().contains(withXX(LanguageModule::langItemNotCopied(), pipe) +
                                              QString::fromLocal8Bit(std::strerror(ENOTSUP))));
        QVERIFY(!QFileInfo::exists(dataFile(QStringLiteral("7/a pipe"))));
        // The old data was replaced even though some items were left out, so the message still
        // ends by saying where it is kept.
        QVERIFY(dialogs.messages.first().endsWith(
            withXX(LanguageModule::langRestoreKeptOld(), keptFolder())));
        QVERIFY(!window.lastInfoLine().startsWith(LanguageModule::langRestoreComplete()));
        // The window is loaded anew after an incomplete restore too, because the database
        // underneath it has changed.
        QVERIFY(window.calls.contains(QStringLiteral("InitAll")));
    }

    void reconnectReportsWhatIsWrong_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::addColumn<QString>("message");
        // An empty content means the file is removed and not written again, so the message names
        // the folder that was searched.
        QTest::newRow("no database file")
            << QByteArray() << QStringLiteral("Database not exists: ") + dataFolder();
        QTest::newRow("not a database") << QByteArray("plain text, no database\n").repeated(50)
                                        << QStringLiteral("DB Error: file is not a database");
    }
    void reconnectReportsWhatIsWrong() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        testsupport::DialogCatcher dialogs;
        // The connection made by init() is dropped before its file is removed, so
        // ReConnectDatabase starts with none.
        Module1::MyDB.reset();
        QVERIFY(QFile::remove(dataFile(QStringLiteral("contract.rsd"))));
        if (!content.isEmpty())
            writeFile(dataFile(QStringLiteral("contract.rsd")), content);

        QVERIFY(!Module1::ReConnectDatabase());
        QCOMPARE(dialogs.messages, QStringList{message});
        // After a failure the global pointer still holds an object, but a closed one, so code that
        // goes through MyDB has to ask isOpen() and not just test the pointer.
        QVERIFY(Module1::MyDB && !Module1::MyDB->isOpen());
    }

    void findDBFileCountsOnlyADirectRegularFile_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("found");
        // The file contains a single letter and still counts as found: name and kind decide here,
        // while the content is judged later by the restore.
        QTest::newRow("file in the folder") << QStringLiteral("direct") << true;
        QTest::newRow("file in a sub-folder") << QStringLiteral("nested") << false;
        QTest::newRow("sub-folder of that name") << QStringLiteral("folder") << false;
        QTest::newRow("link of that name") << QStringLiteral("link") << false;
        QTest::newRow("other names only") << QStringLiteral("other") << false;
        QTest::newRow("empty folder") << QString() << false;
    }
    void findDBFileCountsOnlyADirectRegularFile() {
        QFETCH(QString, layout);
        QFETCH(bool, found);
        // The last row has an empty layout, which matches none of the conditions below and leaves
        // this folder empty.
        const QString folder = testsupport::freshDir(QStringLiteral("find"));
        const QString file = folder + QStringLiteral("/contract.rsd");
        if (layout == QLatin1String("direct"))
            writeFile(file, "x");
        if (layout == QLatin1String("nested"))
            writeFile(folder + QStringLiteral("/sub/contract.rsd"), "x");
        if (layout == QLatin1String("folder"))
            QDir().mkpath(file);
        if (layout == QLatin1String("link")) {
            // The link points to a regular file in the same folder, so the refusal is due to the
            // link itself and not to a missing target.
            writeFile(folder + QStringLiteral("/elsewhere.rsd"), "x");
            QVERIFY(QFile::link(folder + QStringLiteral("/elsewhere.rsd"), file));
        }
        // The name begins like the one that is sought, so a comparison of the beginning alone
        // would accept it.
        if (layout == QLatin1String("other"))
            writeFile(folder + QStringLiteral("/contract.rsd.bak"), "x");
        QCOMPARE(Module1::FindDBFile(folder), found);
    }
};

PACTILO_TEST_CLASS(BackupTest)
#include "BackupTest.moc"
