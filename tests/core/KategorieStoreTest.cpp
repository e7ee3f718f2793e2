/*
 * Runs the KategorieStore functions against a small SQLite database and compares their results
 * with known rows. Store and tests meet in Module1::MyDB: init() fills it before every test
 * function and data row, and cleanup() drops it, so a trigger or renamed table left by one case
 * can't reach the next. Results are mostly read back through names(), which turns the loaded rows
 * into "id:name" strings. Failures are provoked in the database itself, by a trigger for writes
 * and a missing table for reads.
 */
#include <QtTest/QtTest>

#include "core/KategorieStore.h"
#include "core/Module1.h"
#include "platform/Database.h"
#include "support/TestSupport.h"

namespace {

// The two tables the store reads, with a few rows; a trigger or a renamed table makes a
// statement fail.
void openFixture() {
    // CREATE TABLE without IF NOT EXISTS needs a file that doesn't hold these tables yet.
    const QString file = testsupport::freshDir(QStringLiteral("store")) + QStringLiteral("/c.rsd");
    Module1::MyDB = std::make_shared<platform::Database>(file);
    // A failed QVERIFY leaves only this helper, but because init() calls it, Qt Test then skips
    // the test function.
    QVERIFY(Module1::MyDB->connect(true));
    for (const char *sql : {
             "CREATE TABLE kategorie (kat_id integer NOT NULL, kat_name text, PRIMARY KEY(kat_id))",
             "CREATE TABLE vertrag (vID integer PRIMARY KEY, kategorie_id integer, isinactive "
             "integer)",
             "INSERT INTO kategorie VALUES (1, 'zebra'), (2, 'Apfel'), (3, 'Übrig'), (7, 'apfel')",
             "INSERT INTO vertrag VALUES (10, 2, 0), (11, 7, 1), (12, 2, 0)",
         })
        QVERIFY(Module1::db().execute(QString::fromUtf8(sql)));
}

// A failed load looks like an empty table here, so tests that must tell the two apart call load()
// directly.
QStringList names() {
    QStringList shown;
    for (const KategorieStore::Row &row : KategorieStore::load().value_or(QList<KategorieStore::Row>{}))
        shown << QStringLiteral("%1:%2").arg(row.id).arg(row.name);
    return shown;
}

// The trigger fires per affected row, so an UPDATE or DELETE is refused only if its id exists; the
// tests use row 1. Its fixed name allows one call per database.
void refuse(const char *statement) {
    QVERIFY(Module1::db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON kategorie BEGIN SELECT RAISE(ABORT, "
                       "'refused by fixture'); END")
            .arg(QString::fromLatin1(statement))));
}

}  // namespace

class KategorieStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { openFixture(); }
    void cleanup() { Module1::MyDB.reset(); }

    void loadsInByteOrder() {
        // Capitals first, then small letters, then letters outside ASCII.
        QCOMPARE(names(), (QStringList{"2:Apfel", "7:apfel", "1:zebra", "3:Übrig"}));
        QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM kategorie")));
        // An empty table is a success: the optional holds a list with no rows.
        QVERIFY(KategorieStore::load());
        QVERIFY(KategorieStore::load()->isEmpty());
    }

    void insertGivesItsOwnRowId() {
        const std::optional<qint64> id = KategorieStore::insert(QStringLiteral("  "));
        QVERIFY(id);
        // The two spaces must come back untrimmed after the colon.
        QVERIFY(names().contains(QStringLiteral("%1:  ").arg(*id)));
        // Names need not be unique.
        const std::optional<qint64> again = KategorieStore::insert(QStringLiteral("  "));
        QVERIFY(again && *again != *id);
    }

    void renameAndRemoveTouchOnlyTheirRow() {
        // The apostrophe would end a quoted SQL literal. Z (0x5A) sorts between A (0x41) and a
        // (0x61), so row 1 moves from third place to second.
        QVERIFY(KategorieStore::rename(1, QStringLiteral("Zoo & Co'")));
        QVERIFY(KategorieStore::remove(3));
        QCOMPARE(names(), (QStringList{"2:Apfel", "1:Zoo & Co'", "7:apfel"}));
    }

    void countCoversInactiveContracts_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("count");
        QTest::newRow("two active") << qint64(2) << qint64(2);
        // Contract 11, the only one in category 7, has isinactive 1 and still counts.
        QTest::newRow("one inactive") << qint64(7) << qint64(1);
        QTest::newRow("unused") << qint64(1) << qint64(0);
    }
    void countCoversInactiveContracts() {
        QFETCH(qint64, id);
        QFETCH(qint64, count);
        // Comparing optionals keeps a count of 0 distinct from a failed query.
        QCOMPARE(KategorieStore::contractCount(id), std::optional<qint64>(count));
    }

    void failedStatementsReportFailure_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("insert") << "insert";
        QTest::newRow("rename") << "rename";
        QTest::newRow("remove") << "remove";
        QTest::newRow("count") << "count";
        QTest::newRow("load") << "load";
    }
    void failedStatementsReportFailure() {
        QFETCH(QString, operation);
        bool failed = false;
        if (operation == "insert") {
            refuse("INSERT");
            failed = !KategorieStore::insert(QStringLiteral("x"));
        } else if (operation == "rename") {
            refuse("UPDATE");
            failed = !KategorieStore::rename(1, QStringLiteral("x"));
        } else if (operation == "remove") {
            refuse("DELETE");
            failed = !KategorieStore::remove(1);
        } else if (operation == "count") {
            // No trigger fires on a SELECT, so the reads fail by losing their table.
            QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE vertrag RENAME TO gone")));
            failed = !KategorieStore::contractCount(1);
        } else {
            QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE kategorie RENAME TO gone")));
            failed = !KategorieStore::load();
        }
        QVERIFY(failed);
        QVERIFY(Module1::db().hasError());
        // Only the writes meet the trigger's message; the unchanged list then proves that the
        // refused statement altered nothing.
        if (operation != "count" && operation != "load") {
            QVERIFY(Module1::db().errorMessage().contains(QStringLiteral("refused by fixture")));
            QCOMPARE(names(), (QStringList{"2:Apfel", "7:apfel", "1:zebra", "3:Übrig"}));
        }
    }

    void withoutDatabaseNothingWorks() {
        // cleanup() resets the pointer again, which does nothing to an empty one.
        Module1::MyDB.reset();
        QVERIFY(!KategorieStore::load());
        QVERIFY(!KategorieStore::insert(QStringLiteral("x")));
        QVERIFY(!KategorieStore::rename(1, QStringLiteral("x")));
        QVERIFY(!KategorieStore::remove(1));
        QVERIFY(!KategorieStore::contractCount(1));
    }
};

PACTILO_TEST_CLASS(KategorieStoreTest)
#include "KategorieStoreTest.moc"
