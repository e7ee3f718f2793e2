// Times the CSV export on 10,000 contracts, each against a baseline measured in the same run:
// - the all-contracts list alone (Module1::VertragsDetailsToListBox) against a raw libsqlite3
//   SELECT of its 18 columns read as text (limit 2x);
// - the main window's ExportAll (list filled, dialog opened with its fields) against the same
//   SELECT (limit 3x);
// - writing the 16 fields of the 10,000 rows as the export writes its file (beside the target,
//   renamed over it once whole) against a bare loop writing the same strings through one QFile
//   (limit 2x).
// Build a release tree: cmake --preset release &&
// cmake --build --preset release --target bench_export && build/release/bin/bench_export
#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "importexport/CsvExportFile.h"
#include "importexport/wExport.h"
#include "mainwindow/Window2.h"
#include "mainwindow/Window2Menu.h"
#include "support/Home.h"
#include "support/Timing.h"

namespace {

constexpr int Contracts = 10000;
// Category ids run from 1 to this number, so fill() can use a larger id for a contract whose
// category it does not insert.
constexpr int Categories = 30;

// rawSelect() reads these columns by index, 0 to 17, so a column added or removed here needs the
// same change to the loop bound there.
const char *const DetailsSelect =
    "SELECT vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, k_termin, kat_name, "
    "vertrag.beginn, vertrag.laufzeit, vertrag.beitrag, vertrag.kuendigungsfrist, "
    "vertrag.laufzeit_units, vertrag.selbstbeteiligung, vertrag.bemerkung, "
    "vertrag.auto_verlaengerung, vertrag.kfrist_units, vertrag.zahlungsweise, "
    "vertrag.kunden_nr, vertrag.isinactive, vertrag.benutzer FROM vertrag  LEFT JOIN kategorie "
    "ON vertrag.kategorie_id = kategorie.kat_id  ORDER BY vertrag.vbezeichnung ASC";

using benchsupport::medianMs;

// Varied dates (SQL dates, typed dates, empty), units, amounts, and every seventh contract
// without a category.
void fill(platform::Database &db) {
    // One transaction around all the inserts; outside it SQLite would commit each row by itself,
    // which is far slower for 10,000 rows.
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    // OR REPLACE because, unlike vertrag, kategorie is not emptied first and may already hold some
    // of these ids.
    for (int k = 1; k <= Categories; ++k)
        db.execute(
            QStringLiteral("INSERT OR REPLACE INTO kategorie (kat_id, kat_name) VALUES (?, ?)"),
            {k, QStringLiteral("Category & %1").arg(k)});
    // Prepared once and run for each contract. Three columns are literals, which leaves 16
    // placeholders for bindAll() to fill in this order.
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, vperson, kunden_nr, "
        "beginn, laufzeit, laufzeit_units, kuendigungsfrist, kfrist_units, k_termin, "
        "auto_verlaengerung, beitrag, selbstbeteiligung, zahlungsweise, isinactive, benutzer, "
        "bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Monat', ?, 'user', "
        "'A note on the contract')"));
    for (int i = 1; i <= Contracts; ++i) {
        // The tests run in order, so i = 143, divisible by both 11 and 13, gets an empty date. i =
        // 14 gives 2024-03-15. Days stop at 28, so the date is valid in every month.
        const QString begin = i % 11 == 0   ? QString()
                              : i % 13 == 0 ? QStringLiteral("03/04/2019")
                                            : QStringLiteral("20%1-%2-%3")
                                                  .arg(10 + i % 15)
                                                  .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        const QString notice =
            i % 9 == 0 ? QString()
                       : QStringLiteral("2025-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        insert.reset();
        // The number in the name is padded to five digits so that sorting by vbezeichnung as text
        // follows i. For i = 7 the category id is 35, past the ids inserted above; with no such
        // row in kategorie, the LEFT JOIN yields a NULL kat_name.
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i, 5, 10, QLatin1Char('0')),
                        QStringLiteral("N-%1").arg(i),
                        i % 7 == 0 ? QVariant(Categories + 5) : QVariant(1 + i % Categories),
                        QStringLiteral("Person %1").arg(i % 7), QStringLiteral("C%1").arg(i), begin,
                        1 + i % 24, i % 8, 1 + i % 6, i % 9, notice, i % 2,
                        QString::number(i * 3.17, 'f', 2), i % 5 == 0 ? QString() : "150",
                        i % 10 == 0 ? 1 : 0});
        insert.exec();
    }
    // rawSelect() reads through a connection of its own, which sees the rows only once they are
    // committed.
    db.execute(QStringLiteral("COMMIT"));
}

// Opening, preparing and closing are inside the timed work, so each run pays for them as well as
// for reading the rows.
double rawSelect(const QByteArray &path) {
    return medianMs([&path] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, DetailsSelect, -1, &st, nullptr);
        // Summing the lengths puts each converted string to use and shows whether anything was
        // read. A NULL column becomes an empty QString and adds 0.
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 18; ++c)
                chars +=
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)))
                        .size();
        // The statement goes first: sqlite3_close() will not close a connection that still has an
        // unfinalized one.
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (chars == 0)
            std::fprintf(stderr, "no rows\n");
    });
}

// Does nothing when no dialog exists. Otherwise the deferred deletions are delivered by hand,
// since main() starts no event loop that would do it between runs.
void closeDialog() {
    if (wExport *open = wExport::existing()) {
        open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path(), QStringLiteral("/share"));
    // Must precede the QApplication, which picks its platform plugin while being constructed. A
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Installed before the database starts, so that messages raised during startup already go to
    // stderr.
    Dialogs::setMessageHandler(
        [](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    if (!Module1::StartupDatabase())
        return 1;
    fill(Module1::db());
    Window2::registerAsMainWindow();
    Window2 *w = Window2::instance();

    const double raw = rawSelect(Module1::DatabaseFilePath().toUtf8());
    const double list = medianMs([] {
        closeDialog();
        Module1::VertragsDetailsToListBox();
    });
    // Closing comes first so that each run opens the dialog anew. The dialog of the last run stays
    // open, and the writing part below takes its rows from it.
    const double exportAll = medianMs([w] {
        closeDialog();
        Window2Menu::ExportAll(*w);
    });
    ExportList *data = wExport::existing()->LBtoExport();
    const int rows = data->rows()->rowCount();

    // Writing: all 16 columns, ";" and '"', heading line on.
    const QString target = home.path() + QStringLiteral("/export.csv");
    QList<int> columns;
    for (int c = 0; c < 16; ++c)
        columns << c;
    const CsvExportFile::Options options{QStringLiteral(";"), QStringLiteral("\""), true};
    // Built once, outside the timing, and given to both the writer and the bare loop.
    const QString heading =
        CsvExportFile::headLine(*data->model(), columns, options.separator, options.qualifier);
    const double writer = medianMs([&] {
        const QString error = wExport::writeFile(target, *data->model(), columns, options, heading);
        if (!error.isEmpty())
            std::fprintf(stderr, "not written: %s\n", qPrintable(error));
    });
    // The same cell strings, gathered beforehand, joined and written by a bare loop.
    QList<QStringList> cells;
    // Copied before the timing starts, so the bare loop pays only for joining, encoding and
    // writing.
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < 16; ++c)
            row << data->rows()->cell(r, c);
        cells << row;
    }
    // Writes to the same target as the writer. Cells are wrapped in quotes without a search for
    // quotes inside them; the text from fill() contains none.
    const double bare = medianMs([&] {
        QFile file(target);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(heading.toUtf8() + '\n');
        QString line;
        for (const QStringList &row : cells) {
            line.clear();
            for (int c = 0; c < 16; ++c) {
                if (c > 0)
                    line += QLatin1Char(';');
                line += QLatin1Char('"') + row.at(c) + QLatin1Char('"');
            }
            file.write(line.toUtf8() + '\n');
        }
        // Closed within the timed work so that flushing the buffered data is counted.
        file.close();
    });

    // The two counts should agree; a difference means the timings cover another number of rows
    // than fill() inserted.
    std::printf("contracts: %d (rows exported: %d)\n", Contracts, rows);
    std::printf("raw SELECT of the 18 columns:        %8.2f ms\n", raw);
    std::printf("VertragsDetailsToListBox:            %8.2f ms  ratio %.2f (limit 2)\n", list,
                list / raw);
    std::printf("ExportAll:                           %8.2f ms  ratio %.2f (limit 3)\n", exportAll,
                exportAll / raw);
    std::printf("bare loop writing the same lines:    %8.2f ms\n", bare);
    std::printf("CSV writer, 16 fields:               %8.2f ms  ratio %.2f (limit 2)\n", writer,
                writer / bare);
    // The limits are only printed: a ratio above its limit leaves the exit status at 0.
    return 0;
}
