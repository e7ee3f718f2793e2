// Times the price history (opening, each filter form, the contract popup, the XLSX and clipboard
// exports) and the year chart against bare baselines of the same work, 10,000 contracts with 5
// prices each. Run on demand, offscreen:
//   cmake --build <build> --target bench_prices && QT_QPA_PLATFORM=offscreen
//   <build>/bin/bench_prices
#include <xlsxwriter.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "overview/XlsxExportWorkbook.h"
#include "prices/ChartWindow.h"
#include "prices/wChartYear.h"
#include "prices/wPreisHistory.h"
#include "support/Home.h"

namespace {

constexpr int Contracts = 10000;
constexpr int PricesEach = 5;
// Equals Contracts * PricesEach, so a full, unfiltered price table supplies each workbook row
// exactly once.
constexpr int WorkbookRows = 50000;
constexpr int Runs = 5;

// Returns the fastest run in milliseconds, not an average, so a run slowed by other load on the
// machine drops out. The start value of 1e300 is larger than any real time, so the first run
// replaces it; with runs at 0 it would come back unchanged.
double millis(const std::function<void()> &work, int runs = Runs) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The floor for a database view: prepare, bind, step and fetch each column as text, with no model
// or widget behind it. Preparing is timed too, since the statement is made inside the work.
double raw(const QString &sql, const QVariantList &values) {
    return millis([&] {
        platform::Statement st = Module1::db().prepare(sql);
        st.bindAll(values);
        qsizetype bytes = 0;
        while (st.step())
            for (int c = 0; c < st.columnCount(); ++c)
                bytes += st.text(c).size();
        // The sum of sizes is never negative, so nothing is printed; the test only gives the
        // fetched text a use.
        if (bytes < 0)
            std::puts("");
    });
}

// A ratio equal to the bound still passes: 40 ms against 20 ms with bound 2.0 prints "ok". The
// verdict is only printed; it does not change the exit code.
void report(const QString &what, double ours, double baseline, double bound) {
    const double ratio = ours / baseline;
    std::printf("%-44s %8.2f ms   baseline %8.2f ms   ratio %.2f (bound %.1f) %s\n",
                qPrintable(what), ours, baseline, ratio, bound, ratio <= bound ? "ok" : "TOO SLOW");
}

// Both tables are emptied first, so the run works on exactly 10,000 contracts and 50,000 prices.
// The filters timed in main depend on the names and ids made here.
void makeData() {
    Module1::StartupDatabase();
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    db.execute(QStringLiteral("DELETE FROM preise"));
    // One transaction spans all 60,000 inserts; without it each insert would be committed by
    // itself.
    db.execute(QStringLiteral("BEGIN"));
    // Values follow from i and p. For i = 13 and p = 2 the price is 10.5 + 2000 + 6 = 2016.5 and
    // the date 2012-05-01 11:11:10. The month stays within 1 to 9, which the fixed 0 before it
    // needs. Hour, minute and second give 12 * 50 * 50 = 30,000 combinations, so no two contracts
    // share a time of day.
    for (int i = 1; i <= Contracts; ++i) {
        // The first letter cycles through A to Z with i % 26, so B begins the names of contracts
        // 1, 27, 53, 79 and so on: 385 of the 10,000. All are stored with isinactive 0, so the
        // year chart's query keeps every one.
        db.execute(
            QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, beitrag, zahlungsweise, "
                           "vtype, isinactive) VALUES (?, ?, ?, ?, ?, 0)"),
            {i, QStringLiteral("%1 Contract %2").arg(QChar(u'A' + i % 26)).arg(i),
             QString::number(10 + i % 90), i % 2 ? QStringLiteral("Month") : QStringLiteral("Year"),
             i % 3 ? QStringLiteral("Ausgaben") : QStringLiteral("Einnahmen")});
        // An entry's date is the moment it was entered, seconds included, as the program writes
        // it: nearly every stored text differs, while many entries share a day.
        for (int p = 0; p < PricesEach; ++p)
            db.execute(
                QStringLiteral("INSERT INTO preise (vertrag_id, preis, datum) VALUES (?, ?, ?)"),
                {i, 10.5 + p * 1000 + i % 7,
                 QStringLiteral("20%1-0%2-01 %3:%4:%5")
                     .arg(10 + p)
                     .arg(1 + i % 9)
                     .arg(10 + i % 12)
                     .arg(10 + (i / 12) % 50)
                     .arg(10 + (i / 600) % 50)});
    }
    db.execute(QStringLiteral("COMMIT"));
}

// libxlsxwriter writing the same strings in a bare loop.
void bareWorkbook(const QString &path, const QList<QStringList> &rows) {
    // Row 0 stays empty, as if for headings, and no cell format is passed. workbook_close writes
    // the file and frees the book, so the timing includes the disk output.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet");
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows.at(r).size(); ++c)
            worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                   rows.at(r).at(c).toUtf8().constData(), nullptr);
    workbook_close(book);
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    // The temporary home is set before the application and the database start, and is removed with
    // its exports when main ends.
    benchsupport::useHome(home.path());
    QApplication app(argc, argv);
    Module1::DefaultCurrency = QStringLiteral("€");
    makeData();

    // Each price baseline puts its own WHERE between these two parts, so all of them read the same
    // five columns in the same order.
    const QString common = QStringLiteral(
        "SELECT preise.serial, preise.vertrag_id, preise.preis, preise.datum, vertrag.vbezeichnung "
        "FROM preise INNER JOIN vertrag ON preise.vertrag_id = vertrag.vID");
    const QString order = QStringLiteral(" ORDER BY vertrag_id, preise.datum");

    // Each opening timed alone; closing the one before is not part of it.
    wPreisHistory *w = nullptr;
    double open = 1e300;
    for (int i = 0; i < 3; ++i) {
        // Nothing is open on the first pass. Later, deferred deletes are sent explicitly because
        // processEvents does not carry them out outside a running event loop; a window still
        // waiting for deletion would otherwise overlap the next opening.
        if (w) {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Events left by the closing are handled here, before the timer starts.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        w = wPreisHistory::instance();
        open = std::min(open, double(timer.nsecsElapsed()) / 1e6);
    }
    // Opening is held against two queries added together: the contract names and all price
    // entries.
    report(QStringLiteral("open the price window"), open,
           raw(QStringLiteral("SELECT vID, vbezeichnung FROM vertrag ORDER BY vbezeichnung"), {}) +
               raw(common + order, {}),
           2.0);
    report(QStringLiteral("contract popup"), millis([&] { w->GetContractNames(); }),
           raw(QStringLiteral("SELECT vID, vbezeichnung FROM vertrag ORDER BY vbezeichnung"), {}),
           2.0);
    // "cnone" and 0 are paired with a query that has no WHERE: no name prefix and no contract. The
    // next three calls set one of them, then both.
    report(QStringLiteral("all entries"),
           millis([&] { w->ShowContractsHistory(QStringLiteral("cnone"), 0); }),
           raw(common + order, {}), 2.0);
    report(QStringLiteral("one contract"),
           millis([&] { w->ShowContractsHistory(QStringLiteral("cnone"), 77); }),
           raw(common + QStringLiteral(" WHERE preise.vertrag_id = ?") + order, {77}), 2.0);
    report(QStringLiteral("name prefix"),
           millis([&] { w->ShowContractsHistory(QStringLiteral("B"), 0); }),
           raw(common + QStringLiteral(" WHERE vertrag.vbezeichnung LIKE ?") + order, {"B%"}), 2.0);
    // 79 = 3 * 26 + 1, so this contract's name begins with B and both conditions hold for its five
    // prices. An id with another first letter would time an empty result.
    report(QStringLiteral("prefix and contract"),
           millis([&] { w->ShowContractsHistory(QStringLiteral("B"), 79); }),
           raw(common +
                   QStringLiteral(" WHERE preise.vertrag_id = ? AND vertrag.vbezeichnung LIKE ?") +
                   order,
               {79, "B%"}),
           2.0);

    // The last timing left only contract 79 in the table; the clipboard and workbook steps need
    // all rows again.
    w->ShowContractsHistory(QStringLiteral("cnone"), 0);
    QList<QStringList> cells;
    // Cells are copied out beforehand, so the clipboard baseline times only the joining of
    // strings.
    for (int r = 0; r < w->rows()->rowCount(); ++r)
        cells.append({w->rows()->cell(r, 0), w->rows()->cell(r, 1), w->rows()->cell(r, 2)});
    report(QStringLiteral("clipboard text (%1 rows)").arg(cells.size()),
           millis([&] { (void)w->ClipboardText(); }), millis([&] {
               QString text;
               for (const QStringList &row : cells)
                   text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
           }),
           2.0);

    // Rows are repeated in a cycle until the count is reached: with 3 cells, row 4 would take cell
    // 1. The table must hold at least one row, as its size is the divisor.
    QList<QStringList> workbookRows;
    while (workbookRows.size() < WorkbookRows)
        workbookRows.append(cells.at(workbookRows.size() % cells.size()));
    XlsxExportWorkbook book;
    book.sheetName = QStringLiteral("Price history");
    book.title = QStringLiteral("Pactilo Price history Export");
    book.headings = w->rows()->headings();
    book.rows = workbookRows;
    const QString file = home.path() + QStringLiteral("/prices.xlsx");
    // Both writers get the same rows and overwrite the same file. Three runs instead of five, as
    // each writes 50,000 rows.
    report(QStringLiteral("XLSX of %1 rows").arg(WorkbookRows),
           millis([&] { book.write(file); }, 3),
           millis([&] { bareWorkbook(file, workbookRows); }, 3), 1.5);
    w->close();

    Module1::ContractType = QString();
    wChartYear *chart = wChartYear::instance();
    chart->show();
    // Adds the height around the canvas, so that the canvas itself comes to 600: a window of 650
    // with a canvas of 560 is resized to 690.
    chart->resize(800, 600 + chart->height() - chart->canvas()->height());
    QCoreApplication::processEvents();
    const double drawing = millis([&] {
        chart->GetBarCount();
        chart->MakeChart(false, QString());
    });
    // Filling a blank image of 800 by 600 stands for the least painting a chart needs; it is added
    // to the query time below.
    const double fill = millis([] {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
    });
    // SQLite reads a negative LIMIT as no limit, so the baseline fetches all 10,000 contracts.
    report(
        QStringLiteral("year chart, %1 active contracts").arg(Contracts), drawing,
        raw(QStringLiteral("SELECT vertrag.vbezeichnung, vertrag.vnummer, vertrag.abuid, "
                           "vertrag.beitrag, vertrag.zahlungsweise, vertrag.vtype FROM vertrag "
                           "WHERE isinactive IS NOT '1' ORDER BY LOWER(vertrag.vbezeichnung) ASC "
                           "LIMIT ?"),
            {-1}) +
            fill,
        2.0);
    const int before = chart->canvas()->drawings();
    // Widths run from 900 to 919, so each call is a real change of size. Events are handled only
    // after the loop, and the second pass picks up what the first one posted.
    for (int i = 0; i < 20; ++i)
        chart->resize(900 + i, chart->height());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    std::printf("20 resize events in one turn: %d drawing(s)\n",
                chart->canvas()->drawings() - before);
    chart->close();
    return 0;
}
