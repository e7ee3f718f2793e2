// Times the report builders, the cost overview's opening and listing, the main window's XLSX
// export and the table page rendering on 10,000 contracts (or the number given) and 200 partners,
// each against a bare baseline of the same work measured in the same run, and prints the ratios.
// Run on demand: cmake --build <build> --target bench_reports && <build>/bin/bench_reports [n]
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "controls/ARListBox.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "overview/XlsxExportWorkbook.h"
#include "platform/reportkit/Renderers.h"
#include "reports/ReportBuilders.h"
#include "reports/WindowReport.h"
#include "support/Home.h"
#include "support/Timing.h"
#include "support/Windows.h"

namespace {

// Fills a throwaway database, then times each builder, listing or export against a bare loop that
// reads, writes or paints comparable data. The order in main matters: the home folder and the Qt
// platform are set first, then the database is opened and filled, then the measurements run. The
// pages of the first measurement are used again for the picture and PDF timings. The bare SELECTs
// go through the program's own SQLite connection, so both sides see the same data.
int Contracts = 10000;
constexpr int Partners = 200;

using benchsupport::medianMs;

// Everything runs in one transaction, so SQLite commits once instead of after each of the
// thousands of inserts. The old rows go first, which leaves the fixed ids from 1 upwards free.
void fill(platform::Database &db) {
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    db.execute(QStringLiteral("DELETE FROM vpartner"));
    for (int p = 1; p <= Partners; ++p)
        db.execute(QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
                   {p, QStringLiteral("Partner %1 & Co").arg(p)});
    // Prepared once and rebound for every row. The six placeholders are id, name, number, partner,
    // person and customer number; all other columns hold the same value in every contract.
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, vpartner_id, vperson, "
        "kunden_nr, beginn, laufzeit, laufzeit_units, kuendigungsfrist, kfrist_units, k_termin, "
        "auto_verlaengerung, beitrag, selbstbeteiligung, zahlungsweise, isinactive, benutzer, "
        "bemerkung, vtype) VALUES (?, ?, ?, 1, ?, ?, ?, '2020-01-01', 12, 3, 3, 3, '2024-10-01', 1, "
        "'19.99', '100', 'Month', 0, 'user', 'A note on the contract', 'Ausgaben')"));
    // Names are padded to five digits, so sorting them as text gives number order up to 99999. The
    // partner id 1 + i % 200 stays within 1 to 200: contract 199 gets partner 200, contract 200
    // gets partner 1.
    for (int i = 1; i <= Contracts; ++i) {
        insert.reset();
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i, 5, 10, QLatin1Char('0')),
                        QStringLiteral("N-%1").arg(i), 1 + i % Partners,
                        QStringLiteral("Person %1").arg(i % 7), QStringLiteral("C%1").arg(i)});
        insert.exec();
    }
    db.execute(QStringLiteral("COMMIT"));
}

// A raw SELECT with every column read into a QString.
int rawSelect(sqlite3 *db, const char *sql) {
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    int n = 0;
    QStringList keep;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(st);
        for (int c = 0; c < columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            keep << QString::fromUtf8(text ? text : "");
        }
        ++n;
        // Keeps the converted strings for a while without holding the whole result. With the 21
        // columns of TableSelect the list is emptied after every 48th row, at 1008 strings.
        if (keep.size() > 1000)
            keep.clear();
    }
    sqlite3_finalize(st);
    return n;
}

// The LEFT JOINs keep contracts that have no matching category or partner, so one row comes back
// per contract as long as the joined ids are unique.
const char *const TableSelect =
    "SELECT kategorie.kat_name, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, "
    "vertrag.abuid, vertrag.beginn, vertrag.laufzeit, vertrag.beitrag, vertrag.kuendigungsfrist, "
    "vertrag.benutzer, vertrag.laufzeit_units, vertrag.selbstbeteiligung, vertrag.kennwort, "
    "vertrag.bemerkung, vertrag.vpartner_id, vertrag.auto_verlaengerung, vertrag.kfrist_units, "
    "vertrag.zahlungsweise, vertrag.kunden_nr, vertrag.k_termin, vpartner.vpartner_name FROM "
    "vertrag vertrag LEFT JOIN kategorie ON vertrag.kategorie_id = kategorie.kat_id LEFT JOIN "
    "vpartner ON vertrag.vpartner_id = vpartner.vpartner_id  ORDER BY vertrag.vbezeichnung ASC";

// The limit is printed for the reader only; exceeding it changes neither the run nor the exit
// code.
void ratio(const char *what, double ms, double baseline, double limit) {
    std::printf("%-34s %9.1f ms  baseline %9.1f ms  ratio %5.2f (limit %.1f)\n", what, ms, baseline,
                ms / baseline, limit);
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path(), QStringLiteral("/share"));
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read after QApplication has taken its own options out of argv, so the count is the first
    // argument left. Text that is no number converts to 0 and is raised to 1, which keeps at least
    // one contract in the reports.
    if (argc > 1)
        Contracts = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (!Module1::StartupDatabase())
        return 1;
    fill(Module1::db());
    sqlite3 *raw = Module1::db().handle();
    Module1::CurrencySymbol = QStringLiteral("€");
    Module1::DefaultCurrency = QStringLiteral("€");

    reports::ReportSettings s = reports::ReportSettings::current();
    s.pageTitle = QStringLiteral("All contracts");
    s.printFooter = true;
    // Declared outside the lambda because the pages of the last timed build are rendered further
    // down.
    reports::BuildResult table;
    const double build = medianMs([&] { table = mContractsAll::CreateItemReport(Module1::db(), s, true); });
    const double select = medianMs([&] { rawSelect(raw, TableSelect); });
    std::printf("table report: %zu pages\n", table.pages.size());
    ratio("table report build", build, select, 2.0);

    const double detail = medianMs([&] { mContractDetail::CreateItemReport(Module1::db(), s, false); });
    std::printf("%-34s %9.1f ms\n", "detail report build", detail);

    // The listing's own statement, every column read into a QString.
    const QByteArray costSelectSql = reports::costListingStatement(QString(), {}).sql.toUtf8();
    const auto costSelect = [&] { rawSelect(raw, costSelectSql.constData()); };
    // The first lambda opens the window and hands back the viewport of its list, the second closes
    // the window again, and the third is the baseline.
    const benchsupport::Paired costOpening = benchsupport::openingMs(
        [] { return WindowReport::instance()->ARListBoxVertraege()->viewport(); },
        [] { WindowReport::existing()->close(); }, costSelect);
    ratio("cost overview open", costOpening.ms, costOpening.baseline, 2.0);
    // The opening runs close the window, so the one used from here on is asked for after them.
    WindowReport *w = WindowReport::instance();
    const benchsupport::Paired listing =
        benchsupport::pairedMs([&] { w->ShowVertraege(QString()); }, costSelect);
    ratio("cost listing", listing.ms, listing.baseline, 2.0);
    for (const int column : {0, 3}) {
        // The direction flips after each run, so no run asks for the order the list already has.
        // Each column starts ascending.
        bool descending = false;
        const double sort = medianMs([&] {
            w->ARListBoxVertraege()->sortByColumn(
                column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            descending = !descending;
        });
        std::printf("%-34s %9.1f ms\n", column == 0 ? "cost sort by name" : "cost sort by amount",
                    sort);
    }
    std::printf("statements per listing: %d\n",
                benchsupport::statementsOf(raw, [&] { w->ShowVertraege(QString()); }));

    const QString xlsx = home.path() + QStringLiteral("/bench.xlsx");
    // Collecting the rows and writing the file are both timed, as the bare version below also does
    // both.
    const double exportMs = medianMs([&] {
        XlsxExportWorkbook book = XlsxExportWorkbook::forContracts();
        XlsxExport::ContractRows(book.rows);
        book.write(xlsx);
    });
    const QByteArray barePath = (home.path() + QStringLiteral("/bare.xlsx")).toUtf8();
    const double bare = medianMs([&] {
        QList<QStringList> rows;
        sqlite3_stmt *st = nullptr;
        // IS NOT '1' also keeps rows whose isinactive is NULL, which a plain <> would drop.
        sqlite3_prepare_v2(raw, "SELECT vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, vertrag.beginn, "
                                "vertrag.laufzeit, vertrag.beitrag, vertrag.kuendigungsfrist, vertrag.kunden_nr, "
                                "vertrag.k_termin, vertrag.zahlungsweise, vertrag.selbstbeteiligung, "
                                "vertrag.abuid, vertrag.bemerkung, kategorie.kat_name FROM vertrag LEFT JOIN "
                                "kategorie ON vertrag.kategorie_id = kategorie.kat_id WHERE isinactive IS NOT '1' "
                                "ORDER BY vertrag.vbezeichnung ASC",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            // 14 is the number of columns in the SELECT above and has to change with it. NULL
            // becomes "x" because libxlsxwriter writes no cell for an empty string without a
            // format, which would make the baseline cheaper.
            for (int c = 0; c < 14; ++c) {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                row << QString::fromUtf8(t ? t : "x");
            }
            rows << row;
        }
        sqlite3_finalize(st);
        lxw_workbook *wb = workbook_new(barePath.constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        // Row 0 of the sheet stays empty, since the data starts at r + 1.
        for (qsizetype r = 0; r < rows.size(); ++r)
            for (qsizetype c = 0; c < rows[r].size(); ++c)
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
        // Closing is what assembles and saves the file and frees the workbook, so it belongs
        // inside the timed part.
        workbook_close(wb);
    });
    ratio("main-window XLSX", exportMs, bare, 1.5);

    // One full table page on a picture, against drawing the same strings bare.
    const reportkit::PagePtr page = table.pages.front();
    // The picture has the same size as the View passed to Render, whose last value, 2.0, is the
    // scale that the bare drawing repeats by doubling its boxes.
    QImage image(1684, 1191, QImage::Format_ARGB32_Premultiplied);
    const double rendered = medianMs([&] {
        QPainter painter(&image);
        reportkit::GraphicsRenderer renderer(painter);
        page->Render(renderer, reportkit::View{0, 0, 1684, 1191, 2.0});
    });
    // Recorded once, untimed and at scale 1, to get the page's strings and their boxes for the
    // bare drawing.
    reportkit::RecordingRenderer recorded;
    page->Render(recorded, reportkit::View{0, 0, 0, 0, 1});
    const double drawn = medianMs([&] {
        QPainter painter(&image);
        QFont font(QStringLiteral("Liberation Sans"));
        // Gives 18 pixels (9 times the scale of 2) at any resolution, since a point is dpi / 72
        // pixels. At 96 dpi this is 13.5 points, and 13.5 * 96 / 72 = 18.
        font.setPointSizeF(9 * 2 * 72.0 / image.logicalDpiY());
        painter.setFont(font);
        for (const auto &e : recorded.texts(0))
            painter.drawText(QRectF(e.box.left() * 2, e.box.top() * 2, e.box.width() * 2, e.box.height() * 2),
                             Qt::AlignLeft | Qt::AlignTop, e.text);
    });
    ratio("table page rendering", rendered, drawn, 1.5);

    const QString pdf = home.path() + QStringLiteral("/bench.pdf");
    reportkit::Document doc;
    for (const auto &p : table.pages)
        doc.AppendPage(p);
    // The renderer is made and destroyed within each run, so its work at both ends counts too.
    // Every run writes to the same path.
    const double pdfMs = medianMs([&] {
        reportkit::PdfRenderer renderer(pdf);
        doc.Render(renderer, reportkit::View{0, 0, 0, 0, 1});
    });
    std::printf("%-34s %9.1f ms (%d pages)\n", "table report PDF", pdfMs, doc.PageCount());
    return 0;
}
