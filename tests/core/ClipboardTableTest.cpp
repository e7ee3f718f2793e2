/*
 * Checks how a ClipboardTable turns headings, a row count, a field callback and a total line into
 * tab separated text. Each test fills a table and compares text() with the whole expected string,
 * so one missing or extra separator fails it. text_data() supplies cases whose fields are looked
 * up in a list, while the second test computes its fields.
 */
#include <QtTest/QtTest>

#include "core/ClipboardTable.h"
#include "support/TestSupport.h"

class ClipboardTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data() {
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("total");
        QTest::addColumn<QString>("text");
        // An empty total list adds no line at all, not even a blank one, so the heading line and
        // its line break are the whole text.
        QTest::newRow("no rows") << QStringList{"A", "B"} << QList<QStringList>{} << QStringList{}
                                 << "A\tB\n";
        QTest::newRow("one row") << QStringList{"Contract", "Fee", "Date"}
                                 << QList<QStringList>{{"Car & Co", "9.00 €", "1/2/2020"}} << QStringList{}
                                 << "Contract\tFee\tDate\nCar & Co\t9.00 €\t1/2/2020\n";
        // Fields go unchanged: a tab, a line break, quotes and blanks inside are not escaped.
        QTest::newRow("fields unchanged") << QStringList{"A", "B"}
                                          << QList<QStringList>{{" a\tb ", "\"x\"\ny"}, {"", ""}}
                                          << QStringList{} << "A\tB\n a\tb \t\"x\"\ny\n\t\n";
        // Empty entries of the total line still take their tabs: two empty entries put two tabs
        // before the label, which lands it under the third heading and the amount under the
        // fourth.
        QTest::newRow("total line") << QStringList{"Contract", "Number", "Contractor", "Fee/Year"}
                                    << QList<QStringList>{{"Car", "1", "", "9.00 €"}}
                                    << QStringList{"", "", "Total/Month: ", ".75 €"}
                                    << "Contract\tNumber\tContractor\tFee/Year\nCar\t1\t\t9.00 €\n"
                                       "\t\tTotal/Month: \t.75 €\n";
    }
    void text() {
        QFETCH(QStringList, headings);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, total);
        QFETCH(QString, text);
        ClipboardTable table;
        table.headings = headings;
        table.rowCount = int(rows.size());
        // The callback holds rows by reference, so text() has to be called while rows is still in
        // scope.
        table.field = [&](int row, int column) { return rows.at(row).at(column); };
        table.totalLine = total;
        QCOMPARE(table.text(), text);
    }

    void fieldFunctionGivesEveryColumn() {
        // The overview writes "1" or "0" for its mark column instead of the cell.
        ClipboardTable table;
        table.headings = {"Name", "AV"};
        table.rowCount = 2;
        table.field = [](int row, int column) {
            return column == 1 ? QString::number(row % 2) : QStringLiteral("r%1").arg(row);
        };
        QCOMPARE(table.text(), QStringLiteral("Name\tAV\nr0\t0\nr1\t1\n"));
    }
};

PACTILO_TEST_CLASS(ClipboardTableTest)
#include "ClipboardTableTest.moc"
