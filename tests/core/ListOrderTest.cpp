#include <QtTest/QtTest>

#include "core/ListOrder.h"
#include "platform/Database.h"
#include "support/TestSupport.h"

namespace {

// The ids of table t in the order ListOrder gives its column n, read unsorted.
QList<qint64> sortedHere(platform::Database &db) {
    platform::Statement st = db.prepare(QStringLiteral("SELECT id, n FROM t"));
    QList<qint64> ids;
    ListOrder::Keys keys;
    while (st.step()) {
        ids << st.int64(0);
        keys.append(st.value(1), st.blob(1));
    }
    QList<qint64> out;
    for (const int i : keys.order())
        out << ids[i];
    return out;
}

QList<qint64> sortedBySqlite(platform::Database &db) {
    platform::Statement st = db.prepare(QStringLiteral("SELECT id FROM t ORDER BY n ASC"));
    QList<qint64> ids;
    while (st.step())
        ids << st.int64(0);
    return ids;
}

}  // namespace

class ListOrderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each set of stored values, inserted with ids out of order, sorts here as SQLite sorts it.
    void sameOrderAsSqlite_data() {
        QTest::addColumn<QStringList>("values");  // SQL literals
        QTest::newRow("case, accents, umlauts, digits")
            << QStringList{"'zebra'",   "'Zebra'",   "'Äpfel'",  "'apfel'", "'Élan'", "'Elan'",
                           "'éclair'",  "'10 Euro'", "'2 Euro'", "'Öl'",    "'Ol'",   "'Straße'",
                           "'Strasse'", "'Ab'",      "'A'",      "'a b'"};
        QTest::newRow("empty and missing names, equal names")
            << QStringList{"''", "NULL", "'Apfel'", "''", "NULL", "'Apfel'", "'apfel'", "'Apfel'"};
        // Beyond U+FFFF a text's UTF-16 order and its byte order differ.
        QTest::newRow("outside the basic plane") << QStringList{
            "'\U0001F600'", "'\uFF21'", "'\uE000'", "'z'", "'\U00010000x'", "'\uFFFD'"};
        QTest::newRow("storage classes") << QStringList{"x'00ff'",
                                                        "'text'",
                                                        "12",
                                                        "3.5",
                                                        "NULL",
                                                        "x''",
                                                        "-1",
                                                        "x'41'",
                                                        "CAST(x'c3' AS TEXT)",
                                                        "CAST(x'ff41' AS TEXT)"};
        // Numbers of both signs and of any size; -0.0 equals 0.
        QTest::newRow("numbers") << QStringList{"-1",     "0",      "-0.0", "0.0",  "1e300",
                                                "-1e300", "2.5",    "-2.5", "1",    "-0.5",
                                                "3",      "1e-300", "-3",   "0.25", "-1e-300"};
        // Keys are told apart by their first 16 bytes where they can be, then by the rest.
        QTest::newRow("long keys and zero bytes")
            << QStringList{"'Contract number 10'",
                           "'Contract number 9'",
                           "'Contract number 1'",
                           "'Contract number '",
                           "'Contract number 100'",
                           "'Contract numbe'",
                           "x'0000'",
                           "x'00'",
                           "x'000000000000000000000000000000000001'",
                           "x'0000000000000000000000000000000000'",
                           "CAST(x'41004200' AS TEXT)",
                           "CAST(x'4100' AS TEXT)",
                           "'A'",
                           "'0123456789abcdef'",
                           "'0123456789abcdefg'",
                           "'0123456789abcdeg'",
                           "'0123456789abcdef0'",
                           "'0123456789abcdefA'",
                           "'0123456789abcdef'",
                           "x'0123456789abcdef0123456789abcdef'",
                           "x'0123456789abcdef0123456789abcdef00'",
                           "'Same first sixteen, then b'",
                           "'Same first sixteen, then a'",
                           "'Same first sixteen, then a'",
                           "'Same first sixteen'"};
        // Every byte value in every place of the head, so that each byte sorts on its own.
        QStringList bytes;
        for (int place = 0; place < 17; ++place)
            for (int value : {0x00, 0x01, 0x7f, 0x80, 0xff})
                bytes << QStringLiteral("CAST(x'%1%2%3' AS TEXT)")
                             .arg(QStringLiteral("41").repeated(place))
                             .arg(value, 2, 16, QLatin1Char('0'))
                             .arg(QStringLiteral("42").repeated(16 - place));
        QTest::newRow("each byte of the head") << bytes;
    }
    void sameOrderAsSqlite() {
        QFETCH(QStringList, values);
        platform::Database db(testsupport::freshDir(QStringLiteral("order")) +
                              QStringLiteral("/o.db"));
        QVERIFY(db.connect(true));
        // No affinity, so that numbers and blobs stay what they were written as.
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, n)")));
        for (int i = 0; i < values.size(); ++i) {
            const int id = (i * 7) % 101 + 1;  // not in the order of the values
            QVERIFY(
                db.execute(QStringLiteral("INSERT INTO t VALUES (?, %1)").arg(values[i]), {id}));
        }
        QCOMPARE(sortedHere(db), sortedBySqlite(db));
    }

    // A list larger than SQLite's sort memory is merged from files; many equal names keep the
    // order of their ids there as well.
    void longListWithEqualNames() {
        platform::Database db(testsupport::freshDir(QStringLiteral("long")) +
                              QStringLiteral("/l.db"));
        QVERIFY(db.connect(true));
        QVERIFY(db.execute(QStringLiteral("PRAGMA cache_size = 10")));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, n text)")));
        QVERIFY(db.execute(QStringLiteral("BEGIN")));
        for (int i = 1; i <= 20000; ++i)
            QVERIFY(db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                               {i, QStringLiteral("Name %1 with some padding text").arg(i % 37)}));
        QVERIFY(db.execute(QStringLiteral("COMMIT")));
        const QList<qint64> here = sortedHere(db);
        QCOMPARE(here.size(), 20000);
        QCOMPARE(here, sortedBySqlite(db));
    }
};

PACTILO_TEST_CLASS(ListOrderTest)
#include "ListOrderTest.moc"
