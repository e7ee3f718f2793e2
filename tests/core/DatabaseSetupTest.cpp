/*
 * Runs the start-up of the contract database on real SQLite files in the data folder and checks
 * the tables, rows, dialogs and file bytes it leaves. A test either lets StartupDatabase() make
 * the file or lays one down first with makeDatabase() or writeFile(), then starts and reads the
 * outcome back through rowsOf(), one() and userVersion(). These readers use the connection in
 * Module1::MyDB, which outlives a single test, so it is dropped before a second start, before the
 * file is hashed and before the folder is deleted. The cases cover a new file, older files that
 * need migrating, a file already up to date, another program's file and a file that is no
 * database.
 */
#include <QCryptographicHash>
#include <QtTest/QtTest>

#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/VPartner.h"
#include "support/StatementLog.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// The shared connection goes first, so that the folder is not deleted under a file that MyDB still
// holds open.
void removeDataFolder() {
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
}

// Builds a database file by SQL, the way an older program version left it.
void makeDatabase(const QStringList &statements) {
    // SQLite creates a missing file but not a missing folder, and init() has just removed this
    // one.
    QDir().mkpath(Module1::DataFolderPath());
    // A local connection apart from Module1::MyDB: the start under test has to open the file by
    // itself, as it would find it on disk.
    platform::Database db(Module1::DatabaseFilePath());
    // A failed check in here leaves only this helper. The test is marked as failed, but its own
    // body goes on to the next line.
    QVERIFY(db.connect(true));
    for (const QString &sql : statements)
        QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
}

// Gives one string per row with the cells joined by '|', and an empty list when nothing matches.
// NULL and empty text look alike here: the contract 'Flat' with a NULL kennwort reads as
// "2|Flat|0|1||Ausgaben|null". Queries that must tell them apart wrap the column in quote() or
// typeof().
QStringList rowsOf(const QString &sql) {
    QStringList rows;
    platform::Statement st = Module1::db().prepare(sql);
    while (st.step()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << st.text(i);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// For queries with a single value. A number comes back as its text, so counts are compared with
// "0" or "1".
QString one(const QString &sql) {
    return Module1::db().scalar(sql).toString();
}

// SQLite keeps this number in the file header and starts it at 0, so a file that no migration has
// marked reads as 0.
qint64 userVersion() {
    return Module1::db().scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
}

// The file opened on a new connection, as a start opens it, without its migrations.
void openOnly() {
    // Goes round StartupDatabase(), so that a test can call RunMigrations() by itself and watch
    // just that step.
    Module1::MyDB = std::make_shared<platform::Database>(Module1::DatabaseFilePath());
    QVERIFY(Module1::MyDB->connect());
}

// Callers drop Module1::MyDB first, so the bytes are those of a closed file. A file that cannot be
// opened gives an empty array, and two of these would compare as equal;
// currentFileIsLeftUnchanged() therefore checks that the first hash is not empty.
QByteArray fileHash() {
    QFile f(Module1::DatabaseFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The order counts, since the list is compared as a whole. It holds for files created by the
// start; a migrated file has its added columns at the end instead, as olderFileIsBroughtUpToDate()
// expects.
const QStringList CurrentVertragColumns = {QStringLiteral("vID"),
                                           QStringLiteral("vbezeichnung"),
                                           QStringLiteral("vnummer"),
                                           QStringLiteral("vpartner_id"),
                                           QStringLiteral("kategorie_id"),
                                           QStringLiteral("beginn"),
                                           QStringLiteral("ende_vertrag"),
                                           QStringLiteral("laufzeit"),
                                           QStringLiteral("auto_verlaengerung"),
                                           QStringLiteral("beitrag"),
                                           QStringLiteral("zahlungsweise"),
                                           QStringLiteral("selbstbeteiligung"),
                                           QStringLiteral("kuendigungsfrist"),
                                           QStringLiteral("benutzer"),
                                           QStringLiteral("kennwort"),
                                           QStringLiteral("bemerkung"),
                                           QStringLiteral("vperson"),
                                           QStringLiteral("kfrist_units"),
                                           QStringLiteral("laufzeit_units"),
                                           QStringLiteral("kunden_nr"),
                                           QStringLiteral("k_termin"),
                                           QStringLiteral("isinactive"),
                                           QStringLiteral("terminUID"),
                                           QStringLiteral("abuid"),
                                           QStringLiteral("portal_url"),
                                           QStringLiteral("vtype")};

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// supplies rows. init() and cleanup() run around every row, so no row sees the file of the one
// before.
class DatabaseSetupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The country is global too. Left set, it would choose the language of the sample in the next
    // test; empty, it gives the English one.
    void init() {
        removeDataFolder();
        Module1::CurrentCountry.clear();
    }
    void cleanup() { removeDataFolder(); }

    // Letter case does not matter, as "DE" and "de-de" show. The language part alone does not
    // decide either: de-LI gets the English sample while de-CH, de-de and de-at get the German
    // one.
    void firstStartCreatesTheFile_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("german");
        QTest::newRow("de-CH") << QStringLiteral("de-CH") << true;
        QTest::newRow("DE") << QStringLiteral("DE") << true;
        QTest::newRow("de-de") << QStringLiteral("de-de") << true;
        QTest::newRow("de-at") << QStringLiteral("de-at") << true;
        QTest::newRow("de-LI") << QStringLiteral("de-LI") << false;
        QTest::newRow("en-GB") << QStringLiteral("en-GB") << false;
        QTest::newRow("fr") << QStringLiteral("fr") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void firstStartCreatesTheFile() {
        QFETCH(QString, country);
        QFETCH(bool, german);
        // Has to be set before the start, because the sample rows are written while the file is
        // being created.
        Module1::CurrentCountry = country;
        testsupport::DialogCatcher dialogs;

        QVERIFY(Module1::StartupDatabase());
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(QFileInfo(Module1::DatabaseFilePath()).isFile());
        platform::Database &db = Module1::db();
        QCOMPARE(db.columnNames(QStringLiteral("vertrag")), CurrentVertragColumns);

        // The schema texts are kept as written.
        QCOMPARE(one(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'kategorie'")),
                 QStringLiteral("CREATE TABLE 'kategorie' ('kat_id' integer NOT NULL, 'kat_name' "
                                "text, PRIMARY KEY('kat_id'))"));
        // The quoted names are the mark of a newly created file. When a migration adds this table
        // to an older file, its text has no quotes, see olderFileIsBroughtUpToDate().
        QCOMPARE(one(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'preise'")),
                 QStringLiteral("CREATE TABLE 'preise' ('serial' INTEGER PRIMARY KEY "
                                "AUTOINCREMENT, 'vertrag_id' integer, 'preis' Double, 'datum' "
                                "Timestamp DEFAULT NULL)"));
        // Only the beginning is compared, so later columns of this table can change without
        // touching this check.
        QVERIFY(one(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vpartner'"))
                    .startsWith(QStringLiteral("CREATE TABLE vpartner (vpartner_id integer NOT "
                                               "NULL,vpartner_name text,")));

        // Comparing the whole list also proves that the sample has exactly one category. In
        // English its name is spelt "Life insurance", while the contract below has a capital I.
        QCOMPARE(rowsOf(QStringLiteral("SELECT kat_id, kat_name FROM kategorie")),
                 QStringList{german ? QStringLiteral("1|Lebensversicherung")
                                    : QStringLiteral("1|Life insurance")});
        // The two samples differ in more than language: the German contract begins in 2003, the
        // English one in 2013.
        const QString contract = german ? QStringLiteral("1|Lebensversicherung|2003-11-22|Jahr")
                                        : QStringLiteral("1|Life Insurance|2013-11-22|Year");
        QCOMPARE(rowsOf(QStringLiteral("SELECT vID, vbezeichnung, beginn, zahlungsweise FROM "
                                       "vertrag")),
                 QStringList{contract});
        // The English sample's 'True' is a flag like the German '1'.
        QCOMPARE(rowsOf(QStringLiteral(
                     "SELECT auto_verlaengerung, typeof(auto_verlaengerung), vnummer, beitrag, "
                     "selbstbeteiligung, benutzer, bemerkung, vtype, typeof(portal_url), "
                     "typeof(isinactive), typeof(ende_vertrag), typeof(terminUID) FROM vertrag")),
                 QStringList{QStringLiteral("1|integer|L 50.3303-28|234|150|sampleuser|Eine "
                                            "Bemerkung|Ausgaben|null|null|null|null")});
        // The sample fills only the category and contract tables; prices and partners start out
        // empty.
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM preise")), QStringLiteral("0"));
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM vpartner")), QStringLiteral("0"));

        // The sample names no partner, so the first one the user adds does not become its.
        QCOMPARE(one(QStringLiteral("SELECT quote(vpartner_id) FROM vertrag")), QStringLiteral("0"));
        // If the sample pointed at the key that this first partner receives, the join below would
        // find one row instead of none.
        QVERIFY(VPartner().Add() > 0);
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM vertrag JOIN vpartner ON "
                                    "vpartner.vpartner_id = vertrag.vpartner_id")),
                 QStringLiteral("0"));
    }

    // A file of an earlier start keeps the partner of its sample contract: by now that partner
    // may be the one the user meant.
    void existingSampleKeepsItsPartner() {
        // This start only provides a file with the sample contract. The two statements after it
        // rebuild the state of an earlier start: the contract points at partner 1, and a partner
        // with that key exists.
        QVERIFY(Module1::StartupDatabase());
        QVERIFY(Module1::db().execute(QStringLiteral("UPDATE vertrag SET vpartner_id = 1")));
        QVERIFY(Module1::db().execute(
            QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (1, 'Acme')")));
        // Without this the second start would not meet the file as a new run of the program does.
        Module1::MyDB.reset();
        QVERIFY(Module1::StartupDatabase());
        QCOMPARE(one(QStringLiteral("SELECT vpartner_id FROM vertrag WHERE vID = 1")),
                 QStringLiteral("1"));
    }

    void olderFileIsBroughtUpToDate() {
        // The flag columns hold texts because SQLite keeps a text that does not look like a
        // number, even in an integer or BOOLEAN column. The four rows cover both spellings of true
        // and false, flags that are numbers already, and NULL. The tables for prices and partners
        // are absent.
        makeDatabase({
            QStringLiteral("CREATE TABLE 'kategorie' ('kat_id' integer NOT NULL, 'kat_name' text, "
                           "PRIMARY KEY('kat_id'))"),
            QStringLiteral("CREATE TABLE 'vertrag' ('vID' integer NOT NULL, 'vbezeichnung' text, "
                           "'auto_verlaengerung' integer, 'kennwort' TEXT, isinactive BOOLEAN, "
                           "PRIMARY KEY('vID'))"),
            QStringLiteral("INSERT INTO vertrag VALUES (1, 'Car', 'True', 'x', 'False'), "
                           "(2, 'Flat', 'false', NULL, 'true'), (3, 'Phone', 1, NULL, 0), "
                           "(4, 'Gym', NULL, NULL, NULL)"),
        });
        QVERIFY(Module1::StartupDatabase());
        platform::Database &db = Module1::db();

        // Five columns are added. SQLite puts an added column after the existing ones, so this
        // list also fixes the order in which the migration adds them.
        QCOMPARE(db.columnNames(QStringLiteral("vertrag")),
                 (QStringList{QStringLiteral("vID"), QStringLiteral("vbezeichnung"),
                              QStringLiteral("auto_verlaengerung"), QStringLiteral("kennwort"),
                              QStringLiteral("isinactive"), QStringLiteral("ende_vertrag"),
                              QStringLiteral("abuid"), QStringLiteral("terminUID"),
                              QStringLiteral("portal_url"), QStringLiteral("vtype")}));
        // quote() shows the stored type: a flag still held as text would read 'True' with its
        // quotes, a converted one reads 1. So 'Car' goes from 'True' and 'False' to 1 and 0,
        // 'Phone' keeps its numbers, and the NULL flags of 'Gym' stay NULL instead of becoming 0.
        // All four old contracts receive the type Ausgaben.
        QCOMPARE(rowsOf(QStringLiteral(
                     "SELECT vID, vbezeichnung, quote(auto_verlaengerung), quote(isinactive), "
                     "kennwort, vtype, typeof(portal_url) FROM vertrag ORDER BY vID")),
                 (QStringList{QStringLiteral("1|Car|1|0|x|Ausgaben|null"),
                              QStringLiteral("2|Flat|0|1||Ausgaben|null"),
                              QStringLiteral("3|Phone|1|0||Ausgaben|null"),
                              QStringLiteral("4|Gym|NULL|NULL||Ausgaben|null")}));

        // SQLite stores the column part of the statement as it was written, so the unquoted names
        // tell this table from the one in a new file.
        QCOMPARE(one(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'preise'")),
                 QStringLiteral("CREATE TABLE preise (serial INTEGER PRIMARY KEY "
                                "AUTOINCREMENT,vertrag_id integer,preis Double,datum Timestamp "
                                "DEFAULT NULL)"));
        QVERIFY(db.tableExists(QStringLiteral("vpartner")));
        // The partner table was missing from the old file, so all of its columns come from this
        // start.
        QCOMPARE(db.columnNames(QStringLiteral("vpartner")).size(), 16);
        // The category table was there but empty, and it stays so: sample rows go into new files,
        // not into migrated ones.
        QCOMPARE(rowsOf(QStringLiteral("SELECT kat_name FROM kategorie")), QStringList());
    }

    // The price table exists but lacks its date column, so it must be extended and not created
    // anew. The contract table here has neither flag column, and the start has to succeed all the
    // same.
    void priceTableWithoutDateGetsIt() {
        makeDatabase({
            QStringLiteral("CREATE TABLE 'vertrag' ('vID' integer NOT NULL, 'vbezeichnung' text, "
                           "'ende_vertrag' TEXT, 'abuid' text, 'terminUID' text, 'portal_url' "
                           "TEXT, 'vtype' TEXT, PRIMARY KEY('vID'))"),
            QStringLiteral("INSERT INTO vertrag VALUES (1, 'Car', '', '', '', 'https://x', "
                           "'Einnahmen')"),
            QStringLiteral("CREATE TABLE preise (serial INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "vertrag_id integer, preis Double)"),
            QStringLiteral("INSERT INTO preise (vertrag_id, preis) VALUES (1, 12.5)"),
        });
        QVERIFY(Module1::StartupDatabase());
        // The old price keeps its key and its amount of 12.5, and its new date is NULL, not a
        // made-up day.
        QCOMPARE(rowsOf(QStringLiteral("SELECT serial, vertrag_id, preis, typeof(datum) FROM "
                                       "preise")),
                 QStringList{QStringLiteral("1|1|12.5|null")});
        // Columns that exist are left alone, values included.
        QCOMPARE(rowsOf(QStringLiteral("SELECT portal_url, vtype FROM vertrag")),
                 QStringList{QStringLiteral("https://x|Einnahmen")});
    }

    void currentFileIsLeftUnchanged() {
        QVERIFY(Module1::StartupDatabase());
        // SQLite raises schema_version whenever the schema changes, so an equal number after the
        // second start means that no table was created or altered.
        const qint64 schema =
            Module1::db().scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
        // The connection is closed before hashing, so that the file is compared in its resting
        // state both times.
        Module1::MyDB.reset();
        const QByteArray before = fileHash();
        QVERIFY(!before.isEmpty());

        QVERIFY(Module1::StartupDatabase());
        QCOMPARE(Module1::db().scalar(QStringLiteral("PRAGMA schema_version")).toLongLong(),
                 schema);
        Module1::MyDB.reset();
        QCOMPARE(fileHash(), before);
    }

    // Once a file has been brought up to date it says so, and a later start runs one statement
    // on it and writes nothing, however many contracts it holds.
    void migrationIsRecordedAndCostsNothingAfterwards() {
        QVERIFY(Module1::StartupDatabase());
        // A newly created file is marked as well, not just a migrated one; otherwise its second
        // start would go through the migration.
        QCOMPARE(userVersion(), qint64(1));
        platform::Database &db = Module1::db();
        // More contracts with flags in both states, so that a migration looking at the rows would
        // have something to read.
        QVERIFY(db.execute(QStringLiteral("INSERT INTO vertrag (vID, auto_verlaengerung, "
                                          "isinactive) VALUES (2, 1, 0), (3, 0, 1)")));
        Module1::MyDB.reset();
        const QByteArray before = fileHash();

        openOnly();
        {
            // The inner block ends the log before MyDB is reset. It works on the raw handle of
            // that connection, so it must not outlive it.
            testsupport::StatementLog log(Module1::MyDB->handle());
            Module1::RunMigrations();
            QCOMPARE(log.statements, QStringList{QStringLiteral("PRAGMA user_version")});
        }
        // SQLite counts here the rows inserted, updated or deleted since the connection was
        // opened. openOnly() made a new one, so the inserts above are not included.
        QCOMPARE(sqlite3_total_changes(Module1::MyDB->handle()), 0);
        Module1::MyDB.reset();
        QCOMPARE(fileHash(), before);
    }

    // A file of an older version records nothing: it is migrated whatever its schema, also when
    // its columns are all there and only its flags are still texts.
    void fileWithTextFlagsIsStillMigrated_data() {
        QTest::addColumn<QString>("schema");
        // Lacks ende_vertrag, terminUID, abuid, portal_url and vtype, so the columns have to be
        // added and the flags converted.
        QTest::newRow("older schema") << QStringLiteral(
            "CREATE TABLE 'vertrag' ('vID' integer NOT NULL, 'vbezeichnung' "
            "text, 'auto_verlaengerung' integer, isinactive BOOLEAN, "
            "PRIMARY KEY('vID'))");
        // Nothing is missing from this contract table. If the migration took complete columns as a
        // sign that its work was done, the text flags would stay.
        QTest::newRow("current schema")
            << QStringLiteral("CREATE TABLE 'vertrag' ('vID' integer NOT NULL, 'vbezeichnung' "
                              "text, 'ende_vertrag' TEXT, 'auto_verlaengerung' integer, "
                              "isinactive BOOLEAN, 'terminUID' TEXT, 'abuid' TEXT, 'portal_url' "
                              "TEXT, 'vtype' TEXT DEFAULT Ausgaben, PRIMARY KEY('vID'))");
    }
    void fileWithTextFlagsIsStillMigrated() {
        QFETCH(QString, schema);
        // The INSERT names its columns because the two schemas have four and nine of them. Nothing
        // here sets user_version, so the file counts as not yet migrated.
        makeDatabase({schema,
                      QStringLiteral("CREATE TABLE preise (serial INTEGER PRIMARY KEY "
                                     "AUTOINCREMENT, vertrag_id integer, preis Double, datum "
                                     "Timestamp DEFAULT NULL)"),
                      QStringLiteral("INSERT INTO vertrag (vID, auto_verlaengerung, isinactive) "
                                     "VALUES (1, 'True', 'False'), (2, 'False', 'True')")});
        QVERIFY(Module1::StartupDatabase());
        // The two rows hold opposite flags, so a conversion that mixed up the columns or gave all
        // rows the same value would show.
        QCOMPARE(rowsOf(QStringLiteral("SELECT vID, quote(auto_verlaengerung), quote(isinactive) "
                                       "FROM vertrag ORDER BY vID")),
                 (QStringList{QStringLiteral("1|1|0"), QStringLiteral("2|0|1")}));
        // The older schema gets the five columns it lacks.
        QCOMPARE(Module1::db().columnNames(QStringLiteral("vertrag")).size(), 9);
        // makeDatabase() created no partner table for either schema, so this one comes from the
        // start.
        QVERIFY(Module1::db().tableExists(QStringLiteral("vpartner")));
        QCOMPARE(userVersion(), qint64(1));
    }

    // A step that could not be done is not recorded, so the next start tries it again.
    void migrationThatFailsIsNotRecorded() {
        // With no contract table there is nothing to add columns to. StartupDatabase() would
        // refuse such a file, as contractTableDecidesWhoseFileItIs() shows, so the migrations are
        // called directly.
        makeDatabase({QStringLiteral("CREATE TABLE kategorie (kat_id integer, kat_name text)")});
        openOnly();
        Module1::RunMigrations();
        QCOMPARE(userVersion(), qint64(0));
        // Once the contract table is there, the next run completes and records it.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "CREATE TABLE vertrag (vID integer NOT NULL, auto_verlaengerung integer, isinactive "
            "BOOLEAN, PRIMARY KEY(vID))")));
        // Lower-case texts this time; the version may become 1 only together with the flags turned
        // into 1 and 0.
        QVERIFY(Module1::db().execute(
            QStringLiteral("INSERT INTO vertrag VALUES (1, 'true', 'false')")));
        Module1::RunMigrations();
        QCOMPARE(userVersion(), qint64(1));
        QCOMPARE(rowsOf(QStringLiteral("SELECT quote(auto_verlaengerung), quote(isinactive), vtype "
                                       "FROM vertrag")),
                 QStringList{QStringLiteral("1|0|Ausgaben")});
    }

    // Another program's table may carry the name of ours: the contracts' key and name decide,
    // in any letter case.
    void contractTableDecidesWhoseFileItIs_data() {
        // Each row describes a whole file with a single table. Key and name must both be present:
        // either one alone marks the file as foreign, even if the table is called vertrag.
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("ours");
        QTest::newRow("no contract table")
            << QStringLiteral("CREATE TABLE notes (body text)") << false;
        QTest::newRow("key without the name")
            << QStringLiteral("CREATE TABLE vertrag (vID integer, name text)") << false;
        QTest::newRow("name without the key")
            << QStringLiteral("CREATE TABLE vertrag (id integer, vbezeichnung text)") << false;
        QTest::newRow("key and name in other letter case")
            << QStringLiteral("CREATE TABLE vertrag (VID integer, VBezeichnung text)") << true;
    }
    void contractTableDecidesWhoseFileItIs() {
        QFETCH(QString, table);
        QFETCH(bool, ours);
        makeDatabase({table});
        testsupport::DialogCatcher dialogs;
        QCOMPARE(Module1::StartupDatabase(), ours);
        // The refusal is one message of three lines: the general error, the path as the user sees
        // it, and the reason.
        const QStringList refused{LanguageModule::langDBError() + QLatin1Char('\n') +
                                  Module1::ShellPath(Module1::DatabaseFilePath()) +
                                  QLatin1Char('\n') + LanguageModule::langDBForeign()};
        // The accepted file has only two columns in its contract table. Missing columns are a
        // matter for the migration and raise no message.
        QCOMPARE(dialogs.messages, ours ? QStringList() : refused);
    }

    void emptyFileIsFilledLikeANewOne() {
        // SQLite reads a file of zero bytes as a database without tables. It must be filled and
        // not refused, unlike the file above that holds only another program's table.
        testsupport::writeFile(Module1::DatabaseFilePath(), QByteArray());
        QVERIFY(Module1::StartupDatabase());
        QCOMPARE(Module1::db().columnNames(QStringLiteral("vertrag")), CurrentVertragColumns);
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM vertrag")), QStringLiteral("1"));
    }

    void fileThatIsNoDatabaseStopsTheStart() {
        // 35 characters repeated 100 times give 3500 bytes, more than SQLite's 100-byte header,
        // and they do not begin with the signature of a database file.
        const QByteArray junk = QByteArray("these are my notes, not a database\n").repeated(100);
        testsupport::writeFile(Module1::DatabaseFilePath(), junk);
        testsupport::DialogCatcher dialogs;

        QVERIFY(!Module1::StartupDatabase());
        // Restoring needs a running program, so the start-up points to the backup's file.
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("Unable to connect to database\n") +
                             Module1::ShellPath(Module1::DatabaseFilePath()) +
                             QStringLiteral("\nThe file is damaged. Put contract.rsd from a "
                                            "backup in its place, then start Pactilo again.")});
        // A refused file has to stay as it was, byte for byte; the start must not replace it with
        // a new database.
        QFile f(Module1::DatabaseFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), junk);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
PACTILO_TEST_CLASS(DatabaseSetupTest)
#include "DatabaseSetupTest.moc"
