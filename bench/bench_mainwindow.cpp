// Times the main window's opening, reload, filter toggle and filter reset on a data folder of
// 10,000 contracts, 200 partners and 30 categories, against a raw libsqlite3 SELECT of the
// active contracts' list columns with the partner names joined, measured in the same run. Also
// counts the statements of one opening, which must not grow with the number of contracts.
// Run on demand: cmake --build <build> --target bench_mainwindow && <build>/bin/bench_mainwindow
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/Window2.h"
#include "support/Home.h"
#include "support/Timing.h"

namespace {

// Opens, reloads and filters the main window on fresh databases of three sizes (empty, 100 and
// 10,000 contracts) and sets the medians against one raw query. fillDatabase must run before each
// group of measurements, since it replaces the file behind Module1::MyDB. The empty database shows
// what an opening costs without contracts, which is subtracted from the full one. Results are
// gathered first and printed together at the end, and the exit code does not depend on the ratios.
constexpr int Contracts = 10000;
constexpr int Partners = 200;
constexpr int Categories = 30;
constexpr int Runs = 5;

// The median of the runs, in milliseconds.
using benchsupport::medianMs;

void fillDatabase(int contracts) {
    // Drops the global's hold on the old database before its file is removed; StartupDatabase then
    // sets up a new one at the same path.
    Module1::MyDB.reset();
    QFile::remove(Module1::DatabaseFilePath());
    if (!Module1::StartupDatabase())
        qFatal("no database");
    platform::Database &db = Module1::db();
    // Removes any rows the startup put into these tables, so that they hold just the contracts and
    // categories inserted below. With contracts at 0 the contract table stays empty.
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    db.execute(QStringLiteral("DELETE FROM kategorie"));
    db.execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= Partners; ++i)
        db.execute(
            QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
            {i, QStringLiteral("Partner %1").arg(i)});
    for (int i = 1; i <= Categories; ++i)
        db.execute(QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES (?, ?)"),
                   {i, QStringLiteral("Category %1").arg(i)});
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, kategorie_id, "
        "isinactive, beginn, k_termin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Every tenth contract is inactive, so the baseline query returns 9,000 of 10,000 rows.
    // Contract 30, for example, has number N-210, partner 31 and category 1, and is left out of
    // that result.
    for (int i = 1; i <= contracts; ++i) {
        insert.reset();
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i), QStringLiteral("N-%1").arg(i * 7),
                        QStringLiteral("Person %1").arg(i % 50), 1 + i % Partners,
                        1 + i % Categories, i % 10 == 0 ? 1 : 0, QStringLiteral("2020-01-01"),
                        QStringLiteral("2026-06-30")});
        insert.exec();
    }
    db.execute(QStringLiteral("COMMIT"));
}

// The list query done by hand: the baseline every timing is measured against.
double baselineMs() {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(Module1::DatabaseFilePath()).constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    const char *sql =
        "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, "
        "vpartner.vpartner_name FROM vertrag LEFT JOIN vpartner ON vpartner.vpartner_id = "
        "vertrag.vpartner_id WHERE vertrag.isinactive IS NOT 1 ORDER BY vertrag.vbezeichnung ASC";
    // The connection is opened outside the timed work, while preparing, reading and finalizing the
    // statement are inside it.
    const double ms = medianMs([&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        QList<QString> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QString row;
            for (int c = 1; c <= 4; ++c)
                row +=
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            rows.append(row);
        }
        // Comes before sqlite3_close, which refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(st);
    });
    sqlite3_close(db);
    return ms;
}

void closeWindows() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && !qobject_cast<QMenu *>(w))
            w->close();
    // Widgets that delete themselves on close do so through a deferred event. No event loop is
    // running here and processEvents alone does not deliver such events, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

int statementCount = 0;
int countStatement(unsigned, void *, void *, void *) {
    ++statementCount;
    return 0;
}

// Statements run by one opening.
int statementsPerOpening() {
    Module1::MyDB->connect();
    // The trace belongs to one connection handle, so connect() comes first, and statements run on
    // another connection would not be counted.
    sqlite3_trace_v2(Module1::MyDB->handle(), SQLITE_TRACE_STMT, countStatement, nullptr);
    statementCount = 0;
    Window2::instance();
    // Taken before the trace is removed and the windows are closed, so statements run while
    // closing stay out of the figure.
    const int count = statementCount;
    sqlite3_trace_v2(Module1::MyDB->handle(), 0, nullptr, nullptr);
    closeWindows();
    return count;
}

double openingMs() {
    // Closing is part of each timed run. The subtraction in main cancels the share that does not
    // depend on the data.
    return medianMs([] {
        Window2::instance();
        closeWindows();
    });
}

void report(const char *what, double ms, double baseline, double limit) {
    const double ratio = ms / baseline;
    std::printf("%-44s %9.2f ms  %6.2f x baseline  (limit %.1f x) %s\n", what, ms, ratio, limit,
                ratio <= limit ? "ok" : "TOO SLOW");
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    // Precedes the first use of the database, so that the run works in the temporary home.
    benchsupport::useHome(home.path());
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The desktop base directory rules demand that the runtime folder be accessible to its owner
    // alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Window2::registerAsMainWindow();
    // Closes a modal window at once, since nobody is there to answer it and the run would
    // otherwise wait.
    Window2::setModalRunner([](QWidget *w) { w->close(); });

    fillDatabase(0);
    const int emptyStatements = statementsPerOpening();
    const double emptyOpening = openingMs();

    fillDatabase(100);
    const int smallStatements = statementsPerOpening();

    fillDatabase(Contracts);
    const double baseline = baselineMs();
    const int fullStatements = statementsPerOpening();
    const double fullOpening = openingMs();

    Window2 *w = Window2::instance();
    const double initAll = medianMs([w] { w->InitAll(); });
    QAction *filter = w->Toolbar11()->tbFilter;
    // toggle() changes the check mark but does not emit triggered, so the toolbar handler is
    // called by hand. Successive runs switch the filter alternately on and off.
    const double toggle = medianMs([w, filter] {
        filter->toggle();
        w->Toolbar11_Action(w->Toolbar11(), filter);
    });
    // The alternating runs can end with the filter on; it is switched off here so that ClearFilter
    // is timed from a known state.
    if (filter->isChecked()) {
        filter->toggle();
        w->Toolbar11_Action(w->Toolbar11(), filter);
    }
    Module1::DataLoaded = true;
    const double clear = medianMs([w] { w->ClearFilter(); });
    closeWindows();

    std::printf("%d contracts, %d partners, %d categories; medians of %d runs\n", Contracts,
                Partners, Categories, Runs);
    std::printf("%-44s %9.2f ms\n", "baseline: raw SELECT of the list", baseline);
    // If opening took 60 ms with contracts and 20 ms without, and the baseline were 10 ms, the
    // ratio would be 4.00, within the limit of 8.0.
    report("opening (10,000) minus opening (empty)", fullOpening - emptyOpening, baseline, 8.0);
    report("InitAll", initAll, baseline, 4.0);
    report("filter toggle", toggle, baseline, 3.0);
    report("ClearFilter with data loaded", clear, baseline, 1.5);
    std::printf("statements per opening: %d (empty), %d (100), %d (10,000)\n", emptyStatements,
                smallStatements, fullStatements);
    return 0;
}
