#include <sqlite3.h>

#include <QtTest/QtTest>
#include <vector>

#include "contracts/ListRows.h"
#include "platform/Database.h"
#include "support/TestSupport.h"

namespace {

using Rows = QList<VariableListRow>;

// Contracts 1..ids with few distinct names, so that equal names meet in every part; a few rows
// of other kinds and lengths among them.
void fill(platform::Database &db, int ids) {
    QVERIFY(db.execute(QStringLiteral(
        "CREATE TABLE t (vID integer PRIMARY KEY, n text, number text, person text, partner)")));
    QVERIFY(db.execute(QStringLiteral("BEGIN")));
    for (int id = 1; id <= ids; ++id)
        QVERIFY(db.execute(
            QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?)"),
            {id, QStringLiteral("Name %1").arg((id * 7) % 5), QStringLiteral("N-%1").arg(id),
             QStringLiteral("P%1").arg(id % 3), QStringLiteral("Partner")}));
    QVERIFY(db.execute(QStringLiteral(
        "UPDATE t SET n = CASE vID % 11 WHEN 0 THEN NULL WHEN 1 THEN 'Name 2' || x'c3a4' "
        "WHEN 2 THEN 'Name 1 and a long tail after the head' ELSE n END")));
    QVERIFY(db.execute(QStringLiteral("COMMIT")));
}

Rows read(platform::Database &db, const QString &sql, const QVariantList &values = {}) {
    platform::Statement st = db.prepare(sql);
    st.bindAll(values);
    ListRows rows(true);
    rows.read(st.handle());
    return rows.take();
}

QStringList texts(const Rows &rows) {
    QStringList out;
    for (const VariableListRow &row : rows)
        out << row.text;
    return out;
}

QList<qint64> tags(const Rows &rows) {
    QList<qint64> out;
    for (const VariableListRow &row : rows)
        out << row.tag;
    return out;
}

}  // namespace

// The list read in parts, each part from ranges of ids taken in turn, and merged: the rows of
// the one statement that sorts by name, in any number of slices filled in any order.
class ListRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void partsMergeAsOneStatementSorts_data() {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("slices");
        QTest::newRow("one part") << 1 << 200 << 1;
        QTest::newRow("two parts taking turns, one slice") << 2 << 7 << 1;
        QTest::newRow("three parts, three slices") << 3 << 5 << 3;
        QTest::newRow("parts of single rows, more slices than parts") << 4 << 1 << 9;
        QTest::newRow("one part, many slices") << 1 << 200 << 5;
    }
    void partsMergeAsOneStatementSorts() {
        QFETCH(int, parts);
        QFETCH(int, chunk);
        QFETCH(int, slices);
        platform::Database db(testsupport::freshDir(QStringLiteral("rows")) +
                              QStringLiteral("/r.db"));
        QVERIFY(db.connect(true));
        constexpr int Ids = 120;
        fill(db, Ids);
        const QString columns = QStringLiteral("SELECT vID, n, number, person, partner FROM t ");
        const Rows sorted = read(db, columns + QStringLiteral("ORDER BY n ASC"));
        QCOMPARE(sorted.size(), Ids);

        // Ranges of `chunk` ids dealt to the parts in turn, as workers take them.
        platform::Statement st =
            db.prepare(columns + QStringLiteral("WHERE vID BETWEEN ?1 AND ?2"));
        std::vector<ListRows> read(size_t(parts), ListRows(true));
        for (int from = 1, turn = 0; from <= Ids; from += chunk, ++turn) {
            st.reset();
            st.bindAll({from, from + chunk - 1});
            QCOMPARE(read[size_t(turn % parts)].read(st.handle()), SQLITE_DONE);
        }
        ListRows::Merge merge(read, slices);
        for (int slice = slices - 1; slice >= 0; --slice)
            merge.fill(slice);
        const Rows merged = merge.take();
        QCOMPARE(texts(merged), texts(sorted));
        QCOMPARE(tags(merged), tags(sorted));
    }
};

PACTILO_TEST_CLASS(ListRowsTest)
#include "ListRowsTest.moc"
