/*
 * Drives the price chart and year chart windows against a fresh database and checks what they
 * draw, page and save. A test first inserts contracts and prices and sets the globals in Module1,
 * because a window draws its chart as it opens. It then changes the size, page, colour or data and
 * reads the outcome from Limit, the page popup, lastChart() and the count of drawings. Saving runs
 * through DialogCatcher, which answers the file dialog and collects the messages, so no test waits
 * for a user.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <QTimer>
#include <QtTest/QtTest>

#include "PriceFixture.h"
#include "core/Paths.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/WindowState.h"
#include "prices/wChartYear.h"
#include "prices/wPreisGrafik.h"
#include "reports/WindowReport.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"

namespace {

using testsupport::DialogCatcher;

// The page popup's entries, each "offset,count" as in the SQL LIMIT. The list is empty when all
// rows fit on one page.
QStringList pages(ChartWindow *w) {
    QStringList out;
    for (int r = 0; r < w->pmSelektor()->count(); ++r)
        out << w->pmSelektor()->itemText(r);
    return out;
}

// Puts a new object in the global instead of changing the old one, so a window that still holds
// the earlier entry is not affected.
void setCurrent(qint64 contract, const QString &name) {
    auto entry = std::make_shared<PreisHistorie>();
    entry->vertrag_id = contract;
    entry->vertrag_name = name;
    Module1::CurrentPH = entry;
}

// Contract 7 "Gas" with n prices, one per year from 2000 on, inserted in reverse date order.
void gasPrices(int n) {
    fixture::contract({{"vID", 7}, {"vbezeichnung", "Gas"}});
    // The price tells the row: in date order, row i costs 10 + i. With n = 12 the prices run from
    // 10 to 21, so a page that starts at offset 5 must begin with 15. The reverse insertion would
    // show up as falling prices if the chart did not sort.
    for (int i = n - 1; i >= 0; --i)
        fixture::price(7, 10 + i, QStringLiteral("%1-01-01 00:00:00").arg(2000 + i));
}

// The format and size of a picture file as Pillow reads it.
QString readWithPillow(const QString &path) {
    // Opening a picture in Pillow reads little more than its header; load() decodes the pixels
    // too, so a file cut short fails here. The answer reads like "PNG 800 600".
    return testsupport::readWithPillow(
        path, QStringLiteral("im.load()\nprint(im.format, im.size[0], im.size[1])"));
}

// A chart window does not draw inside resize() but later, from the event loop. The first
// processEvents() delivers the resize, the short wait lets a timer that it started run out, and
// the last call handles what that left behind. Without these a test would read the chart of the
// old size.
void resizeTo(QWidget *w, int width) {
    w->resize(width, w->height());
    QCoreApplication::processEvents();
    QTest::qWait(1);
    QCoreApplication::processEvents();
}

}  // namespace

class ChartWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected texts, such as "Fee in €" and "129.00 €", hold for one money format only, so it
    // is fixed before the first test.
    void initTestCase() {
        fixture::englishMoney();
        // The other tests draw on the plain white plot unless they choose.
        Module1::GfxBackColor = QStringLiteral("White");
    }
    // Runs before each test and also puts right what an earlier one left when a failed check ended
    // it halfway, such as LaunchAfterSaving still being on. ContractType is not set here, so a
    // test that opens the year chart directly sets it first.
    void init() {
        // Frames kept by title would carry one test's window size into the next.
        QFile::remove(WindowState::StateFilePath());
        fixture::freshDatabase();
        Module1::GfxBackColor = QStringLiteral("White");
        Module1::LaunchAfterSaving = false;
    }
    // Called after a failed test as well. The year chart is one shared window, so one left open
    // would hand its old chart to the next test.
    void cleanup() {
        testsupport::closeAllWindows();
        Module1::CurrentPH.reset();
    }

    // No entry is current here, so open() gives a null pointer and one beep instead of an empty
    // window. The counter has to exist before the call to hear it.
    void priceChartWithoutCurrentEntryOpensNothing() {
        fixture::Beeps beeps;
        QVERIFY(!wPreisGrafik::open());
        QCOMPARE(beeps.count, 1);
    }

    // The rows go in as 30, 0, 20, 5 and must come out as 0, 20, 30, 5. A price of 0 keeps its
    // bar, and the row whose date can't be read is not dropped but comes last with an empty label.
    // The 99 belongs to contract 3 and must not appear.
    void priceChartBarsInDateOrder() {
        fixture::contract({{"vID", 2}, {"vbezeichnung", "Water & Co"}});
        fixture::price(2, 30, QStringLiteral("2019-03-01 00:00:00"));
        fixture::price(2, 0, QStringLiteral("2017-03-01 00:00:00"));
        fixture::price(2, 20, QStringLiteral("2018-03-01 00:00:00"));
        fixture::price(2, 5, QStringLiteral("garbage"));
        fixture::price(3, 99, QStringLiteral("2018-03-01 00:00:00"));  // another contract
        setCurrent(2, QStringLiteral("Water & Co"));
        wPreisGrafik *w = wPreisGrafik::open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Water & Co"));
        QCOMPARE(w->size().width(), 800);
        const chart::BarChartModel &chart = w->lastChart();
        QCOMPARE(chart.title, QStringLiteral("Water & Co"));
        QCOMPARE(chart.values, (QList<double>{0, 20, 30, 5}));
        QCOMPARE(chart.labels, (QStringList{Texts::shortDate(QDate(2017, 3, 1)),
                                            Texts::shortDate(QDate(2018, 3, 1)),
                                            Texts::shortDate(QDate(2019, 3, 1)), QString()}));
        QCOMPARE(chart.axisTitle, QStringLiteral("Fee in €"));
        QCOMPARE(chart.currency, QStringLiteral("€"));
        QCOMPARE(chart.size, w->canvas()->size());
        QVERIFY(!w->pmSelektor()->isVisible());
        // It keeps the contract it opened with.
        setCurrent(3, QStringLiteral("Other"));
        // Contract 3 has a single price, so a window that looked at the global again would now
        // draw one bar instead of four.
        w->MakeChart(false, QString());
        QCOMPARE(w->lastChart().values.size(), 4);
    }

    // The widths sit on both sides of each step: 5 bars below 1000, 10 from 1000 to 1299 and 15
    // from 1300 on.
    void barsPerPageByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bars");
        QTest::newRow("999") << 999 << 5;
        QTest::newRow("1000") << 1000 << 10;
        QTest::newRow("1299") << 1299 << 10;
        QTest::newRow("1300") << 1300 << 15;
    }
    void barsPerPageByWidth() {
        QFETCH(int, width);
        QFETCH(int, bars);
        gasPrices(3);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        resizeTo(w, width);
        QCOMPARE(w->AnzahlBars, bars);
        // Three prices fit on one page at each of these widths, so there is no paging. Limit is
        // then "-1", which SQLite takes as no limit.
        QCOMPARE(w->Limit, QStringLiteral("-1"));
    }

    // Paging starts with the first row that does not fit: 5 rows need no popup, 6 give a second
    // page with one bar. The last entry counts only the rows left, as in "10,2" for 12 rows, and
    // 10 rows make two full pages without an empty third.
    void pagesOfTheRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("5") << 5 << QStringList{};
        QTest::newRow("6") << 6 << QStringList{"0,5", "5,1"};
        QTest::newRow("10") << 10 << QStringList{"0,5", "5,5"};
        QTest::newRow("12") << 12 << QStringList{"0,5", "5,5", "10,2"};
    }
    void pagesOfTheRows() {
        QFETCH(int, rows);
        QFETCH(QStringList, pages);
        gasPrices(rows);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        QCOMPARE(w->AnzahlBars, 5);
        // The fetched list hides the helper of the same name, so the helper needs the leading
        // "::".
        QCOMPARE(::pages(w), pages);
        // isVisibleTo(w) asks whether the control would show with its window, so the answer does
        // not depend on the window itself being on screen.
        QCOMPARE(w->pmSelektor()->isVisibleTo(w), !pages.isEmpty());
        QCOMPARE(w->lbSelektor()->isVisibleTo(w), !pages.isEmpty());
        QCOMPARE(w->Rectangle1()->isVisibleTo(w), !pages.isEmpty());
        if (pages.isEmpty()) {
            QCOMPARE(w->lastChart().values.size(), rows);
            return;
        }
        // The first page, the earliest prices, is on view and chosen.
        QCOMPARE(w->Limit, QStringLiteral("0,5"));
        QCOMPARE(w->pmSelektor()->currentIndex(), 0);
        QCOMPARE(w->lastChart().values, (QList<double>{10, 11, 12, 13, 14}));
        // Choosing an entry redraws at once. Page "5,5" skips the rows costing 10 to 14, so its
        // first bar is 15, and the popup must still hold the same entries afterwards.
        w->pmSelektor()->setCurrentIndex(1);
        QCOMPARE(w->Limit, pages.at(1));
        QCOMPARE(w->lastChart().values.first(), 15.0);
        QCOMPARE(::pages(w), pages);
    }

    // A long title never runs under the page popup's label; the saved chart keeps it centred.
    void titleMakesWayForThePageLabel() {
        gasPrices(12);
        setCurrent(7, QStringLiteral("Home & Contents Insurance Premium"));
        wPreisGrafik *w = wPreisGrafik::open();
        QVERIFY(w->lbSelektor()->isVisibleTo(w));
        const QLabel *label = w->lbSelektor();
        // Takes the right end of the label's text and not of its widget, since the title may use
        // the free space beside the words.
        const int textRight = label->x() + label->fontMetrics().horizontalAdvance(label->text());
        const QImage picture = w->canvas()->picture();
        const qreal ratio = picture.devicePixelRatio();
        int underLabel = 0, title = 0;
        // Counts dark pixels in the band that holds the title, from 8 to 31 in window units. The
        // picture is in device pixels, so the rows are multiplied by the ratio and x is divided by
        // it again. At a ratio of 2 the loop covers picture rows 16 to 61.
        for (int y = int(8 * ratio); y < int(31 * ratio); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 96)
                    ++(x / ratio < textRight + 2 ? underLabel : title);
        QCOMPARE(underLabel, 0);
        // Without this, a title that was not drawn at all would pass the check before it.
        QVERIFY(title > 0);
        // The move to the right is made for the screen only; the chart model still carries no
        // offset.
        QCOMPARE(w->lastChart().titleLeft, 0);
    }

    // With 31 rows and 15 to a page, two pages are full and the third holds the one row left.
    void fifteenPerPage() {
        gasPrices(31);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        resizeTo(w, 1300);
        QCOMPARE(::pages(w), (QStringList{"0,15", "15,15", "30,1"}));
    }

    // A page chosen for 5 bars has no match once 10 fit, so a new width builds the entries again
    // and starts at the first. At 1300 the 12 rows fit within 15, so the paging goes away
    // altogether: Limit is "-1" again, the popup hides and all rows are drawn.
    void resizeReturnsToTheFirstPage() {
        gasPrices(12);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        w->pmSelektor()->setCurrentIndex(1);
        QCOMPARE(w->Limit, QStringLiteral("5,5"));
        resizeTo(w, 1000);
        QCOMPARE(::pages(w), (QStringList{"0,10", "10,2"}));
        QCOMPARE(w->Limit, QStringLiteral("0,10"));
        resizeTo(w, 1300);
        QCOMPARE(w->Limit, QStringLiteral("-1"));
        QVERIFY(!w->pmSelektor()->isVisibleTo(w));
        QCOMPARE(w->lastChart().values.size(), 12);
    }

    void manyResizesInOneTurnDrawOnce() {
        gasPrices(3);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        // Lets the drawings still due from opening happen first, so that the count below starts
        // from a settled number.
        QCoreApplication::processEvents();
        const int before = w->canvas()->drawings();
        for (int i = 0; i < 20; ++i)
            w->resize(820 + i, 600);
        // The loop never returns to the event loop, so nothing may be drawn yet. The twenty
        // resizes then share one drawing, made at the last width, 820 + 19 = 839. Drawing inside
        // the resize would make dragging the window's edge slow.
        QCOMPARE(w->canvas()->drawings(), before);
        QTRY_COMPARE(w->canvas()->drawings(), before + 1);
        QCOMPARE(w->lastChart().size.width(), 839);
        w->showMaximized();
        QTRY_COMPARE(w->canvas()->drawings(), before + 2);
    }

    void backgroundMenu() {
        gasPrices(12);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        // The actions are heading, separator, Green, Blue, Grey, White, so at(2) is Green and
        // at(3) is Blue. The colour travels in the action's data, which is empty for the heading
        // and the separator.
        QMenu *menu = w->ConstructContextualMenu();
        QStringList texts;
        QStringList tags;
        for (QAction *a : menu->actions()) {
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            tags << a->data().toString();
            QVERIFY(!a->isCheckable());
        }
        QCOMPARE(texts,
                 (QStringList{"Select background color", "-", "Green", "Blue", "Grey", "White"}));
        QCOMPARE(tags, (QStringList{"", "", "Green", "Blue", "Grey", "White"}));
        // Leaves the first page, or the return to "0,5" after the colour choice could not be seen.
        w->pmSelektor()->setCurrentIndex(2);
        w->ContextualMenuAction(menu->actions().at(2));
        QCOMPARE(Module1::GfxBackColor, QStringLiteral("Green"));
        QCOMPARE(w->lastChart().background, QStringLiteral("Green"));
        QCOMPARE(w->Limit, QStringLiteral("0,5"));  // the price chart goes back to page 1
        w->pmSelektor()->setCurrentIndex(1);
        w->ContextualMenuAction(menu->actions().at(0));  // the heading: no colour, a redraw
        QCOMPARE(Module1::GfxBackColor, QStringLiteral("Green"));
        QCOMPARE(w->Limit, QStringLiteral("0,5"));
        delete menu;
    }

    // A year's cost is the fee times the payments in a year: 10 monthly gives 120, 9 yearly stays
    // 9, 25 each quarter gives 100, and "None" gives 0 but keeps its bar. With both kinds on view
    // the title adds up the expenses alone, 120 + 9 + 0 = 129, while the income still has its bar.
    // The bars follow the names without regard to case; a plain byte order would put "Club" before
    // "abc".
    void yearChartTotalsAndLabels_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("title");
        QTest::newRow("both") << QString()
                              << QStringList{"abcdefghijkl", "abcdefghijkm..", "Club", "Salary"}
                              << QList<double>{120, 9, 0, 100} << "Total spent per year 129.00 €";
        QTest::newRow("income") << "Einnahmen" << QStringList{"Salary"} << QList<double>{100}
                                << "Total revenues per year 100.00 €";
        QTest::newRow("expense") << "Ausgaben"
                                 << QStringList{"abcdefghijkl", "abcdefghijkm..", "Club"}
                                 << QList<double>{120, 9, 0} << "Total spent per year 129.00 €";
    }
    void yearChartTotalsAndLabels() {
        QFETCH(QString, type);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, values);
        QFETCH(QString, title);
        // This name has exactly 12 characters and stays whole. The next has 13, so it is cut to
        // its first 12 and gets two dots.
        fixture::contract({{"vID", 1},
                           {"vbezeichnung", "abcdefghijkl"},
                           {"beitrag", "10"},
                           {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"}});
        // The inactive mark is NULL here, which counts as active: the contract must be in the
        // chart.
        fixture::contract({{"vID", 2},
                           {"vbezeichnung", "abcdefghijkmn"},
                           {"beitrag", "9"},
                           {"zahlungsweise", "Year"},
                           {"vtype", "Ausgaben"},
                           {"isinactive", QVariant()}});
        fixture::contract({{"vID", 3},
                           {"vbezeichnung", "Salary"},
                           {"beitrag", "25"},
                           {"zahlungsweise", "Quartal"},
                           {"vtype", "Einnahmen"}});
        fixture::contract({{"vID", 4},
                           {"vbezeichnung", "Club"},
                           {"beitrag", "50"},
                           {"zahlungsweise", "None"},
                           {"vtype", "Ausgaben"}});
        // An inactive contract gets neither a bar nor a share of the total, even though its 99 a
        // month would be the largest bar.
        fixture::contract({{"vID", 5},
                           {"vbezeichnung", "Old"},
                           {"beitrag", "99"},
                           {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"},
                           {"isinactive", 1}});
        // Marked inactive by another program, as a text.
        fixture::contract({{"vID", 6},
                           {"vbezeichnung", "Retired"},
                           {"beitrag", "77"},
                           {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"},
                           {"isinactive", "true"}});
        // Has to be set before instance(), which draws with the type it finds.
        Module1::ContractType = type;
        wChartYear *w = wChartYear::instance();
        QCOMPARE(w->windowTitle(), QStringLiteral("Year Overview"));
        QCOMPARE(w->lastChart().labels, labels);
        QCOMPARE(w->lastChart().values, values);
        QCOMPARE(w->lastChart().title, title);
        QCOMPARE(wChartYear::instance(), w);
    }

    void yearChartTotalCoversEveryPage() {
        // The two-digit numbers keep the order of the names the same as that of the numbers;
        // without the zero, "C2" would come after "C10" and the last page would hold other
        // contracts.
        for (int i = 0; i < 12; ++i)
            fixture::contract(
                {{"vID", i + 1},
                 {"vbezeichnung", QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'))},
                 {"beitrag", "1"},
                 {"zahlungsweise", "Year"},
                 {"vtype", "Ausgaben"}});
        Module1::ContractType = QStringLiteral("Ausgaben");
        wChartYear *w = wChartYear::instance();
        QCOMPARE(pages(w), (QStringList{"0,5", "5,5", "10,2"}));
        QCOMPARE(w->lastChart().values.size(), 5);
        // Each contract costs 1 a year, so a sum over the visible page alone would be 5 here and 2
        // on the last page. The title must say 12 on both.
        QCOMPARE(w->Summe, 12.0);
        QCOMPARE(w->lastChart().title, QStringLiteral("Total spent per year 12.00 €"));
        w->pmSelektor()->setCurrentIndex(2);
        QCOMPARE(w->lastChart().labels, (QStringList{"C10", "C11"}));
        QCOMPARE(w->lastChart().title, QStringLiteral("Total spent per year 12.00 €"));
        // A background choice keeps the year chart's page.
        QMenu *menu = w->ConstructContextualMenu();
        // The price chart goes back to its first page on the same action, so the shared menu code
        // must not reset Limit for both windows.
        w->ContextualMenuAction(menu->actions().at(3));
        QCOMPARE(w->Limit, QStringLiteral("10,2"));
        QCOMPARE(Module1::GfxBackColor, QStringLiteral("Blue"));
        delete menu;
    }

    // With no contracts the window still opens, with no bars and a total of zero, unlike the price
    // chart, which refuses to open without an entry.
    void emptyYearChart() {
        Module1::ContractType = QString();
        wChartYear *w = wChartYear::instance();
        QVERIFY(w->lastChart().values.isEmpty());
        QCOMPARE(w->lastChart().title, QStringLiteral("Total spent per year 0.00 €"));
    }

    void costOverviewChartsItemShowsTheYearChart() {
        fixture::contract({{"vID", 1},
                           {"vbezeichnung", "A"},
                           {"beitrag", "1"},
                           {"zahlungsweise", "Year"},
                           {"vtype", "Ausgaben"}});
        WindowReport *report = WindowReport::instance();
        report->Show();
        fixture::item(report->ToolbarReport1(), "tbEinnahmen")->trigger();
        QCOMPARE(Module1::ContractType, QStringLiteral("Einnahmen"));
        fixture::item(report->ToolbarReport1(), "tbCharts")->trigger();
        // Asks for the existing window, since instance() would make one itself and so hide a
        // button that did nothing.
        wChartYear *w = wChartYear::existing();
        QVERIFY(w);
        const int drawings = w->canvas()->drawings();
        // A second click finds the window open and must neither make another nor draw the chart
        // again.
        fixture::item(report->ToolbarReport1(), "tbCharts")->trigger();
        QCOMPARE(wChartYear::existing(), w);
        QCOMPARE(w->canvas()->drawings(), drawings);
    }

    void failedQueryKeepsThePicture() {
        DialogCatcher dialogs;
        gasPrices(2);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        const int drawings = w->canvas()->drawings();
        // With the table renamed the next query fails. MakeChart must then return false before it
        // touches the canvas, so the last good chart stays on view, and the user gets a single
        // message with the database's own reason.
        QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE preise RENAME TO gone")));
        QVERIFY(!w->MakeChart(false, QString()));
        QCOMPARE(w->canvas()->drawings(), drawings);
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral(
                     "Error on database show contracts history: no such table: preise")});
    }

    // A table damaged halfway along draws and writes nothing: the damaged file's message, the
    // chart as it was, and an earlier file keeps its bytes.
    void aDamagedTableDrawsAndWritesNothing_data() {
        QTest::addColumn<bool>("yearChart");
        QTest::newRow("year chart") << true;
        QTest::newRow("price chart") << false;
    }
    void aDamagedTableDrawsAndWritesNothing() {
        QFETCH(bool, yearChart);
        // Thousands of rows spread each table over many pages of the database file, so the damage
        // can lie behind rows that still read well. That is the hard case: the query starts
        // normally and breaks off partway, and the rows read so far must not pass for a whole
        // chart.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO vertrag (vID, vbezeichnung, beitrag, zahlungsweise, vtype, isinactive) "
            "SELECT i, printf('Contract %d with a longer name', i), '10', 'Month', 'Ausgaben', 0 "
            "FROM n")));
        // The years run from 1001 to 5000, always four digits, so the dates sort the same as text
        // and as dates.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
            "INSERT INTO preise (vertrag_id, preis, datum) SELECT 7, i, "
            "printf('%04d-01-01 00:00:00', 1000 + i) FROM n")));
        setCurrent(7, QStringLiteral("Gas"));
        Module1::ContractType = QStringLiteral("Ausgaben");
        // The cast gives both branches of the conditional one pointer type, the base class of the
        // two windows.
        ChartWindow *w =
            yearChart ? static_cast<ChartWindow *>(wChartYear::instance()) : wPreisGrafik::open();
        QVERIFY(w);
        const int drawings = w->canvas()->drawings();
        // The damage comes after the window has drawn from the good table, so there is a chart to
        // keep and a count to compare with.
        QVERIFY(testsupport::damageOpenDatabase(yearChart ? QStringLiteral("vertrag")
                                                          : QStringLiteral("preise")));
        const QString path = testsupport::freshDir(QStringLiteral("damaged")) + "/chart.png";
        testsupport::writeFile(path, "an earlier chart");

        DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        // Asks for a save, yet the failed read has to end it before the file dialog: the answer
        // prepared above must stay unused.
        QVERIFY(!w->MakeChart(true, QStringLiteral("PNG")));
        QCOMPARE(dialogs.messages, QStringList{testsupport::damagedDatabaseMessage()});
        QVERIFY(dialogs.fileRequests.isEmpty());
        QCOMPARE(testsupport::fileBytes(path), QByteArray("an earlier chart"));
        QCOMPARE(w->canvas()->drawings(), drawings);
    }

    // The limit is bound as values and not pasted into the SQL text. One number gives "LIMIT ?"
    // and a pair gives "LIMIT ?,?", so the number of placeholders has to match the number of
    // values.
    void boundLimitReadsAsTheStatement() {
        gasPrices(3);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        QCOMPARE(w->limitClause(), QStringLiteral("LIMIT ?"));
        QCOMPARE(w->limitValues(), QVariantList{qint64(-1)});
        w->Limit = QStringLiteral("5,5");
        QCOMPARE(w->limitClause(), QStringLiteral("LIMIT ?,?"));
        QCOMPARE(w->limitValues(), (QVariantList{qint64(5), qint64(5)}));
        // Text that is not a number or a pair reads as -1, so the query shows all rows and the
        // words after the semicolon do nothing.
        w->Limit = QStringLiteral("5; DROP TABLE preise");
        QCOMPARE(w->limitValues(), QVariantList{qint64(-1)});
        QVERIFY(w->MakeChart(false, QString()));
        QVERIFY(Module1::db().tableExists(QStringLiteral("preise")));
    }

    // The suffix and Pillow's name for a format can differ, as with "jpg" and "JPEG". The two
    // vector formats have no Pillow name and are checked by other means.
    void saveCommandsWriteEachFormat_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("pillowFormat");  // "" for the vector formats
        QTest::newRow("PNG") << "MnuPixelFormatPNG"
                             << "png"
                             << "PNG";
        QTest::newRow("JPG") << "MnuPixelFormatJPG"
                             << "jpg"
                             << "JPEG";
        QTest::newRow("GIF") << "MnuPixelFormatGIF"
                             << "gif"
                             << "GIF";
        QTest::newRow("BMP") << "MnuPixelFormatBMP"
                             << "bmp"
                             << "BMP";
        QTest::newRow("PDF") << "MnuVectorFormatPDF"
                             << "pdf"
                             << "";
        QTest::newRow("SVG") << "MnuVectorFormatSVG"
                             << "svg"
                             << "";
    }
    void saveCommandsWriteEachFormat() {
        QFETCH(QString, item);
        QFETCH(QString, suffix);
        QFETCH(QString, pillowFormat);
        const QString pictures = testsupport::picturesDir();
        DialogCatcher dialogs;
        gasPrices(3);
        setCurrent(7, QStringLiteral("Gas/Oil"));
        // The name is no good as a file name: the dot would hide the file and the slash would
        // point into a folder. The dialog must suggest "Gas-Oil", without the dot and with a
        // hyphen for the slash.
        Module1::CurrentPH->vertrag_name = QStringLiteral(".Gas/Oil");
        wPreisGrafik *w = wPreisGrafik::open();
        // The window is taller than its canvas by whatever else it holds. Adding that difference
        // makes the canvas itself 800 by 600, the size each written file is compared with.
        w->resize(800, 600 + w->height() - w->canvas()->height());
        QCoreApplication::processEvents();
        QTRY_COMPARE(w->canvas()->size(), QSize(800, 600));
        QTest::qWait(1);
        const QString folder = testsupport::freshDir(QStringLiteral("charts"));
        const QString path = folder + QStringLiteral("/chart.") + suffix;
        // Saved over an earlier chart, which keeps its permissions.
        testsupport::writeFile(path, "an earlier chart");
        // Owner read and write plus group read, a set that a newly made file would hardly get by
        // chance.
        const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, mode));
        dialogs.fileAnswers = {path};
        QList<QUrl> opened;
        // Catches the address that would be opened after saving, so no other program starts. The
        // function refers to the local list, so it is taken out again right after the command.
        Module1::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        Module1::LaunchAfterSaving = true;
        QVERIFY(MainMenuBar::instance()->dispatch(item, w));
        Module1::setUrlOpener({});
        QCOMPARE(dialogs.fileRequests.size(), 1);
        const Dialogs::FileRequest asked = dialogs.fileRequests.first();
        QCOMPARE(asked.title, QStringLiteral("Save graphics as..."));
        QCOMPARE(asked.prompt, QStringLiteral("Enter a file name or select a file"));
        QCOMPARE(asked.start, pictures + QStringLiteral("/Gas-Oil"));
        QCOMPARE(asked.defaultSuffix, suffix);
        QVERIFY(!asked.nameFilters.isEmpty());
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(QFileInfo(path).size() > 0);
        // Qt reports the current user's rights a second time in the bits 0x0700. The mask 0x7077
        // drops those and keeps the owner, group and others, which is what was set above.
        QCOMPARE(QFileInfo(path).permissions() & QFile::Permissions(0x7077), mode);
        // Hidden entries are listed too, so a temporary file left beside the chart would fail the
        // test.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(path).fileName()});
        if (!pillowFormat.isEmpty()) {
            QCOMPARE(readWithPillow(path), pillowFormat + QStringLiteral(" 800 600"));
        }
        if (suffix == QLatin1String("svg")) {
            QSvgRenderer svg(path);
            // Neither vector format may scale the chart: the SVG's view box equals the canvas, and
            // the PDF has one point for each canvas pixel.
            QCOMPARE(svg.viewBox(), QRect(0, 0, 800, 600));
        } else if (suffix == QLatin1String("pdf")) {
            const QString info = testsupport::runProgram(QStringLiteral("pdfinfo"), {path}).text();
            QVERIFY2(info.contains(QStringLiteral("800 x 600 pts")), qPrintable(info));
        } else {
            QImageReader reader(path);
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(800, 600));
            // The white plot right of the last bar, between two grid lines.
            const QRgb plot = image.pixel(720, 310);
            // The limit is 240 and not 255 because JPEG may shift the white a little.
            QVERIFY(qRed(plot) > 240 && qGreen(plot) > 240 && qBlue(plot) > 240);
        }
    }

    // Charts of every format start in Pictures, then where the last chart went.
    void chartsStartWhereTheLastChartWent() {
        const QString pictures = testsupport::picturesDir();
        DialogCatcher dialogs;
        gasPrices(2);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        const QString folder = testsupport::freshDir(QStringLiteral("last charts"));
        // Holds one answer for two requests: the first save goes through and the second dialog
        // counts as cancelled. The second must still start in the first one's folder, although the
        // format has changed from PNG to PDF.
        dialogs.fileAnswers = {folder + QStringLiteral("/gas.png")};
        QVERIFY(w->MakeChart(true, QStringLiteral("PNG")));
        QVERIFY(w->MakeChart(true, QStringLiteral("PDF")));  // cancelled
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QCOMPARE(dialogs.fileRequests[0].start, pictures + QStringLiteral("/Gas"));
        QCOMPARE(dialogs.fileRequests[1].start, folder + QStringLiteral("/Gas"));
        QVERIFY(QFileInfo(folder + QStringLiteral("/gas.png")).size() > 0);
    }

    void cancelWritesNothingAndFailureIsShown() {
        DialogCatcher dialogs;
        gasPrices(2);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        const int drawings = w->canvas()->drawings();
        // Cancelling is no failure: MakeChart returns true and shows no message. The chart is
        // still drawn once more, as the drawing comes before the question for a file name.
        QVERIFY(w->MakeChart(true, QStringLiteral("PNG")));  // cancelled
        QCOMPARE(w->canvas()->drawings(), drawings + 1);
        QVERIFY(dialogs.messages.isEmpty());

        // A folder that is not there: no file can be made in it, whoever runs the test.
        const QString path =
            testsupport::freshDir(QStringLiteral("gone")) + QStringLiteral("/missing/chart.png");
        dialogs.fileAnswers = {path};
        QList<QUrl> opened;
        Module1::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        // Opening after saving is on, so the empty list below proves that a failed save opens
        // nothing.
        Module1::LaunchAfterSaving = true;
        QVERIFY(!w->MakeChart(true, QStringLiteral("PNG")));
        Module1::setUrlOpener({});
        QVERIFY(!QFile::exists(path));
        QVERIFY(opened.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().startsWith(
            QString(QStringLiteral("The chart could not be saved as ") + path)));
    }

    // The chart is written beside the chosen file, which takes its name only once it is whole.
    void aFailedSaveLeavesTheFileItWouldReplace_data() {
        // The fault goes through the table as a plain int, because an enum would have to be
        // registered with Qt's meta types first, and is cast back where the target is made.
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("fault");
        using F = testsupport::FailingTarget::Fault;
        // Each format gets its own row, so one whose writer missed the error of a full disk, or
        // wrote straight into the chosen file, is found by name.
        for (const char *format : {"PNG", "JPG", "GIF", "BMP", "PDF", "SVG"})
            QTest::addRow("%s, disk full over an earlier file", format)
                << QString::fromLatin1(format) << int(F::DiskFull);
        QTest::newRow("PNG, the name of a folder") << "PNG" << int(F::NameOfAFolder);
    }
    void aFailedSaveLeavesTheFileItWouldReplace() {
        QFETCH(QString, format);
        QFETCH(int, fault);
        DialogCatcher dialogs;
        gasPrices(2);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        const testsupport::FailingTarget target(testsupport::FailingTarget::Fault(fault),
                                                QStringLiteral("chart"));
        dialogs.fileAnswers = {target.path};
        QList<QUrl> opened;
        Module1::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        Module1::LaunchAfterSaving = true;
        // Starts as true, so the check below also fails if the target never runs the function it
        // is given.
        bool saved = true;
        target.save([&] { saved = w->MakeChart(true, format); });
        Module1::setUrlOpener({});
        QVERIFY(!saved);
        QCOMPARE(target.contents(), target.before);
        QVERIFY(opened.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().startsWith(
                     QStringLiteral("The chart could not be saved as ") + target.path + ": "),
                 qPrintable(dialogs.messages.first()));
        // Only the full disk has a fixed reason to compare the end of the message with; for the
        // folder's name the start of the message is enough.
        if (target.fault == testsupport::FailingTarget::Fault::DiskFull)
            QVERIFY2(
                dialogs.messages.first().endsWith(testsupport::FailingTarget::diskFullReason()),
                qPrintable(dialogs.messages.first()));
    }

    void saveWhilePagingSavesTheFirstPage() {
        DialogCatcher dialogs;
        gasPrices(3);
        setCurrent(7, QStringLiteral("Gas"));
        wPreisGrafik *w = wPreisGrafik::open();
        QCOMPARE(w->Limit, QStringLiteral("-1"));
        // New prices while all rows were on view: the save's drawing turns to paging.
        for (int i = 0; i < 4; ++i)
            fixture::price(7, 50 + i, QStringLiteral("2030-01-0%1 00:00:00").arg(i + 1));
        const QString path =
            testsupport::freshDir(QStringLiteral("paged")) + QStringLiteral("/chart.svg");
        dialogs.fileAnswers = {path};
        QVERIFY(w->MakeChart(true, QStringLiteral("SVG")));
        QCOMPARE(w->Limit, QStringLiteral("0,5"));
        // Turning to paging makes the chart anew during the save, which must not ask for the file
        // a second time.
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(QFile::exists(path));
        QCOMPARE(w->lastChart().values.size(), 5);
    }

    void framesAndWindowMenuEntries() {
        gasPrices(1);
        setCurrent(7, QStringLiteral("Gas"));
        // Other windows may already have entries, so the test compares differences and not fixed
        // numbers.
        const int before = int(MainMenuBar::instance()->windowEntries().size());
        wPreisGrafik *first = wPreisGrafik::open();
        // Unlike the year chart, each open() makes another window, even for the same contract.
        // Each has its own menu entry, which has to go as soon as that window closes, or the menu
        // would offer a window that is no longer there.
        wPreisGrafik *second = wPreisGrafik::open();
        QCOMPARE(MainMenuBar::instance()->windowEntries().size(), before + 2);
        first->close();
        QCOMPARE(MainMenuBar::instance()->windowEntries().size(), before + 1);
        second->close();
        QCOMPARE(MainMenuBar::instance()->windowEntries().size(), before);
    }
};

PACTILO_TEST_CLASS(ChartWindowsTest)
#include "ChartWindowsTest.moc"
