// Times the long exports on a data folder of N contracts (10,000 unless named on the command
// line; the runs per figure follow it): Save PDF of the table report, the main window's and the
// cost overview's XLSX export and the CSV export of all contracts. Each runs as the user starts
// it, while a 10 ms timer on the main thread measures the longest stall of the windows, against
// its writer called bare on the main thread in the same run, as the export ran before it moved to
// a worker or into slices (the windows then stood still as long as it took).
// Bounds: the windows stall at most 100 ms, and the whole takes at most 1.2x the bare writer.
// Run on demand: cmake --build <build> --target bench_longwork && <build>/bin/bench_longwork 100000
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "controls/FileTypes.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/WebLinks.h"
#include "importexport/ContractExportRows.h"
#include "importexport/wExport.h"
#include "overview/OverviewTable.h"
#include "overview/XlsxExportWorkbook.h"
#include "platform/reportkit/Renderers.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportSettings.h"
#include "reports/WindowReport.h"
#include "support/Home.h"
#include "support/Timing.h"

namespace {

constexpr int Partners = 200;
constexpr double MostStallMs = 100;
constexpr double MostRatio = 1.2;

void fill(platform::Database &db, int contracts) {
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    for (int p = 1; p <= Partners; ++p)
        db.execute(
            QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
            {p, QStringLiteral("Partner %1 & Co").arg(p)});
    db.execute(QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES (1, 'Insurance')"));
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, vpartner_id, vperson, "
        "kunden_nr, beginn, laufzeit, laufzeit_units, kuendigungsfrist, kfrist_units, k_termin, "
        "auto_verlaengerung, beitrag, selbstbeteiligung, zahlungsweise, isinactive, benutzer, "
        "bemerkung, vtype) VALUES (?, ?, ?, 1, ?, ?, ?, '2020-01-01', 12, 3, 3, 3, '2024-10-01', "
        "1, ?, '100', 'Month', 0, 'user', 'A note on the contract', 'Ausgaben')"));
    for (int i = 1; i <= contracts; ++i) {
        insert.reset();
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("N-%1").arg(i), 1 + i % Partners,
                        QStringLiteral("Person %1").arg(i % 7), QStringLiteral("C%1").arg(i),
                        QString::number(i % 500 + 0.99, 'f', 2)});
        insert.exec();
    }
    db.execute(QStringLiteral("COMMIT"));
}

int over = 0;

// The export as the user starts it against its writer called bare, in turns, so that a busy
// machine slows both alike: the medians of the totals and the longest stall of all runs.
void compare(
    const char *what, const std::function<void()> &bare, const std::function<void()> &work,
    int runs, const std::function<void()> &prepare = [] {}) {
    std::vector<double> bareMs;
    std::vector<double> workMs;
    double stall = 0;
    double bareStall = 0;
    for (int i = 0; i < runs; ++i) {
        const benchsupport::Run b = benchsupport::timed(bare);
        bareMs.push_back(b.totalMs);
        bareStall = std::max(bareStall, b.stallMs);
        prepare();
        const benchsupport::Run w = benchsupport::timed(work);
        workMs.push_back(w.totalMs);
        stall = std::max(stall, w.stallMs);
    }
    if (!benchsupport::reportAgainstBare(what, "bare writer", workMs, stall, bareMs, bareStall,
                                         MostRatio, MostStallMs))
        ++over;
}

}  // namespace

int main(int argc, char **argv) {
    const int contracts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setMessageHandler(
        [](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    if (!Module1::StartupDatabase())
        return 1;
    fill(Module1::db(), contracts);
    FileTypesGM::init();
    Module1::setUrlOpener([](const QUrl &) { return true; });
    QString target;
    Dialogs::setFileChooser(
        [&target](const Dialogs::FileRequest &) { return QStringList{target}; });
    std::printf("contracts: %d, runs: %d\n", contracts, runs);

    // Save PDF of the table report against the PDF renderer on the document.
    reports::BuildResult table =
        mContractsAll::CreateItemReport(Module1::db(), reports::ReportSettings::current(), false);
    auto document = std::make_shared<reportkit::Document>();
    for (const reportkit::PagePtr &page : table.pages)
        document->AppendPage(page);
    table = {};
    const std::shared_ptr<const reportkit::Document> held = document;
    target = home.path() + QStringLiteral("/report.pdf");
    std::printf("table report: %d pages\n", document->PageCount());
    compare(
        "Save PDF",
        [&] {
            reportkit::PdfRenderer renderer(target);
            reportkit::View view;
            view.Scale = 1.0;
            document->Render(renderer, view);
        },
        [&] { reports::saveReportPdf([&held] { return held; }); }, runs);

    // The main window's XLSX export against reading its rows and writing the workbook bare.
    target = home.path() + QStringLiteral("/contracts.xlsx");
    compare(
        "main window XLSX",
        [&] {
            XlsxExportWorkbook book = XlsxExportWorkbook::forContracts();
            book.headings = Overview::headings();
            XlsxExport::ContractRows(book.rows);
            book.write(target);
        },
        [] { XlsxExport::ExportContracts(); }, runs);

    // The cost overview's XLSX export of its list against gathering its rows and writing bare.
    WindowReport *cost = WindowReport::instance();
    cost->ShowVertraege(QString());
    target = home.path() + QStringLiteral("/cost.xlsx");
    compare(
        "cost overview XLSX",
        [&] {
            XlsxExportWorkbook book = XlsxExportWorkbook::forReport();
            book.headings = cost->headings();
            for (int row = 0; row < cost->rowCount(); ++row)
                book.rows.append({cost->cell(row, 0), cost->cell(row, 1), cost->cell(row, 2),
                                  cost->cell(row, 3)});
            book.write(target);
        },
        [cost] { cost->ExportXLSX(); }, runs);
    cost->close();

    // The CSV export of all contracts, every field, against the writer called bare: the export
    // dialog's Export button, the dialog open with every field chosen.
    ExportRows rows;
    rows.setHeadings(ContractExportRows::headings());
    rows.appendRows(ContractExportRows::rows(Module1::db()).value_or(QList<QStringList>()));
    QTableView list;
    list.setModel(&rows);
    target = home.path() + QStringLiteral("/contracts.csv");
    QList<int> columns;
    for (int c = 0; c < rows.columnCount(); ++c)
        columns << c;
    const CsvExportFile::Options options{QStringLiteral(";"), QStringLiteral("\""), true};
    const QString heading =
        CsvExportFile::headLine(rows, columns, options.separator, options.qualifier);
    ModuleCSV::CSVFieldSeperator = options.separator;
    ModuleCSV::CSVTextSeperator = options.qualifier;
    wExport *dialog = nullptr;
    std::printf("CSV rows: %d\n", rows.rowCount());
    compare(
        "CSV export", [&] { wExport::writeFile(target, rows, columns, options, heading); },
        [&dialog] { dialog->pbExport()->click(); }, runs,
        [&list, &dialog] {
            dialog = wExport::openWith(&list, {});
            dialog->MoveAllFields();
        });
    return over == 0 ? 0 : 1;
}
