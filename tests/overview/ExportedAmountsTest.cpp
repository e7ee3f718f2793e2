// The lists show an amount below one with its 0 ("0.00 €"); the files they export keep writing
// it as they always have (".00 €"), read back by Python's csv and by openpyxl.
#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPushButton>
#include <QtTest/QtTest>

#include "controls/FileTypes.h"
#include "core/Module1.h"
#include "core/ModuleCSV.h"
#include "core/WebLinks.h"
#include "importexport/wExport.h"
#include "overview/WindowOverview.h"
#include "prices/wPreisHistory.h"
#include "reports/WindowReport.h"
#include "support/ReportFixture.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// The values travel through the data table as int, because its column is declared that way, and
// are cast back to List in the test.
enum List { OverviewList, CostList, PriceList };

// Finds a toolbar item by its object name and triggers it as a click would. QFAIL returns from
// this helper alone: the failure is recorded, but the calling test goes on, so its later checks
// may fail as well.
void trigger(QWidget *toolbar, const char *name) {
    for (QAction *a : toolbar->actions())
        if (a->objectName() == QLatin1String(name)) {
            a->trigger();
            return;
        }
    QFAIL(name);
}

// The window of the list, open, and its toolbar.
QWidget *open(List list, QWidget *&toolbar) {
    // PriceList is handled by the default branch, so a new List value needs a case of its own here
    // and in shownAmount(), or it would open the price history. The toolbar is handed back through
    // the reference because each window class has its own accessor for it.
    switch (list) {
        case OverviewList: {
            WindowOverview *w = WindowOverview::instance();
            toolbar = w->tbOverview1();
            return w;
        }
        case CostList: {
            WindowReport *w = WindowReport::instance();
            toolbar = w->ToolbarReport1();
            return w;
        }
        default: {
            wPreisHistory *w = wPreisHistory::instance();
            w->Show();
            toolbar = w->tbPreise1();
            return w;
        }
    }
}

// The shown text of the list's amount column in its first row.
QString shownAmount(List list, QWidget *window) {
    // The casts are unchecked: the window has to be the one open() returned for the same list
    // value. The columns 11, 3 and 1 are the same as those in the data table, so the list and its
    // file are compared in one column.
    switch (list) {
        case OverviewList:
            return static_cast<WindowOverview *>(window)->rows()->cell(0, 11);
        case CostList:
            return static_cast<WindowReport *>(window)->cell(0, 3);
        default:
            return static_cast<wPreisHistory *>(window)->rows()->cell(0, 1);
    }
}

}  // namespace

class ExportedAmountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { FileTypesGM::init(); }
    // Runs before each data row, so a row never sees the windows' data of the row before.
    // Separators, headline and currency are set here because the expected texts and the row count
    // depend on them. The URL opener is replaced by one that only reports success, so that no
    // program starts for a written file.
    void init() {
        fixture::freshDatabase();
        Module1::DefaultCurrency = QStringLiteral("€");
        Module1::CurrencySymbol = QStringLiteral("€");
        ModuleCSV::CSVFieldSeperator = QStringLiteral(";");
        ModuleCSV::CSVTextSeperator = QStringLiteral("\"");
        ModuleCSV::ExportHeadline = true;
        Module1::setUrlOpener([](const QUrl &) { return true; });
        // A fee of 0 a month and one of 0.50 a year; prices of 0 and 0.50.
        fixture::contract({{"vID", 1},
                           {"vbezeichnung", "A zero"},
                           {"beitrag", "0"},
                           {"selbstbeteiligung", "0.5"},
                           {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"}});
        // The two contracts swap their amounts: fee 0 with deductible 0.5, then fee 0.5 with
        // deductible 0. By name "A zero" comes before "B half", so the fee column of the overview
        // starts with the 0 and ends with the 0.50.
        fixture::contract({{"vID", 2},
                           {"vbezeichnung", "B half"},
                           {"beitrag", "0.5"},
                           {"selbstbeteiligung", "0"},
                           {"zahlungsweise", "Year"},
                           {"vtype", "Ausgaben"}});
        // Both prices belong to contract 1 and differ in their day, so the price history has two
        // rows of its own, with 0 first and 0.50 last.
        for (const auto &[value, day] :
             {std::pair{0.0, "2020-01-01 00:00:00"}, std::pair{0.5, "2021-01-01 00:00:00"}})
            QVERIFY(Module1::db().execute(
                QStringLiteral("INSERT INTO preise (vertrag_id, preis, datum) VALUES (1, ?, ?)"),
                {value, QString::fromLatin1(day)}));
    }
    // The default locale is global and a German row changes it, so it goes back to C here,
    // together with the opener.
    void cleanup() {
        testsupport::closeAllWindows();
        Module1::setUrlOpener({});
        QLocale::setDefault(QLocale::c());
    }

    // Each of the three lists is exported once as CSV and once as XLSX. The column index counts
    // from 0 and holds for the list as well as for the file.
    void filesKeepTheirAmounts_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");  // 0 in the list
        QTest::addColumn<QString>("zero");   // 0 in the file
        QTest::addColumn<QString>("half");   // 0.50 in the file
        const QLocale c = QLocale::c();
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("overview, CSV") << int(OverviewList) << true << c << 11 << "0.00 €"
                                       << ".00 €"
                                       << ".50 €";
        QTest::newRow("overview, XLSX") << int(OverviewList) << false << c << 11 << "0.00 €"
                                        << ".00 €"
                                        << ".50 €";
        QTest::newRow("cost overview, CSV") << int(CostList) << true << c << 3 << "0.00 €"
                                            << ".00 €"
                                            << ".50 €";
        // With the German locale the decimal sign is a comma: the list shows "0,00 €" and the file
        // holds ",00 €". Only the leading 0 goes; the sign and both decimals stay.
        QTest::newRow("cost overview, XLSX, German")
            << int(CostList) << false << de << 3 << "0,00 €"
            << ",00 €"
            << ",50 €";
        QTest::newRow("price history, CSV, German") << int(PriceList) << true << de << 1 << "0,00 €"
                                                    << ",00 €"
                                                    << ",50 €";
        QTest::newRow("price history, XLSX") << int(PriceList) << false << c << 1 << "0.00 €"
                                             << ".00 €"
                                             << ".50 €";
    }
    // Checks the list first and its file second, so a row fails at the shown text if the window
    // itself formats the amount differently.
    void filesKeepTheirAmounts() {
        QFETCH(int, list);
        QFETCH(bool, csv);
        QFETCH(QLocale, locale);
        QFETCH(int, column);
        QFETCH(QString, shown);
        QFETCH(QString, zero);
        QFETCH(QString, half);
        // The locale has to be in force before the window opens, since the amounts are formatted
        // for the list while it fills.
        QLocale::setDefault(locale);
        QWidget *toolbar = nullptr;
        QWidget *window = open(List(list), toolbar);
        QCOMPARE(shownAmount(List(list), window), shown);
        const QString path = testsupport::freshDir(QStringLiteral("amounts")) +
                             (csv ? QStringLiteral("/list.csv") : QStringLiteral("/list.xlsx"));
        // The catcher has to exist before the export starts: it answers the file dialog with the
        // path and collects messages that would otherwise wait for a user.
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        // CSV goes through the export dialog, where all fields are moved over so that the file has
        // the list's columns at the same indexes. XLSX is written straight from the toolbar item.
        if (csv) {
            trigger(toolbar, "tbExport");
            wExport *dialog = wExport::existing();
            QVERIFY(dialog);
            dialog->pbMoveAllFields()->click();
            dialog->pbExport()->click();
        } else {
            trigger(toolbar, "tbXLSX");
        }
        // A message during the export means that it did not go through, so its text becomes the
        // failure text before the file is read.
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join(u'\n')));
        const QJsonObject read = testsupport::readExportRows(path, csv);
        QVERIFY2(!read.contains(QStringLiteral("error")),
                 qPrintable(read.value(QStringLiteral("error")).toString()));
        // Three rows are the heading and the two records. "first" is the record below the heading,
        // with the 0, and "last" is the one with 0.50.
        QCOMPARE(read.value(QStringLiteral("rows")).toInt(), 3);
        QCOMPARE(read.value(QStringLiteral("first")).toArray().at(column).toString(), zero);
        QCOMPARE(read.value(QStringLiteral("last")).toArray().at(column).toString(), half);
    }
};

PACTILO_TEST_CLASS(ExportedAmountsTest)
#include "ExportedAmountsTest.moc"
