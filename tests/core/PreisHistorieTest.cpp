/*
 * Stores, rewrites and deletes price entries through PreisHistorie and reads the table back with
 * plain SQL, so that the record's own code does not vouch for itself. Before each test function
 * and each data row, init opens a database in a new folder, puts the connection in Module1::MyDB
 * and creates an empty table; cleanup drops it again. The tests depend on that shared connection.
 * DialogCatcher collects the messages an operation shows: the tests expect none from a statement
 * that ran and exactly one from a statement that failed.
 */
#include <QtTest/QtTest>

#include "core/Failure.h"
#include "core/Module1.h"
#include "core/PreisHistorie.h"
#include "support/TestSupport.h"

namespace {

// Equality covers all four fields. preisType holds SQLite's typeof, so a price stored as text
// differs from the same price stored as a number.
struct Row {
    qint64 vertragId = 0;
    double preis = 0;
    QString preisType;
    QString datum;
    bool operator==(const Row &) const = default;
};

QList<qint64> serials() {
    QList<qint64> out;
    auto st = Module1::db().prepare(QStringLiteral("SELECT serial FROM preise ORDER BY serial"));
    while (st.step())
        out << st.int64(0);
    return out;
}

// An unknown serial gives a default Row with contract 0 and empty texts, not a failure. Parameters
// count from 1, columns from 0.
Row rowOf(qint64 serial) {
    auto st = Module1::db().prepare(QStringLiteral(
        "SELECT vertrag_id, preis, typeof(preis), datum FROM preise WHERE serial = ?"));
    st.bind(1, serial);
    Row row;
    if (st.step())
        row = {st.int64(0), st.real(1), st.text(2), st.text(3)};
    return row;
}

// The serial is left for Add to fill in. The table has no column for vertrag_name, so an Add that
// tried to write it would fail.
PreisHistorie entry(qint64 contract, double price, const QDateTime &date) {
    PreisHistorie p;
    p.vertrag_id = contract;
    p.preis = price;
    p.datum = date;
    p.vertrag_name = QStringLiteral("never stored");
    return p;
}

const QDateTime May3(QDate(2019, 5, 3), QTime(14, 22, 5));

}  // namespace

class PreisHistorieTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        const QString file =
            testsupport::freshDir(QStringLiteral("prices")) + QStringLiteral("/contract.rsd");
        Module1::MyDB = std::make_shared<platform::Database>(file);
        QVERIFY(Module1::MyDB->connect(true));
        QVERIFY(Module1::MyDB->execute(QStringLiteral(
            "CREATE TABLE 'preise' ('serial' INTEGER PRIMARY KEY AUTOINCREMENT, "
            "'vertrag_id' integer, 'preis' Double, 'datum' Timestamp DEFAULT NULL)")));
    }
    // Runs after a failed test too, so the German locale set by one test does not reach the next.
    void cleanup() {
        Module1::MyDB.reset();
        QLocale::setDefault(QLocale::c());
    }

    void addStoresNumberAndLocalDateText_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("stored");
        QTest::newRow("afternoon") << May3 << QStringLiteral("2019-05-03 14:22:05");
        QTest::newRow("leading zeros") << QDateTime(QDate(2020, 1, 2), QTime(9, 5, 0))
                                       << QStringLiteral("2020-01-02 09:05:00");
        QTest::newRow("midnight") << QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0))
                                  << QStringLiteral("1999-12-31 00:00:00");
    }
    void addStoresNumberAndLocalDateText() {
        QFETCH(QDateTime, date);
        QFETCH(QString, stored);
        // A user locale with a decimal comma must not reach the statement.
        QLocale::setDefault(QLocale(QLocale::German));
        testsupport::DialogCatcher dialogs;
        PreisHistorie p = entry(12, 12.5, date);
        QVERIFY(p.Add());
        QVERIFY(p.serial > 0);
        // In German format the price would read 12,5. The type "real" shows that a number arrived,
        // and 12.5 is exact in binary, so comparing with == is sound.
        QCOMPARE(rowOf(p.serial), (Row{12, 12.5, QStringLiteral("real"), stored}));
        QCOMPARE(stored.size(), 19);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // AUTOINCREMENT makes this hold. With serials 1 and 2 in the table, deleting 2 and adding
    // again gives 3; a plain integer key would hand out 2 again.
    void serialsAreNeverGivenTwice() {
        testsupport::DialogCatcher dialogs;
        PreisHistorie a = entry(3, 9.99, May3);
        PreisHistorie b = entry(3, 9.99, May3);
        QVERIFY(a.Add());
        QVERIFY(b.Add());
        QVERIFY(b.serial > a.serial);
        // Two entries with equal contract, price and date are both kept; only the serial tells
        // them apart.
        QCOMPARE(rowOf(a.serial), rowOf(b.serial));

        const qint64 newest = b.serial;
        QVERIFY(b.Delete());
        QCOMPARE(b.serial, newest);  // Delete leaves the record as it was
        PreisHistorie c = entry(3, 1.0, May3);
        QVERIFY(c.Add());
        QVERIFY(c.serial > newest);
        QCOMPARE(serials(), (QList<qint64>{a.serial, c.serial}));
    }

    // Both entries belong to contract 1, so a Save that chose its row by contract instead of
    // serial would change the second one as well.
    void saveRewritesOnlyItsRow() {
        testsupport::DialogCatcher dialogs;
        PreisHistorie a = entry(1, 10.0, May3);
        PreisHistorie b = entry(1, 20.0, May3);
        QVERIFY(a.Add());
        QVERIFY(b.Add());
        const Row untouched = rowOf(b.serial);

        a.vertrag_id = 8;
        a.preis = -3.25;
        a.datum = QDateTime(QDate(2031, 7, 4), QTime(23, 59, 59));
        QVERIFY(a.Save());
        QCOMPARE(rowOf(a.serial),
                 (Row{8, -3.25, QStringLiteral("real"), QStringLiteral("2031-07-04 23:59:59")}));
        QCOMPARE(rowOf(b.serial), untouched);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // An update or delete that matches no row still counts as success. Save must not insert the
    // deleted entry again either, which the list of serials shows.
    void missingRowIsNoFailure() {
        testsupport::DialogCatcher dialogs;
        PreisHistorie kept = entry(1, 5.0, May3);
        QVERIFY(kept.Add());
        PreisHistorie gone = entry(1, 6.0, May3);
        QVERIFY(gone.Add());
        QVERIFY(gone.Delete());

        QVERIFY(gone.Save());
        QVERIFY(gone.Delete());
        QCOMPARE(serials(), QList<qint64>{kept.serial});
        QCOMPARE(rowOf(kept.serial).preis, 5.0);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void entryWithoutDateKeepsStoredDate() {
        testsupport::DialogCatcher dialogs;
        PreisHistorie stored = entry(1, 5.0, May3);
        QVERIFY(stored.Add());
        const Row before = rowOf(stored.serial);

        PreisHistorie undated = entry(1, 7.0, QDateTime());
        // The exception must come before anything is stored: the serial stays 0 and the table
        // keeps its single row.
        QVERIFY_THROWS_EXCEPTION(PactiloError, undated.Add());
        QCOMPARE(undated.serial, 0);
        QCOMPARE(serials(), QList<qint64>{stored.serial});
        QCOMPARE(rowOf(stored.serial), before);

        // A fee saved for an entry read without a date leaves the stored date text alone.
        stored.datum = QDateTime();
        stored.preis = 99.0;
        QVERIFY(stored.Save());
        Row after = rowOf(stored.serial);
        QCOMPARE(after.preis, 99.0);
        // With the old price put back, the whole row must equal the earlier one, so nothing but
        // the price has changed.
        after.preis = before.preis;
        QCOMPARE(after, before);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void failedStatementsAreShown_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("add") << QStringLiteral("add")
                             << QStringLiteral("Error on database add record: ");
        QTest::newRow("save") << QStringLiteral("save")
                              << QStringLiteral("Error on database save record: ");
        QTest::newRow("delete") << QStringLiteral("delete")
                                << QStringLiteral("Error on database delete record: ");
    }
    void failedStatementsAreShown() {
        QFETCH(QString, operation);
        QFETCH(QString, prefix);
        testsupport::DialogCatcher dialogs;
        PreisHistorie p = entry(4, 2.5, May3);
        // This Add runs while the table still exists, so the later Save and Delete work with a
        // real serial.
        QVERIFY(p.Add());
        // A later insert elsewhere moves the connection's last row id past the entry's.
        QVERIFY(Module1::db().execute(QStringLiteral("CREATE TABLE other (a integer)")));
        QVERIFY(Module1::db().execute(QStringLiteral("INSERT INTO other VALUES (1)")));
        QVERIFY(Module1::db().execute(QStringLiteral("DROP TABLE preise")));

        bool ok = true;
        if (operation == QLatin1String("add"))
            ok = p.Add();
        else if (operation == QLatin1String("save"))
            ok = p.Save();
        else
            ok = p.Delete();
        QVERIFY(!ok);
        // Exactly one message is expected: the operation's prefix followed by SQLite's own error
        // text.
        QCOMPARE(dialogs.messages, QStringList{prefix + QStringLiteral("no such table: preise")});
        // The serial was above 0 after the first Add, so a failed Add has to set it back to 0.
        if (operation == QLatin1String("add"))
            QCOMPARE(p.serial, 0);
    }
};

PACTILO_TEST_CLASS(PreisHistorieTest)
#include "PreisHistorieTest.moc"
