/*
 * Checks that each mix of category, partner, person and type leads to the right decision row, SQL
 * text, bound values and contracts. decisionTable_data() lists the mixes with their expected
 * results, and decisionTable() builds each one twice, once for each partner column. A non-empty
 * filter is then run on a small new database from fillContracts(), through listed(), for both the
 * list and the print query. Wording and effect of the SQL are thus tested together.
 */
#include <QtTest/QtTest>

#include "core/ContractFilter.h"
#include "core/SqlValues.h"
#include "platform/Database.h"
#include "support/TestSupport.h"

using ContractFilter::CategoryState;
using ContractFilter::PartnerColumn;

namespace {

using Ids = QList<qint64>;

// Seven contracts; partner u1 is partner 1 and u2 partner 2, so both modes list the same rows.
// Contract 7 is contract 4 again, marked inactive by another program, as a text.
void fillContracts(platform::Database &db) {
    QVERIFY(db.execute(QStringLiteral(
        "CREATE TABLE vertrag (vID integer PRIMARY KEY, vbezeichnung text, vnummer text, "
        "vpartner_id integer, kategorie_id integer, vperson text, abuid text, vtype text, "
        "isinactive integer)")));
    // The values follow the column order of the INSERT below, which is not that of CREATE TABLE.
    // Contract 6 has NULL as its flag and must count as active. "True" stays a text in the integer
    // column, because SQLite cannot turn it into a number.
    const QVariantList rows[] = {
        {1, "A", 5, "u1:ABPerson", 1, "Ann", "Einnahmen", 0},
        {2, "B", 5, "u2:ABPerson", 2, "Bob", "Ausgaben", 0},
        {3, "C", 6, "u1:ABPerson", 1, "Bob", "Ausgaben", 0},
        {4, "D", 5, "u1:ABPerson", 1, "Ann", "Ausgaben", 1},
        {5, "E", 6, "u2:ABPerson", 2, "O'Neil", "Einnahmen", 0},
        {6, "F", 5, "", 0, "", "Einnahmen", QVariant()},
        {7, "G", 5, "u1:ABPerson", 1, "Ann", "Ausgaben", "True"},
    };
    for (const QVariantList &row : rows)
        QVERIFY(db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, kategorie_id, "
                                          "abuid, vpartner_id, vperson, vtype, isinactive) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           row));
}

Ids listed(platform::Database &db, const SqlFragment &where) {
    Ids ids;
    platform::Statement st = db.prepare(ContractFilter::listHead() + where.sql);
    st.bindAll(where.values);
    while (st.step())
        ids << st.int64(0);
    // Several cases expect no contracts at all, so a failed query must not look like an empty
    // result. The id -999 matches no expected list.
    return db.hasError() ? Ids{-999} : ids;
}

}  // namespace

class ContractFilterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decisionTable_data() {
        QTest::addColumn<int>("category");     // 0 all, 1 inactive, else the category id
        QTest::addColumn<int>("partner");      // 0 none, else partner n = uid "un:ABPerson"
        QTest::addColumn<QVariant>("person");  // invalid: none
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("print");  // {P} stands for the partner column
        QTest::addColumn<Ids>("ids");
        // An invalid QVariant means that no person is chosen. That is not the same as a valid one
        // holding an empty string, which filters for contracts with an empty person.
        const QVariant none;
        const QVariant ann(QStringLiteral("Ann"));
        const QVariant bob(QStringLiteral("Bob"));
        const QString in = QStringLiteral("Einnahmen");
        const QString out = QStringLiteral("Ausgaben");
        // The flag conditions come from the SqlValues helpers, so the expected text follows their
        // wording. Whether they handle 0, 1, NULL and "True" correctly shows in the ids.
        const QString act =
            QStringLiteral(" AND ") + SqlValues::flagNotSet(QStringLiteral("isinactive"));
        const QString inact =
            QStringLiteral(" WHERE ") + SqlValues::flagSet(QStringLiteral("isinactive"));
        const QString typeIn = QStringLiteral(" AND vertrag.vtype = 'Einnahmen'");
        const QString typeOut = QStringLiteral(" AND vertrag.vtype = 'Ausgaben'");
        const QString w = QStringLiteral(" WHERE");
        const QString cat = QStringLiteral(" vertrag.kategorie_id = ?");
        const QString par = QStringLiteral(" {P} = ?");
        const QString per = QStringLiteral(" vertrag.vperson = ?");
        const QString et = QStringLiteral(" AND");
        // The values are streamed in the order of the addColumn() calls above, so a new column has
        // to be added at the same place in both.
        auto add = [](const char *name, int c, int p, QVariant n, QString t, int row, QString print,
                      Ids ids) { QTest::newRow(name) << c << p << n << t << row << print << ids; };
        // With the type as the only filter, its condition opens the WHERE clause and the flag test
        // follows. Where other conditions come first, the type stands last. Contract 6 is listed
        // because its NULL flag counts as active.
        add("1 type in", 0, 0, none, in, 1, " WHERE vertrag.vtype = 'Einnahmen'" + act, {1, 5, 6});
        add("2 type out", 0, 0, none, out, 2, " WHERE vertrag.vtype = 'Ausgaben'" + act, {2, 3});
        add("3 partner", 0, 1, none, "", 3, w + par + act, {1, 3});
        add("4 partner in", 0, 1, none, in, 4, w + par + act + typeIn, {1});
        add("5 partner out", 0, 1, none, out, 5, w + par + act + typeOut, {3});
        add("6 partner person", 0, 1, ann, "", 6, w + par + et + per + act, {1});
        add("7 partner person in", 0, 1, ann, in, 7, w + par + et + per + act + typeIn, {1});
        // Contracts 4 and 7 match partner, person and type, but both are inactive, so nothing is
        // left.
        add("8 partner person out", 0, 1, ann, out, 8, w + par + et + per + act + typeOut, {});
        add("9 person", 0, 0, bob, "", 9, w + per + act, {2, 3});
        add("10 person in", 0, 0, bob, in, 10, w + per + act + typeIn, {});
        add("11 person out", 0, 0, bob, out, 11, w + per + act + typeOut, {2, 3});
        add("12 category", 5, 0, none, "", 12, w + cat + act, {1, 2, 6});
        add("13 category in", 5, 0, none, in, 13, w + cat + act + typeIn, {1, 6});
        add("14 category out", 5, 0, none, out, 14, w + cat + act + typeOut, {2});
        add("15 category partner", 5, 1, none, "", 15, w + cat + et + par + act, {1});
        add("16 category partner in", 5, 1, none, in, 16, w + cat + et + par + act + typeIn, {1});
        add("17 category partner out", 5, 1, none, out, 17, w + cat + et + par + act + typeOut, {});
        add("18 all three", 5, 1, ann, "", 18, w + cat + et + par + et + per + act, {1});
        add("19 all three in", 5, 1, ann, in, 19, w + cat + et + par + et + per + act + typeIn,
            {1});
        add("20 all three out", 5, 1, ann, out, 20, w + cat + et + par + et + per + act + typeOut,
            {});
        add("21 category person", 5, 0, ann, "", 21, w + cat + et + per + act, {1});
        add("22 category person in", 5, 0, ann, in, 22, w + cat + et + per + act + typeIn, {1});
        // Bob stands in for Ann here: her contracts of this type in category 5 are inactive, so
        // she would give an empty list, while Bob gives contract 2.
        add("23 category person out", 5, 0, bob, out, 23, w + cat + et + per + act + typeOut, {2});
        // The flag test takes the place of the category condition and binds no value. It must find
        // contract 4 by its number 1 and contract 7 by its text.
        add("24 inactive", 1, 0, none, "", 24, inact, {4, 7});
        add("25 inactive in", 1, 0, none, in, 25, inact + typeIn, {});
        add("26 inactive out", 1, 0, none, out, 26, inact + typeOut, {4, 7});
        // The person is bound, so the quote in the name needs no doubling, and contract 5 is
        // found.
        add("quote in a person", 0, 0, QVariant(QStringLiteral("O'Neil")), "", 9, w + per + act,
            {5});
        add("empty person is a filter", 0, 0, QVariant(QString()), "", 9, w + per + act, {6});
        // With a person the inactive row is a category of its own id, which no contract has.
        add("inactive with a person", 1, 0, ann, "", 21, w + cat + et + per + act, {});
        add("no filter", 0, 0, none, "", 0, "", {});
        add("unknown type counts as both", 0, 0, none, "X", 0, "", {});
    }
    void decisionTable() {
        QFETCH(int, category);
        QFETCH(int, partner);
        QFETCH(QVariant, person);
        QFETCH(QString, type);
        QFETCH(int, row);
        QFETCH(QString, print);
        QFETCH(Ids, ids);

        // Each case works on its own new database file, so the CREATE TABLE in fillContracts()
        // does not meet an existing table.
        platform::Database db(testsupport::freshDir(QStringLiteral("filter")) +
                              QStringLiteral("/c.rsd"));
        QVERIFY(db.connect(true));
        fillContracts(db);

        // The same choice is tried with the address book uid, such as "u1:ABPerson", and with the
        // partner number 1. The test contracts pair the two, so one list of expected ids serves
        // both rounds.
        for (const PartnerColumn column :
             {PartnerColumn::AddressBook, PartnerColumn::PartnerTable}) {
            const bool book = column == PartnerColumn::AddressBook;
            ContractFilter::Input input;
            input.column = column;
            input.category = category == 0   ? CategoryState::All
                             : category == 1 ? CategoryState::Inactive
                                             : CategoryState::Category;
            // The inactive entry has the id -2. It is bound only where the SQL compares
            // kategorie_id, as in the case with a person, and there it matches no contract.
            input.categoryId = category == 1 ? -2 : category;
            if (partner > 0)
                input.partner = book ? QVariant(QStringLiteral("u%1:ABPerson").arg(partner))
                                     : QVariant(qint64(partner));
            if (person.isValid())
                input.person = person.toString();
            input.type = type;

            const ContractFilter::Query query = ContractFilter::build(input);
            QCOMPARE(query.row, row);
            QString expected = print;
            expected.replace(QLatin1String("{P}"), book ? QLatin1String("vertrag.abuid")
                                                        : QLatin1String("vertrag.vpartner_id"));
            QCOMPARE(query.print.sql, expected);
            // Values are bound by position, so they must stand in the order of the placeholders:
            // category, partner, person. The address book round of case 18 expects 5,
            // "u1:ABPerson" and "Ann". Whether a category value belongs there is read from the
            // SQL, because the inactive filter alone has no placeholder.
            QVariantList values;
            if (query.print.sql.contains(QLatin1String("kategorie_id")))
                values << qint64(input.categoryId);
            if (partner > 0)
                values << input.partner;
            if (person.isValid())
                values << person.toString();
            QCOMPARE(query.print.values, values);
            QCOMPARE(query.list.values, values);
            // Row 0 stands for no filter, so the list query is empty and there is nothing to run.
            // The loop still goes on to the other partner column.
            if (row == 0) {
                QVERIFY(query.list.isEmpty());
                continue;
            }
            // The list sorts by name whatever the toolbar says; no value stands in the text.
            QVERIFY(query.list.sql.endsWith(QLatin1String(" ORDER BY vertrag.vbezeichnung ASC")));
            QVERIFY(!query.list.sql.contains(QLatin1String("Ann")));
            // The names A to G rise with the ids, so the ascending ids also confirm the order by
            // name.
            QCOMPARE(listed(db, query.list), ids);
            // The print filter selects the same contracts.
            QCOMPARE(listed(db, {query.print.sql + QStringLiteral(" ORDER BY vbezeichnung"),
                                 query.print.values}),
                     ids);
        }
    }
};

PACTILO_TEST_CLASS(ContractFilterTest)
#include "ContractFilterTest.moc"
