/*
 * Checks how three table list classes paint their rows and size their columns. The painting tests
 * build a Fixture, which makes a list of one kind over a small model, and render() grabs it under
 * a given palette so that single pixels or the ink of a text can be compared. The width tests need
 * no painting: they work out the expected pixels with fitted(), which repeats the sizing rule with
 * the font of the list or call under test. They then compare the result with the header's sections
 * and with the comma-separated ColumnWidths() string. Functions ending in _data supply the rows
 * for the test of the same name.
 */
#include <QHeaderView>
#include <QStandardItemModel>
#include <QtTest/QtTest>
#include <cmath>
#include <memory>

#include "controls/ARListBox.h"
#include "controls/Appearance.h"
#include "support/TestSupport.h"

namespace {

// The data tables carry a kind as int, a type QTest::addColumn can use without a metatype
// declaration for this enum. The tests cast it back with Kind(kind).
enum Kind { General, CsvImport, CsvFit };

// The two constructor colours are button and window, from which QPalette derives the remaining
// roles. setColor() without a group sets a role for the active, inactive and disabled group alike,
// so the pixels do not depend on whether the test window has the focus. The window colour 0xEFEFEF
// is well above half lightness, which makes isDarkMode() answer false.
QPalette lightPalette() {
    QPalette p(QColor(0xEFEFEF), QColor(0xEFEFEF));
    p.setColor(QPalette::Base, QColor(0xFAFAFA));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x3070C0));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// Counterpart of lightPalette() with a window colour of 0x2A2A2A, which isDarkMode() takes as
// dark. Base and Highlight differ from the light values, so a row painted with colours left over
// from the other palette shows up in a comparison.
QPalette darkPalette() {
    QPalette p(QColor(0x303030), QColor(0x2A2A2A));
    p.setColor(QPalette::Base, QColor(0x1E1E1E));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x2050A0));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// A list of one kind, coloured as the windows set them, over a small two-column model.
struct Fixture {
    // A view does not take ownership of the model it is given, so the fixture holds both for the
    // length of a test.
    std::unique_ptr<QTableView> list;
    QStandardItemModel model;

    // Each string becomes one row, with the text in column 0 and an item without text in column 1.
    // That second column gives the colour checks a place where only the background is painted.
    Fixture(Kind kind, bool stripes, const QStringList &firstColumn) {
        model.setColumnCount(2);
        for (const QString &text : firstColumn)
            model.appendRow({new QStandardItem(text), new QStandardItem()});
        // The colour fields belong to the concrete classes and not to QTableView, so each case
        // fills them through its own pointer type before handing the object to list.
        // SelectedLineColor is set for General alone; the other two kinds are expected to bring
        // their own selection colour. The dark pair of General runs in the opposite order to that
        // of the CSV kinds, which lets the tests notice a mix-up of first and second.
        switch (kind) {
            case General: {
                auto *l = new ARListBox;
                l->bAlternateRows = stripes;
                l->FirstLineColor = QColor(0xD8D8D8);
                l->SecondLineColor = QColor(0xFFFFFF);
                l->SelectedLineColor = QColor(0xFC8008);
                l->FirstLineColorDark = QColor(0x666666);
                l->SecondLineColorDark = QColor(0x3E3E3E);
                list.reset(l);
                break;
            }
            case CsvImport: {
                auto *l = new ARListBoxCSVImport;
                l->bAlternateRows = stripes;
                l->FirstLineColor = QColor(0xD8D8D8);
                l->SecondLineColor = QColor(0xFFFFFF);
                l->FirstLineColorDark = QColor(0x3E3E3E);
                l->SecondLineColorDark = QColor(0x666666);
                list.reset(l);
                break;
            }
            case CsvFit: {
                auto *l = new ARListBoxCSVFit;
                l->bAlternateRows = stripes;
                l->FirstLineColor = QColor(0xE6E6E6);
                l->SecondLineColor = QColor(0xC0C0C0);
                l->FirstLineColorDark = QColor(0x3E3E3E);
                l->SecondLineColorDark = QColor(0x666666);
                list.reset(l);
                break;
            }
        }
        // The model comes first because the header takes its sections from it, and resizeSection()
        // needs section 0 to exist. The 200 pixels leave room for the bold sample text plus a free
        // strip at the right, where ink() reads the background.
        list->setModel(&model);
        list->resize(360, 200);
        list->horizontalHeader()->resizeSection(0, 200);
        list->show();
    }

    // grab() paints at once, without waiting for the event loop, so the image shows the palette
    // set one line earlier. The image has the viewport's origin, so the rectangles from
    // visualRect() index its pixels directly as long as the device pixel ratio is 1.
    QImage render(const QPalette &palette) {
        list->setPalette(palette);
        return list->viewport()->grab().toImage();
    }
    // A point of the row's empty second column, away from any text.
    QPoint emptyPoint(int row) const { return list->visualRect(model.index(row, 1)).center(); }
    // The text cell inside any frame the style draws around the current cell.
    QRect textCell(int row) const {
        return list->visualRect(model.index(row, 0)).adjusted(3, 3, -3, -3);
    }
};

// The ink of the rectangle's text, in fully covered pixels, whatever the text's colour: each
// pixel counts by its distance from the background (the cell's right-most column) relative to
// the strongest one.
double ink(const QImage &image, const QRect &cell) {
    const QColor background = image.pixelColor(cell.right() - 1, cell.center().y());
    double sum = 0;
    // Starting at 1 keeps the division defined for a cell without text, which then yields 0.
    int strongest = 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red()) +
                                 std::abs(c.green() - background.green()) +
                                 std::abs(c.blue() - background.blue());
            sum += distance;
            strongest = std::max(strongest, distance);
        }
    return sum / strongest;
}

// The expected width of a fitted column: the widest text cut to whole pixels, at least 25, plus 15
// of padding. A widest advance of 60.8 gives 60 + 15 = 75, and one of 10.2 is raised to 25 and
// gives 40, so 40 is the smallest result.
int fitted(const QFontMetricsF &metrics, const QStringList &texts) {
    int w = 0;
    for (const QString &text : texts)
        w = std::max(w, int(std::trunc(metrics.horizontalAdvance(text))));
    return std::max(w, 25) + 15;
}

}  // namespace

class ARListBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The last two greys pin the threshold from both sides: 0x7F is 127 of 255 and counts as dark,
    // 0x80 is 128 and counts as light. Setting the palette on the widget itself keeps the result
    // independent of the desktop's theme.
    void darkModeFollowsWindowLightness() {
        QWidget w;
        w.setPalette(lightPalette());
        QVERIFY(!isDarkMode(&w));
        w.setPalette(darkPalette());
        QVERIFY(isDarkMode(&w));
        QPalette mid = lightPalette();
        mid.setColor(QPalette::Window, QColor(0x7F7F7F));  // just under half
        w.setPalette(mid);
        QVERIFY(isDarkMode(&w));
        mid.setColor(QPalette::Window, QColor(0x808080));
        w.setPalette(mid);
        QVERIFY(!isDarkMode(&w));
    }

    // Rows 0, 1 and 3 unselected, row 2 selected; "base" stands for the list's own background and
    // "highlight" for the style's selection colour.
    void rowBackgrounds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("stripes");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QStringList>("expected");
        // Shared by the General rows without stripes: turning the stripes off must not turn off
        // the list's own selection colour.
        const QStringList base{"base", "base", "#fc8008", "base"};
        QTest::newRow("general light") << int(General) << true << false
                                       << QStringList{"#ffffff", "#d8d8d8", "#fc8008", "#d8d8d8"};
        QTest::newRow("general dark") << int(General) << true << true
                                      << QStringList{"#3e3e3e", "#666666", "#fc8008", "#666666"};
        QTest::newRow("general without stripes light") << int(General) << false << false << base;
        QTest::newRow("general without stripes dark") << int(General) << false << true << base;
        QTest::newRow("csv import light")
            << int(CsvImport) << true << false
            << QStringList{"#ffffff", "#d8d8d8", "#ff8000", "#d8d8d8"};
        QTest::newRow("csv import dark") << int(CsvImport) << true << true
                                         << QStringList{"#666666", "#3e3e3e", "#ff8000", "#3e3e3e"};
        QTest::newRow("csv fit light") << int(CsvFit) << true << false
                                       << QStringList{"#c0c0c0", "#e6e6e6", "highlight", "#e6e6e6"};
        QTest::newRow("csv fit dark") << int(CsvFit) << true << true
                                      << QStringList{"#666666", "#3e3e3e", "highlight", "#3e3e3e"};
        QTest::newRow("csv fit without stripes")
            << int(CsvFit) << false << false << QStringList{"base", "base", "highlight", "base"};
    }
    void rowBackgrounds() {
        QFETCH(int, kind);
        QFETCH(bool, stripes);
        QFETCH(bool, dark);
        QFETCH(QStringList, expected);
        Fixture f(Kind(kind), stripes, {"a", "b", "c", "d"});
        // The list has to be on screen and laid out before row rectangles and grabs mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(f.list.get()));
        f.list->selectRow(2);
        // Painted once in the other appearance first: the stripes follow the palette at once.
        f.render(dark ? lightPalette() : darkPalette());
        // The words "base" and "highlight" are resolved against this same palette, the one of the
        // second rendering, so colours kept from the first one fail the comparison.
        const QPalette palette = dark ? darkPalette() : lightPalette();
        const QImage image = f.render(palette);
        for (int row = 0; row < expected.size(); ++row) {
            QString want = expected.at(row);
            if (want == QLatin1String("base"))
                want = palette.color(QPalette::Base).name();
            else if (want == QLatin1String("highlight"))
                want = palette.color(QPalette::Highlight).name();
            // QColor::name() returns lower-case "#rrggbb", which is why the table spells its
            // colours that way.
            QCOMPARE(image.pixelColor(f.emptyPoint(row)).name(), want);
        }
    }

    // The same text in a selected row and its neighbours: bold only where the class paints the
    // selection itself.
    void selectedRowTextIsBold_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("bold");
        QTest::newRow("general") << int(General) << true;
        QTest::newRow("csv import") << int(CsvImport) << true;
        QTest::newRow("csv fit") << int(CsvFit) << false;
    }
    void selectedRowTextIsBold() {
        QFETCH(int, kind);
        QFETCH(bool, bold);
        // Broad letters leave a lot of ink, so the difference between normal and bold stands clear
        // of rounding and antialiasing.
        const QString text = QStringLiteral("WMWMWM WMWMWM");
        Fixture f(Kind(kind), true, {text, text, text});
        QVERIFY(QTest::qWaitForWindowExposed(f.list.get()));
        f.list->selectRow(1);
        const QImage image = f.render(lightPalette());
        const double before = ink(image, f.textCell(0));
        const double selected = ink(image, f.textCell(1));
        const double after = ink(image, f.textCell(2));
        // Without this floor, cells in which nothing was painted would pass the next comparison as
        // 0 against 0.
        QVERIFY(before > 20);
        // The unselected neighbours must agree within 5 percent, which shows that the measurement
        // is steady enough for the 15 percent limits below. With 200 before, after may lie from
        // 190 to 210, bold needs more than 230, and normal must stay between 170 and 230.
        QVERIFY2(std::abs(before - after) <= before / 20, qPrintable(QString::number(after)));
        if (bold)
            QVERIFY2(selected > before * 1.15,
                     qPrintable(QStringLiteral("%1 vs %2").arg(selected).arg(before)));
        else
            QVERIFY2(std::abs(selected - before) < before * 0.15,
                     qPrintable(QStringLiteral("%1 vs %2").arg(selected).arg(before)));
    }

    void fitColumns_data() {
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<QStringList>>("measured");  // per column; empty: hidden
        // Column three lists its heading alone, because "a" and "bb" are narrower and cannot set
        // the width.
        QTest::newRow("widest cell or heading")
            << QStringList{"Name", "Betrag", "Wide heading of a narrow column"}
            << QList<QStringList>{{"Max Mustermann", "12,50", "a"}, {"B", "1234567,89", "bb"}}
            << QList<QStringList>{{"Name", "Max Mustermann", "B"},
                                  {"Betrag", "12,50", "1234567,89"},
                                  {"Wide heading of a narrow column"}};
        // The fit skips texts that cannot widen a column; a tab takes far more room than a
        // character.
        QTest::newRow("short texts after a wide one")
            << QStringList{"H", "H"}
            << QList<QStringList>{{"a rather wide text", "wide text ending the column"},
                                  {"\t", "x"},
                                  {"a rather wide text", "\tx"},
                                  {"ab", "x"}}
            << QList<QStringList>{{"a rather wide text", "\t"}, {"wide text ending the column"}};
        // A heading of ":" hides the column at width 0 however wide its cells are, hence the long
        // cell text.
        QTest::newRow("colon heading is hidden")
            << QStringList{"A", ":"} << QList<QStringList>{{"x", "a very, very wide cell text"}}
            << QList<QStringList>{{"x"}, {}};
        // The entry "40" is a literal width and not a text to measure; fitColumns() treats it
        // specially, so the smallest width is checked without going through fitted().
        QTest::newRow("empty column is 40")
            << QStringList{""} << QList<QStringList>{{""}, {""}} << QList<QStringList>{{"40"}};
        QTest::newRow("no rows: headings alone")
            << QStringList{"A long heading", "H"} << QList<QStringList>{}
            << QList<QStringList>{{"A long heading"}, {"H"}};
        QTest::newRow("no columns")
            << QStringList{} << QList<QStringList>{} << QList<QStringList>{};
    }
    // The expected widths are measured with the list's own font, so the test holds on machines
    // with different fonts. An empty measured list stands for 0, the lone "40" for itself, and
    // anything else goes through fitted(). The outcome is compared twice, as the joined string and
    // section by section.
    void fitColumns() {
        QFETCH(QStringList, headings);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<QStringList>, measured);
        QStandardItemModel model(0, int(headings.size()));
        model.setHorizontalHeaderLabels(headings);
        for (const QStringList &row : rows) {
            QList<QStandardItem *> items;
            for (const QString &cell : row)
                items << new QStandardItem(cell);
            model.appendRow(items);
        }
        ARListBoxCSVFit list;
        list.setModel(&model);
        list.horizontalHeader()->hide();  // the heading counts even when not shown
        list.FitColumns();

        const QFontMetricsF metrics(list.font());
        QStringList expected;
        for (const QStringList &texts : measured) {
            if (texts.isEmpty())
                expected << QStringLiteral("0");
            else if (texts == QStringList{"40"})
                expected << QStringLiteral("40");
            else
                expected << QString::number(fitted(metrics, texts));
        }
        QCOMPARE(list.ColumnWidths(), expected.join(QLatin1Char(',')));
        for (int c = 0; c < expected.size(); ++c)
            QCOMPARE(list.horizontalHeader()->sectionSize(c), expected.at(c).toInt());
    }

    // The text first grows and is then cleared. Falling back to 40 proves that no maximum survives
    // from an earlier call, which the growing step alone could not show.
    void fitColumnsMeasuresEveryCallAfresh() {
        QStandardItemModel model(0, 1);
        model.setHorizontalHeaderLabels({"H"});
        model.appendRow(new QStandardItem(QStringLiteral("short")));
        ARListBoxCSVFit list;
        list.setModel(&model);
        list.FitColumns();
        const int narrow = list.horizontalHeader()->sectionSize(0);
        model.item(0)->setText(QStringLiteral("a much longer text than before"));
        list.FitColumns();
        QVERIFY(list.horizontalHeader()->sectionSize(0) > narrow);
        model.item(0)->setText(QString());
        list.FitColumns();
        QCOMPARE(list.ColumnWidths(), QStringLiteral("40"));
    }

    // The measuring without a list, as a worker runs it: it says how far it is and stops when
    // told to, with no widths and the rest unmeasured.
    void fitWidthsReportsAndStops() {
        // The one wide text sits in row 4000 of column 1, far behind thousands of empty ones, so
        // the result is right only if measuring goes on past the early progress reports.
        const int rows = 5000;
        int measured = 0;
        const auto heading = [](int) { return QStringLiteral("H"); };
        // The counter is captured by reference, so resetting it below also restarts the count for
        // the second run with the same function.
        const auto text = [&measured](int r, int c) {
            ++measured;
            return r == 4000 && c == 1 ? QStringLiteral("the widest text of all") : QString();
        };
        QList<qint64> done;
        const QList<int> widths =
            ARListBoxCSVFit::FitWidths(QFont(), rows, 2, heading, text, [&](qint64 d, qint64 all) {
                // A report with a wrong total is stored as -1. As the first entry it fails the
                // check for a positive start, and later on it breaks the ascending order, so the
                // checks below cover the total too.
                done << (all == rows ? d : -1);
                return true;
            });
        QCOMPARE(widths,
                 (QList<int>{40, fitted(QFontMetricsF(QFont()), {"the widest text of all"})}));
        QVERIFY(done.size() >= 3);
        QVERIFY(std::is_sorted(done.begin(), done.end()) && done.first() > 0);
        QCOMPARE(done.last(), qint64(rows));

        // The callback answers true once and then false. Exactly two answers show that no report
        // follows the refusal, and fewer than 5000 calls for the 10000 cells show that the rest
        // was left unmeasured.
        measured = 0;
        int answers = 0;
        QCOMPARE(ARListBoxCSVFit::FitWidths(QFont(), rows, 2, heading, text,
                                            [&](qint64, qint64) { return ++answers < 2; }),
                 QList<int>());
        QCOMPARE(answers, 2);
        QVERIFY(measured < rows);
    }

    // A width of 0 must survive the round trip through the string and not drop out, since
    // positions in the string stand for columns. A shorter string changes the leading columns
    // alone: "50" turns 80,0,120 into 50,0,120. The last check reads the value by name through
    // Qt's property system.
    void columnWidthsSetsSections() {
        QStandardItemModel model(1, 3);
        ARListBox list;
        list.setModel(&model);
        list.setColumnWidths(QStringLiteral("80,0,120"));
        QCOMPARE(list.horizontalHeader()->sectionSize(0), 80);
        QCOMPARE(list.horizontalHeader()->sectionSize(1), 0);
        QCOMPARE(list.horizontalHeader()->sectionSize(2), 120);
        QCOMPARE(list.ColumnWidths(), QStringLiteral("80,0,120"));
        list.setColumnWidths(QStringLiteral("50"));  // the others stay
        QCOMPARE(list.ColumnWidths(), QStringLiteral("50,0,120"));
        QCOMPARE(list.property("ColumnWidths").toString(), QStringLiteral("50,0,120"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after the class
// definition.
PACTILO_TEST_CLASS(ARListBoxTest)
#include "ARListBoxTest.moc"
