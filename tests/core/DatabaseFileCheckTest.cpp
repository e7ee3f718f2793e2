/*
 * Checks how startup treats the database file it finds and how DisplayDatabaseError words a
 * failure. The tests share the global connection Module1::MyDB and the file at
 * Module1::DatabaseFilePath(); init drops both before and after each test. Most tests prepare a
 * file or an error code, create a DialogCatcher, trigger the message and compare its full text.
 * The catcher has to exist before the call that may show a dialog.
 */
#include <sqlite3.h>
#include <QCryptographicHash>
#include <QtTest/QtTest>

#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "support/TestSupport.h"

namespace {

// An unreadable file also gives an empty array. A test that compares two readings must therefore
// check that the first is not empty, or two failures would count as equal.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database file made by SQL, closed again so that only its bytes remain.
void makeDatabase(const QStringList &statements) {
    // init has removed the folder, and SQLite creates a missing file but not a missing folder.
    QDir().mkpath(Module1::DataFolderPath());
    platform::Database db(Module1::DatabaseFilePath());
    // A failing QVERIFY returns from this helper only; the calling test is marked as failed but
    // goes on.
    QVERIFY(db.connect(true));
    for (const QString &sql : statements)
        QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
}

// The start of each database message: a fixed line, then the path. It ends in a line break, so a
// test appends the cause directly.
QString dbHeading() {
    return QStringLiteral("Unable to connect to database\n") +
           Module1::ShellPath(Module1::DatabaseFilePath()) + QLatin1Char('\n');
}

// Overwrites the pages after the first with noise, as a failing disk would.
void damage(const QString &path) {
    QFile f(path);
    // ReadWrite keeps the existing content, whereas WriteOnly alone would empty the file first.
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Ensures that more than one page of 4096 bytes follows the first, so there are rows to
    // damage.
    QVERIFY(size > 8192);
    // The first page holds SQLite's header and the root of the schema. Leaving it intact lets the
    // file still open as a database.
    QVERIFY(f.seek(4096));
    // The four-byte pattern fills the rest exactly and the length stays the same: with 12288
    // bytes, 8192 / 4 = 2048 repeats.
    QVERIFY(f.write(QByteArray("\xde\xad\xbe\xef", 4).repeated(int(size - 4096) / 4)) > 0);
}

}  // namespace

class DatabaseFileCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // The connection goes first, so that the file is not deleted while it is still open.
        Module1::MyDB.reset();
        QDir(Module1::DataFolderPath()).removeRecursively();
    }
    // Runs after failed tests too, so a damaged or foreign file does not outlast the test that
    // made it.
    void cleanup() { init(); }

    // None of these files has a table vertrag with both vID and vbezeichnung, the pair that marks
    // a file as the program's own.
    void otherProgramsFileIsLeftAsItWas_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("tables of another program")
            << QStringList{QStringLiteral("CREATE TABLE notes (id integer, body text)"),
                           QStringLiteral("INSERT INTO notes VALUES (1, 'keep me')")};
        // Without vertrag, tables named like ours do not make it ours.
        QTest::newRow("our other tables, no contracts")
            << QStringList{QStringLiteral("CREATE TABLE kategorie (kat_id integer, kat_name text)"),
                           QStringLiteral("CREATE TABLE preise (serial integer, preis Double)")};
        // There is no table here, yet the schema is not empty, so the file must not be taken for
        // an empty database and filled.
        QTest::newRow("only a view")
            << QStringList{QStringLiteral("CREATE VIEW answer AS SELECT 42")};
        // A table named like ours is ours only with the contracts' key and name.
        QTest::newRow("a contract table of another program")
            << QStringList{QStringLiteral("CREATE TABLE vertrag (id integer, foo text)"),
                           QStringLiteral("INSERT INTO vertrag VALUES (1, 'keep me')")};
        // The key is right, but the column is bezeichnung, without the leading v.
        QTest::newRow("contracts without a name")
            << QStringList{QStringLiteral("CREATE TABLE vertrag (vID integer PRIMARY KEY, "
                                          "bezeichnung text)")};
        QTest::newRow("names without a key")
            << QStringList{QStringLiteral("CREATE TABLE vertrag (nr integer, vbezeichnung text)")};
    }
    void otherProgramsFileIsLeftAsItWas() {
        QFETCH(QStringList, statements);
        makeDatabase(statements);
        const QString path = Module1::DatabaseFilePath();
        const QByteArray before = fileBytes(path);
        // Rules out that the later comparison passes on two empty readings.
        QVERIFY(!before.isEmpty());
        testsupport::DialogCatcher dialogs;

        QVERIFY(!Module1::StartupDatabase());
        QCOMPARE(dialogs.messages,
                 QStringList{dbHeading() +
                             QStringLiteral("The file holds no contracts of Pactilo and belongs to "
                                            "another program. It was left unchanged; move it out "
                                            "of the data folder to start with a new database.")});
        // Closes the connection before the second reading, so anything written on closing would be
        // part of the comparison.
        Module1::MyDB.reset();
        QCOMPARE(fileBytes(path), before);
        // A journal, a backup copy or a renamed file beside the original would make this list
        // longer.
        QCOMPARE(QDir(Module1::DataFolderPath()).entryList(QDir::Files),
                 QStringList{QStringLiteral("contract.rsd")});
    }

    // SQLite accepts both kinds of file as a database without content. Startup should fill them,
    // unlike a file whose schema holds something foreign.
    void emptyDatabaseIsFilled_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("zeroBytes");
        QTest::newRow("0 bytes") << QStringList() << true;
        // A header and a first page, but nothing in the schema.
        QTest::newRow("no tables") << QStringList{QStringLiteral("PRAGMA user_version = 3"),
                                                  QStringLiteral("CREATE TABLE gone (x)"),
                                                  QStringLiteral("DROP TABLE gone")}
                                   << false;
    }
    void emptyDatabaseIsFilled() {
        QFETCH(QStringList, statements);
        QFETCH(bool, zeroBytes);
        if (zeroBytes)
            testsupport::writeFile(Module1::DatabaseFilePath(), QByteArray());
        else
            makeDatabase(statements);
        // Guards the preparation: the second case must really have bytes on disk, or both rows
        // would test the same thing.
        QCOMPARE(QFileInfo(Module1::DatabaseFilePath()).size() == 0, zeroBytes);
        testsupport::DialogCatcher dialogs;

        QVERIFY(Module1::StartupDatabase());
        QVERIFY(dialogs.messages.isEmpty());
        // A newly filled database already holds one contract, so the count is 1 rather than 0.
        QCOMPARE(Module1::db().scalar(QStringLiteral("SELECT count(*) FROM vertrag")).toInt(), 1);
        QVERIFY(Module1::db().tableExists(QStringLiteral("vpartner")));
    }

    // What a damaged file says when a write fails on it while the program runs.
    void damagedFileNamesItselfAndTheWayBack() {
        // The recursive query counts i from 1 to 2000. At about 30 characters a name, the rows
        // take some 60,000 bytes, well beyond the 8192 that damage requires.
        makeDatabase({QStringLiteral("CREATE TABLE vertrag (vID integer PRIMARY KEY, "
                                     "vbezeichnung text)"),
                      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 2000) INSERT INTO vertrag SELECT i, "
                                     "printf('contract %d with a longer name', i) FROM n")});
        damage(Module1::DatabaseFilePath());

        // The schema on the first page still reads, the rows do not.
        Module1::MyDB = std::make_shared<platform::Database>(Module1::DatabaseFilePath());
        QVERIFY(Module1::MyDB->connect());
        testsupport::DialogCatcher dialogs;
        // Without a WHERE clause the update has to visit every row and so reaches the overwritten
        // pages.
        QVERIFY(!Module1::db().execute(QStringLiteral("UPDATE vertrag SET vbezeichnung = 'x'")));
        Module1::DisplayDatabaseError(true);
        QCOMPARE(dialogs.messages,
                 QStringList{dbHeading() + QStringLiteral("The file is damaged. Restore a backup "
                                                          "with File > Restore all data.")});
    }

    // A disk that fails to read the file leaves it as unreadable as damaged pages do. A full disk
    // and another program's lock say so, SQLite's words after them.
    void errorsThatNameTheDamage_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cause");
        // For damage the message gives only the way back; SQLite's own words are left out, unlike
        // in the cases for a full disk and a lock.
        const QString damaged = QStringLiteral(
            "The file is damaged. Restore a backup with File > "
            "Restore all data.");
        QTest::newRow("damaged pages") << SQLITE_CORRUPT << damaged;
        QTest::newRow("no database") << SQLITE_NOTADB << damaged;
        QTest::newRow("disk I/O error") << SQLITE_IOERR << damaged;
        // An extended code: SQLITE_IOERR, 10, in the low byte plus 1 << 8, 266 in all. Comparing
        // the whole number with SQLITE_IOERR would miss it.
        QTest::newRow("a read that failed") << SQLITE_IOERR_READ << damaged;
        QTest::newRow("a full disk")
            << SQLITE_FULL
            << QStringLiteral(
                   "No space is left on the disk that holds the file. (what SQLite "
                   "says)");
        QTest::newRow("busy") << SQLITE_BUSY
                              << QStringLiteral(
                                     "Another program is using the file and holds it "
                                     "locked. (what SQLite says)");
        QTest::newRow("locked") << SQLITE_LOCKED
                                << QStringLiteral(
                                       "Another program is using the file and holds "
                                       "it locked. (what SQLite says)");
        // A code without a sentence of its own shows SQLite's text alone, without brackets.
        QTest::newRow("a constraint") << SQLITE_CONSTRAINT << QStringLiteral("what SQLite says");
    }
    void errorsThatNameTheDamage() {
        QFETCH(int, code);
        QFETCH(QString, cause);
        Module1::MyDB = std::make_shared<platform::Database>(Module1::DatabaseFilePath());
        // Puts code and text on the connection as a failed call would, so that a full disk or a
        // lock need not be produced. No file exists at this point, and the connection is never
        // opened.
        Module1::MyDB->setError(code, QStringLiteral("what SQLite says"));
        testsupport::DialogCatcher dialogs;
        Module1::DisplayDatabaseError(true);
        QCOMPARE(dialogs.messages, QStringList{dbHeading() + cause});
    }

    void otherFailuresKeepTheDatabasesWords() {
        // init left no file, so startup has to create a working database first; the failure below
        // then comes from the statement alone.
        QVERIFY(Module1::StartupDatabase());
        testsupport::DialogCatcher dialogs;
        QVERIFY(!Module1::db().execute(QStringLiteral("INSERT INTO nosuchtable VALUES (1)")));
        Module1::DisplayDatabaseError(true);
        QCOMPARE(dialogs.messages,
                 QStringList{dbHeading() + QStringLiteral("no such table: nosuchtable")});
    }
};

PACTILO_TEST_CLASS(DatabaseFileCheckTest)
#include "DatabaseFileCheckTest.moc"
