/*
 * Checks the window that lists the active contracts with their cost per year and hands that list
 * on to the clipboard, the export, the print preview and the year chart. The tests fill a small
 * database, open the window through instance(), drive it by its toolbar actions and interval
 * popup, and compare the listed cells, the total label and the static fields of Module1 that other
 * windows read. Since those statics and the default locale outlive a window, init() sets the ones
 * the tests start from and cleanup() closes the windows, so that the next instance() lists the new
 * data. Rows that a test needs at opening must therefore be stored before its first call of
 * instance().
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QtTest/QtTest>

#include "controls/ARListBox.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "importexport/wExport.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/SingleWindow.h"
#include "overview/WindowOverview.h"
#include "platform/reportkit/viewer/ReportViewer.h"
#include "prices/wChartYear.h"
#include "reports/ReportJob.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/WindowReport.h"
#include "support/ReportFixture.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// Gives per year: Phone 10 x 12 = 120, Car 9, Salary 1000 x 12 = 12000 as income, and Club 0. The
// expenses add up to 129, the number most expected totals below derive from. Changing an amount
// here means changing those texts too.
void costFixture() {
    fixture::freshDatabase();
    fixture::partner(1, QStringLiteral("Tele & Co"));
    fixture::contract({{"vID", 1}, {"vbezeichnung", "Phone"}, {"vnummer", "P1"}, {"vpartner_id", 1},
                       {"beitrag", "10"}, {"zahlungsweise", "Month"}, {"vtype", "Ausgaben"}});
    fixture::contract({{"vID", 2}, {"vbezeichnung", "Car"}, {"beitrag", "9"}, {"zahlungsweise", "Year"},
                       {"vtype", "Ausgaben"}});
    fixture::contract({{"vID", 3}, {"vbezeichnung", "Salary"}, {"beitrag", "1000"},
                       {"zahlungsweise", "Month"}, {"vtype", "Einnahmen"}});
    // The interval "None" makes the yearly cost 0 in spite of the 50 stored, yet the contract is
    // still listed.
    fixture::contract({{"vID", 4}, {"vbezeichnung", "Club"}, {"beitrag", "50"}, {"zahlungsweise", "None"},
                       {"vtype", "Ausgaben"}});
    // Inactive, so it must stay out of the list and the totals; counted by mistake, it would add
    // 99 x 12 = 1188.
    fixture::contract({{"vID", 5}, {"vbezeichnung", "Old"}, {"beitrag", "99"}, {"zahlungsweise", "Month"},
                       {"vtype", "Ausgaben"}, {"isinactive", 1}});
}

// Reads the cells from the top row down, so the result also shows the current sort order and not
// just which contracts are listed.
QStringList column(WindowReport *w, int c) {
    QStringList out;
    for (int r = 0; r < w->rowCount(); ++r)
        out << w->cell(r, c);
    return out;
}

// Finds the action by its object name, which does not depend on the language of the captions.
// Triggering it runs the same slots as a press on the button, without the bar having to be on
// screen.
void click(WindowReport *w, const char *item) {
    for (QAction *a : w->ToolbarReport1()->actions())
        if (a->objectName() == QLatin1String(item)) {
            a->trigger();
            return;
        }
    // QFAIL records the failure with the missing name as its message and returns from this helper
    // only; the calling test goes on to its next line.
    QFAIL(item);
}

}  // namespace

// Qt Test runs the private slots as tests. One with a partner ending in _data runs once for each
// row added there, and init() and cleanup() run around every such row, so no row sees the database
// or window of the one before.
class WindowReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        costFixture();
        Module1::CurrencySymbol = QStringLiteral("€");
        Module1::ContractType = QStringLiteral("Ausgaben");
        Module1::FilterContracts = false;
        // aZeroAmountShowsItsZero changes the default locale for the whole process; without this
        // line the later tests would get their amounts in its last format.
        QLocale::setDefault(QLocale::c());
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // Right after opening, the list holds both types while the total holds the expenses only: 9 +
    // 0 + 120 = 129, without the 12000 of Salary. The popup starts on Year.
    void opensWithTheYearlyCostOfEveryActiveContract() {
        WindowReport *w = WindowReport::instance();
        QCOMPARE(w->objectName(), QStringLiteral("WindowReport"));
        QCOMPARE(w->windowTitle(), LanguageModule::langReport());
        QCOMPARE(w->headings(), (QStringList{"Contract", "Number", "Contract Partner", "Fee/Year"}));
        QCOMPARE(column(w, 0), (QStringList{"Car", "Club", "Phone", "Salary"}));
        QCOMPARE(column(w, 2), (QStringList{"", "", "Tele & Co", ""}));
        QCOMPARE(column(w, 3), (QStringList{"9.00 €", "0.00 €", "120.00 €", "12,000.00 €"}));
        QCOMPARE(w->pmZahlungsweise()->currentText(), QStringLiteral("Year"));
        QCOMPARE(w->LabelSumme()->text(), QStringLiteral("Total 129.00 €"));
        QCOMPARE(Module1::SummeString, QStringLiteral("Total/Year: 129.00 €"));
        QCOMPARE(WindowReport::Summe, 129.0);
        QVERIFY(w->ToolbarReport1()->tbEinAusgaben->isChecked());
        // The role holds a set of flags that may include a vertical one, so only the bit for the
        // right edge is compared.
        QCOMPARE(w->ARListBoxVertraege()->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));
        // One window: a second request gives the same one.
        QCOMPARE(WindowReport::instance(), w);
        QVERIFY(MainMenuBar::hasWindowHandler(w, QStringLiteral("MnuWindowOverview")));
    }

    // An amount of 0 shows its 0 in the list, the total and the cost report's total text.
    void aZeroAmountShowsItsZero_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("zero");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "0.00 €";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "0,00 €";
    }
    void aZeroAmountShowsItsZero() {
        QFETCH(QLocale, locale);
        QFETCH(QString, zero);
        // Has to come before the window is created, as the amounts are turned into text while the
        // list is filled.
        QLocale::setDefault(locale);
        fixture::freshDatabase();
        fixture::contract({{"vID", 1},
                           {"vbezeichnung", "Free"},
                           {"beitrag", "0"},
                           {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"}});
        WindowReport *w = WindowReport::instance();
        QCOMPARE(column(w, 3), QStringList{zero});
        QCOMPARE(w->LabelSumme()->text(), LanguageModule::langSumme() + QLatin1Char(' ') + zero);
        // Only the end is compared, so the check holds whatever words stand before the amount.
        QVERIFY2(Module1::SummeString.endsWith(QStringLiteral(": ") + zero),
                 qPrintable(Module1::SummeString));
    }

    // The popup divides the yearly total of the last listing, whatever another window wrote.
    void intervalDividesTheLastYearlyTotal_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("label");
        QTest::newRow("month") << "Month" << "Total 10.75 €";
        QTest::newRow("quarter") << "Quarter" << "Total 32.25 €";
        QTest::newRow("half-year") << "Half-year" << "Total 64.50 €";
        QTest::newRow("none") << "None"
                              << "Total 0.00 €";
    }
    // The expected labels are the yearly 129 split up: 129 / 12 = 10.75, 129 / 4 = 32.25 and 129 /
    // 2 = 64.50. "None" gives 0 and no division.
    void intervalDividesTheLastYearlyTotal() {
        QFETCH(QString, interval);
        QFETCH(QString, label);
        WindowReport *w = WindowReport::instance();
        // A popup that used this shared value would show 5 / 12 = 0.42 for Month in place of
        // 10.75.
        Module1::SummeJahr = 5;  // as the year chart leaves it
        w->pmZahlungsweise()->setCurrentText(interval);
        QCOMPARE(w->LabelSumme()->text(), label);
        // mid(6) cuts "Total " off the label, so "Total 10.75 €" leaves "10.75 €" for the report's
        // text.
        QCOMPARE(Module1::SummeString,
                 QStringLiteral("Total/") + interval + QStringLiteral(": ") + label.mid(6));
        QCOMPARE(Module1::SummeListing.interval, interval);
    }

    void typeItemsAndReload_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("contractType");
        QTest::newRow("revenues") << "tbEinnahmen" << QStringList{"Salary"} << "Einnahmen";
        QTest::newRow("expenses") << "tbAusgaben" << QStringList{"Car", "Club", "Phone"} << "Ausgaben";
        QTest::newRow("all") << "tbEinAusgaben" << QStringList{"Car", "Club", "Phone", "Salary"} << "";
        QTest::newRow("reload keeps the chart's type") << "tbReload" << QStringList{"Car", "Club", "Phone", "Salary"}
                                                       << "Ausgaben";
    }
    void typeItemsAndReload() {
        QFETCH(QString, item);
        QFETCH(QStringList, names);
        QFETCH(QString, contractType);
        WindowReport *w = WindowReport::instance();
        // Leaves Year first, so that finding the popup on Year at the end proves that the toolbar
        // action put it back.
        w->pmZahlungsweise()->setCurrentText(QStringLiteral("Month"));
        // Starts each row from the income list. Reload then has to bring back all four contracts,
        // and the "revenues" row presses the same item twice and must still show Salary.
        click(w, "tbEinnahmen");
        click(w, item.toLatin1().constData());
        QCOMPARE(column(w, 0), names);
        // Reload lists both types but leaves ContractType as the first click set it.
        // SummeListing.type, checked below, follows the list instead and is empty when both types
        // are shown.
        QCOMPARE(Module1::ContractType, item == "tbReload" ? QStringLiteral("Einnahmen") : contractType);
        QCOMPARE(w->pmZahlungsweise()->currentText(), QStringLiteral("Year"));
        QCOMPARE(w->InfoLine()->text(), LanguageModule::langAllDataLoaded());
        QVERIFY(w->TimerInfoLine()->isActive());
        const bool allPushed = item == "tbEinAusgaben" || item == "tbReload";
        QCOMPARE(w->ToolbarReport1()->tbEinAusgaben->isChecked(), allPushed);
        QCOMPARE(Module1::SummeListing.type, allPushed ? QString() : contractType);
    }

    // A read that a damaged page ends keeps the listing and its yearly total, says so with the
    // damaged file's message and tells of no data loaded. The popup is back on Year, and the
    // label, the report's sum text and the copied total line all give the yearly total.
    void aDamagedTableKeepsTheListing_data() {
        QTest::addColumn<QString>("interval");
        QTest::newRow("from Year") << "Year";
        QTest::newRow("from Month") << "Month";
    }
    void aDamagedTableKeepsTheListing() {
        QFETCH(QString, interval);
        // Adds the numbers 100 to 2099, thus 2000 contracts at 1 per year. With the four active
        // ones of the fixture that makes 2004 rows, enough to spread the table over many database
        // pages.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2099) "
            "INSERT INTO vertrag (vID, vbezeichnung, beitrag, zahlungsweise, vtype, isinactive) "
            "SELECT i, printf('Contract %d with a longer name', i), '1', 'Year', 'Ausgaben', 0 "
            "FROM n")));
        WindowReport *w = WindowReport::instance();
        const QStringList shown = column(w, 0);
        QCOMPARE(shown.size(), 2004);
        // Taken while the popup is still on Year. In the "from Month" row the label changes right
        // after, and the failed reload must bring this yearly text back.
        const QString total = w->LabelSumme()->text();
        const double summe = WindowReport::Summe;
        // Drops the word for the total and the space behind it, which leaves the bare amount to
        // look for in the other two texts.
        const QString amount = total.mid(LanguageModule::langSumme().size() + 1);
        w->pmZahlungsweise()->setCurrentText(interval);
        QVERIFY(testsupport::damageOpenDatabase(QStringLiteral("vertrag")));
        // Emptied so that any text found after the reload must come from the reload itself.
        w->InfoLine()->clear();
        // Must exist before the click, as it collects the messages that the reload raises.
        testsupport::DialogCatcher dialogs;
        click(w, "tbReload");
        QCOMPARE(dialogs.messages, QStringList{testsupport::damagedDatabaseMessage()});
        QCOMPARE(column(w, 0), shown);
        QCOMPARE(w->pmZahlungsweise()->currentText(), QStringLiteral("Year"));
        QCOMPARE(w->LabelSumme()->text(), total);
        QCOMPARE(WindowReport::Summe, summe);
        QCOMPARE(Module1::SummeString, QStringLiteral("Total/Year: ") + amount);
        QVERIFY(w->InfoLine()->text().isEmpty());
        click(w, "tbCopy");
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.endsWith(QStringLiteral("\t\tTotal/Year: \t") + amount + QLatin1Char('\n')),
                 qPrintable(copied.right(60)));
    }

    // Amounts less than 1 apart count as equal when sorting. A sort by the exact value would put
    // Car (9.00) before A1 (9.90).
    void amountsSortByValueWithinOne() {
        fixture::contract({{"vID", 6}, {"vbezeichnung", "A1"}, {"beitrag", "9.9"}, {"zahlungsweise", "Year"}});
        WindowReport *w = WindowReport::instance();
        w->ARListBoxVertraege()->sortByColumn(3, Qt::AscendingOrder);
        // 9.00 and 9.90 are less than 1 apart: equal, so they keep the name order (stable).
        QCOMPARE(column(w, 0), (QStringList{"Club", "A1", "Car", "Phone", "Salary"}));
        w->ARListBoxVertraege()->sortByColumn(3, Qt::DescendingOrder);
        QCOMPARE(column(w, 0).first(), QStringLiteral("Salary"));
        // The text is turned back into a number: the currency symbol and the thousands comma are
        // dropped, and a missing digit before the point is read as 0.
        QCOMPARE(CostListSort::amountOf(QStringLiteral("12,000.50 €"), QStringLiteral("€")), 12000.5);
        QCOMPARE(CostListSort::amountOf(QStringLiteral(".50 €"), QStringLiteral("€")), 0.5);
    }

    // The list stays sorted by amount through a reload, by the amounts of the rows read then.
    void amountOrderFollowsAReload() {
        WindowReport *w = WindowReport::instance();
        w->ARListBoxVertraege()->sortByColumn(3, Qt::AscendingOrder);
        QCOMPARE(column(w, 0), (QStringList{"Club", "Car", "Phone", "Salary"}));
        // Car moves from 9 to 5000 and Bike comes in at 1 x 12 = 12, so the new order is 0, 12,
        // 120, 5000, 12000. Sorting by the old amounts would leave Car ahead of Bike.
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE vertrag SET beitrag = '5000' WHERE vID = 2")));
        fixture::contract({{"vID", 6},
                           {"vbezeichnung", "Bike"},
                           {"beitrag", "1"},
                           {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"}});
        click(w, "tbReload");
        QCOMPARE(column(w, 0), (QStringList{"Club", "Bike", "Phone", "Car", "Salary"}));
    }

    // The copy takes the rows in their shown order, here by name backwards. The popup changes the
    // total line only: the rows keep their yearly amounts while the total is 129 / 12 = 10.75. Two
    // empty cells in front put that total's amount under the fee column. The copied headings are
    // worded differently from those on screen.
    void clipboardHoldsHeadingRowsAndTotal() {
        WindowReport *w = WindowReport::instance();
        w->pmZahlungsweise()->setCurrentText(QStringLiteral("Month"));
        w->ARListBoxVertraege()->sortByColumn(0, Qt::DescendingOrder);
        click(w, "tbCopy");
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Contract\tContract number\tContractor\tFee/Year\n"
                                "Salary\t\t\t12,000.00 €\n"
                                "Phone\tP1\tTele & Co\t120.00 €\n"
                                "Club\t\t\t0.00 €\n"
                                "Car\t\t\t9.00 €\n"
                                "\t\tTotal/Month: \t10.75 €\n"));
        QCOMPARE(w->InfoLine()->text(), LanguageModule::langCopyAll2Clipbaord());
    }

    void emptyListTakesNoListCommands() {
        fixture::freshDatabase();
        WindowReport *w = WindowReport::instance();
        QCOMPARE(w->rowCount(), 0);
        QCOMPARE(w->LabelSumme()->text(), QStringLiteral("Total 0.00 €"));
        // A known text makes a write visible; an empty clipboard could not be told from one that
        // was overwritten with nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        testsupport::DialogCatcher dialogs;
        for (const char *item : {"tbPrint", "tbCopy", "tbExport", "tbXLSX"})
            click(w, item);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!winPrintAllContractsReport::existing());
        QVERIFY(!wExport::existing());
        QVERIFY(dialogs.fileRequests.isEmpty());
        // The chart is not tied to the listed rows, so it opens even when the list is empty.
        click(w, "tbCharts");
        QVERIFY(wChartYear::existing());
    }

    void csvExportHandsOverTheListAsShown() {
        WindowReport *w = WindowReport::instance();
        w->ARListBoxVertraege()->sortByColumn(3, Qt::DescendingOrder);
        // Set beforehand to show that the toolbar export clears it and hands over all four rows,
        // not a selection.
        LanguageExport::ExportSelected = true;
        click(w, "tbExport");
        QVERIFY(!LanguageExport::ExportSelected);
        QCOMPARE(Module1::ExportFileName, QStringLiteral("Pactilo • Report"));
        QVERIFY(ModuleCSV::LBExport);
        // The export works on the list's own model, so its first row is the one sorted to the top,
        // Salary with the highest amount.
        const QAbstractItemModel *rows = ModuleCSV::LBExport->model();
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Salary"));
        QCOMPARE(rows->rowCount(), 4);
        ExportFieldList *fields = wExport::existing()->lbAvailableFields();
        QCOMPARE(fields->count(), 4);
        QCOMPARE(fields->text(3), QStringLiteral("Fee/Year"));
        // The tag holds the number of the list column a field stands for, so the field can be
        // matched to its column apart from its text.
        QCOMPARE(fields->tag(3), 3);
    }

    // Print builds the cost report from this listing: its rows add up to its total.
    void printShowsTheCostReportOfTheListing() {
        WindowReport *w = WindowReport::instance();
        click(w, "tbAusgaben");
        // Must follow the click on tbAusgaben, because choosing a type puts the popup back on
        // Year.
        w->pmZahlungsweise()->setCurrentText(QStringLiteral("Month"));
        PrintingModule::PrintVisibleItems = true;
        click(w, "tbPrint");
        QVERIFY(!PrintingModule::PrintVisibleItems);
        winPrintAllContractsReport *preview = winPrintAllContractsReport::existing();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Pactilo - Print: All contracts"));
        QCOMPARE(PrintingModule::PageTitel, LanguageModule::langVertragAlle());
        QVERIFY(preview->chkShowGrid->isVisibleTo(preview));
        // The page count may not be ready when the click returns, so the check is repeated until
        // it holds or times out.
        QTRY_COMPARE(preview->ctlViewer->PageCount(), 1);
        QCOMPARE(preview->Thread1->settings.summeString, QStringLiteral("Total/Month: 10.75 €"));
        // The preview receives the type and the sum text of this listing, which is what keeps its
        // rows and its total in step.
        QCOMPARE(preview->Thread1->settings.costListing.type, QStringLiteral("Ausgaben"));
    }

    // On "All" the income rows stay listed but out of the total, which is then the one the year
    // chart titles on the same choice; the copied total line and the printed report follow.
    void totalOfBothTypesLeavesTheIncomeOut() {
        // A contract with an empty type counts as an expense: 9 + 0 + 1 + 120 = 130. Only Salary,
        // marked as income, is left out.
        fixture::contract({{"vID", 6}, {"vbezeichnung", "Misc"}, {"beitrag", "1"},
                           {"zahlungsweise", "Year"}, {"vtype", ""}});
        WindowReport *w = WindowReport::instance();
        click(w, "tbEinAusgaben");
        QCOMPARE(column(w, 0), (QStringList{"Car", "Club", "Misc", "Phone", "Salary"}));
        QCOMPARE(w->LabelSumme()->text(), QStringLiteral("Total 130.00 €"));
        QCOMPARE(Module1::SummeString, QStringLiteral("Total/Year: 130.00 €"));
        click(w, "tbCopy");
        QVERIFY(QApplication::clipboard()->text().endsWith(
            QStringLiteral("\t\tTotal/Year: \t130.00 €\n")));
        click(w, "tbCharts");
        QCOMPARE(wChartYear::existing()->Summe, 130.0);
        click(w, "tbPrint");
        winPrintAllContractsReport *preview = winPrintAllContractsReport::existing();
        QVERIFY(preview);
        QTRY_COMPARE(preview->ctlViewer->PageCount(), 1);
        QCOMPARE(preview->Thread1->settings.summeString, QStringLiteral("Total/Year: 130.00 €"));
    }

    void menuItemsOfTheFrontWindow() {
        WindowReport *w = WindowReport::instance();
        QVERIFY(MainMenuBar::instance()->dispatch(QStringLiteral("MnuWindowOverview"), w));
        QVERIFY(WindowOverview::existing());
        const int rows = w->rowCount();
        fixture::contract({{"vID", 9}, {"vbezeichnung", "New"}, {"zahlungsweise", "Year"}});
        QVERIFY(MainMenuBar::instance()->dispatch(QStringLiteral("MnuReportAll"), w));
        QCOMPARE(w->rowCount(), rows);  // only brought to the front
        // The menu item prints the contract whose number is in this shared field, not the row
        // selected in the list. The number travels as a bound value beside the SQL text.
        Module1::VertragID = 3;
        QVERIFY(MainMenuBar::instance()->dispatch(QStringLiteral("MnuSelectedContract"), w));
        QCOMPARE(PrintingModule::SQLFilter, (SqlFragment{QStringLiteral(" WHERE vID = ?"), {qint64(3)}}));
        QVERIFY(winPrintVertragDetail::existing());
    }

    // Every toolbar item shows on the bar, also with a larger desktop font.
    void toolbarShowsEveryItem_data() {
        QTest::addColumn<double>("points");
        QTest::newRow("application font") << 0.0;
        QTest::newRow("large desktop font") << 14.0;
    }
    void toolbarShowsEveryItem() {
        QFETCH(double, points);
        // Points of 0 keep the font as it is. A larger one is set before instance() creates the
        // window, so that the bar is laid out with it.
        const QFont before = QApplication::font();
        if (points > 0) {
            QFont large = before;
            large.setPointSizeF(points);
            QApplication::setFont(large);
        }
        WindowReport *w = WindowReport::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::setFont(before);
        QStringList hidden;
        for (QAction *a : w->ToolbarReport1()->actions()) {
            QWidget *button = w->ToolbarReport1()->widgetForAction(a);
            // A toolbar that is too narrow hides the buttons that don't fit, while their actions
            // still count as visible. This mismatch is what the loop collects; separators are
            // skipped.
            if (a->isVisible() && !a->isSeparator() && button && !button->isVisible())
                hidden << a->objectName();
        }
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(QLatin1Char(' '))));
        QVERIFY(w->width() >= 600);
    }

    void fourthColumnKeepsItsWidth() {
        WindowReport *w = WindowReport::instance();
        w->show();
        QHeaderView *header = w->ARListBoxVertraege()->horizontalHeader();
        // The widths settle only after the window has been shown and laid out, hence the repeated
        // check.
        QTRY_COMPARE(header->sectionSize(3), 95);
        // At opening the columns fill the list's width, not the width it had before its layout.
        const auto filled = [&] {
            int sum = 0;
            for (int c = 0; c < 4; ++c)
                sum += header->sectionSize(c);
            return w->ARListBoxVertraege()->viewport()->width() - sum;
        };
        // The difference is the space left beside the columns. Below 0 they would be wider than
        // the view; up to 2 pixels may remain from dividing the width into whole pixels.
        QVERIFY2(filled() >= 0 && filled() < 3, qPrintable(QString::number(filled())));
        const int before = header->sectionSize(0);
        w->resize(w->width() + 300, w->height() + 100);
        // The fourth column stays at 95, so the 300 extra pixels go to the other three, about 100
        // each. Asking for 90 leaves some room for rounding.
        QTRY_VERIFY(header->sectionSize(0) >= before + 90);
        QCOMPARE(header->sectionSize(3), 95);
        QCOMPARE(header->sectionSize(0), header->sectionSize(1));
        // The panel keeps its distance to the bottom, the popup its width.
        QCOMPARE(w->pmZahlungsweise()->width(), 122);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the - 1. The gap below the panel must stay 37 pixels after the resize.
        QCOMPARE(w->centralWidget()->height() - w->RoundRectangle1()->geometry().bottom() - 1, 434 - 397);
        // On request, a picture to look at.
        if (const QString dir = qEnvironmentVariable("PACTILO_SHOT_DIR"); !dir.isEmpty())
            w->grab().save(dir + QStringLiteral("/cost-overview.png"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included below, after the class; without it the meta-object functions would be undefined at link
// time.
PACTILO_TEST_CLASS(WindowReportTest)
#include "WindowReportTest.moc"
