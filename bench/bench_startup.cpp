// Times whole starts of the program, from exec to the main window shown with its contract list
// painted with rows, on data folders of 10,000 and 100,000 contracts, and of 10,000 contracts whose
// partners are persons of an address book of 10,000 cards, against an empty Qt window process
// (bench_empty_window, linked with Qt Widgets only) started in the same run. Prints the medians
// and spreads, the statements one start runs up to a second after its first paint (the list query
// among them), how many rows name their partner by then, and the peak memory.
// Build a release-type tree and run on demand, e.g.
//   cmake --preset release -DPACTILO_BUILD_BENCH=ON && cmake --build build/release -j4 --target
//   bench_startup && build/release/bin/bench_startup [--runs N] [--verbose]
// With DISPLAY set (for example under xvfb-run) the windows go to that X server, else offscreen.
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "mainwindow/Window2.h"
#include "platform/PrefsStore.h"
#include "support/Cards.h"
#include "support/Home.h"
#include "support/Timing.h"

extern char **environ;

namespace {

constexpr int Partners = 200;
constexpr int Categories = 30;
constexpr int Cards = 10000;
constexpr int DefaultRuns = 7;
const char *const AppMode = "--start-program";
// How long a started program goes on after its first paint, so that late statements count.
constexpr int SettleMs = 1000;

// Child side: the statements of the start, counted on every connection the program opens.

struct StatementLog {
    int all = 0;
    int listQueries = 0;
    // A long list is read by several workers at once, each running one statement over ranges of
    // ids in turn: the runs and the workers' connections.
    int listParts = 0;
    std::set<sqlite3 *> listWorkers;
    int distinctScans = 0;
    std::vector<std::string> texts;
};
StatementLog &statementLog() {
    static StatementLog log;
    return log;
}

int traceStatement(unsigned, void *, void *statement, void *sqlText) {
    const char *sql = static_cast<const char *>(sqlText);
    // The list's workers run statements at the same time.
    static std::mutex logged;
    const std::lock_guard lock(logged);
    StatementLog &log = statementLog();
    ++log.all;
    // The list's own columns head every fill of the contract list (all, search and filter).
    if (std::strstr(sql, "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer")) {
        if (std::strstr(sql, "WHERE vID BETWEEN")) {
            ++log.listParts;
            log.listWorkers.insert(sqlite3_db_handle(static_cast<sqlite3_stmt *>(statement)));
        } else
            ++log.listQueries;
    }
    if (strcasestr(sql, "SELECT DISTINCT"))
        ++log.distinctScans;
    log.texts.emplace_back(sql);
    return 0;
}

int traceNewConnection(sqlite3 *db, const char **, const sqlite3_api_routines *) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

// Watches for the first paint of the main window's contract list while it holds rows.
class ShownProbe : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (m_done || event->type() != QEvent::Paint)
            return false;
        auto *viewport = qobject_cast<QWidget *>(watched);
        auto *list = viewport ? qobject_cast<VariableListBox *>(viewport->parentWidget()) : nullptr;
        if (!list || list->viewport() != viewport ||
            list->objectName() != QLatin1String("LBVertrag") || list->RowCount() == 0)
            return false;
        m_done = true;
        // One line for the driver, read the moment it arrives.
        std::printf("shown rows=%d\n", list->RowCount());
        std::fflush(stdout);
        // For a profiler: end at the first paint.
        if (qEnvironmentVariableIsSet("BENCH_STARTUP_QUIT_AT_SHOWN"))
            std::_Exit(0);
        // A timer on the main thread ticks every 10 ms from the first paint on: its longest gap
        // is the longest stall of the window, and the first tick that finds the first row naming
        // its partner tells when the names came.
        m_sincePaint.start();
        m_lastTick = 0;
        if (named(list->Cell(0)))
            m_namedAfter = 0;
        auto *ticks = new QTimer(this);
        ticks->setInterval(10);
        connect(ticks, &QTimer::timeout, this, [this, list = QPointer<VariableListBox>(list)] {
            const qint64 now = m_sincePaint.elapsed();
            m_longestStall = std::max(m_longestStall, now - m_lastTick);
            m_lastTick = now;
            if (m_namedAfter < 0 && list && list->RowCount() > 0 && named(list->Cell(0)))
                m_namedAfter = now;
        });
        ticks->start();
        // What the opening runs after its first paint (timers, late events) counts as well.
        QTimer::singleShot(SettleMs, qApp, [this, list = QPointer<VariableListBox>(list)] {
            const StatementLog &log = statementLog();
            int rows = 0;
            for (int row = 0; list && row < list->RowCount(); ++row)
                rows += named(list->Cell(row)) ? 1 : 0;
            std::printf(
                "opened statements=%d list=%d parts=%d workers=%d distinct=%d named=%d "
                "namedAfter=%lld stall=%lld\n",
                log.all, log.listQueries + (log.listParts > 0 ? 1 : 0), log.listParts,
                int(log.listWorkers.size()), log.distinctScans, rows, m_namedAfter, m_longestStall);
            if (qEnvironmentVariableIsSet("BENCH_STARTUP_VERBOSE"))
                for (const std::string &sql : log.texts)
                    std::printf("  sql: %s\n", sql.c_str());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return false;
    }

private:
    // Whether a row's second line starts with a partner's name.
    static bool named(const QString &row) {
        return !row.section(u'|', 1, 1).startsWith(QLatin1String(": "));
    }

    bool m_done = false;
    QElapsedTimer m_sincePaint;
    qint64 m_lastTick = 0;
    qint64 m_longestStall = 0;
    qint64 m_namedAfter = -1;
};

bool &childMode() {
    static bool child = false;
    return child;
}

void installProbe() {
    if (childMode())
        qApp->installEventFilter(new ShownProbe);
}
Q_COREAPP_STARTUP_FUNCTION(installProbe)

// Driver side.

struct Start {
    double ms = 0;
    long peakKiB = 0;
    std::string line;
};

QString executableFolder() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

// Starts one process and measures from exec to its "shown" line, and its peak resident memory.
std::optional<Start> startOnce(const std::vector<std::string> &args,
                               const std::vector<std::string> &env) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }
    Start start;
    std::string all;
    char buffer[4096];
    bool shown = false;
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        all.append(buffer, size_t(n));
        if (!shown && all.find('\n') != std::string::npos) {
            start.ms = double(timer.nsecsElapsed()) / 1e6;
            shown = true;
        }
    }
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!shown || !WIFEXITED(status))
        return std::nullopt;
    start.peakKiB = usage.ru_maxrss;
    start.line = all;
    return start;
}

// "median ms (lowest-highest)"
std::string figures(const std::vector<double> &values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%6.1f ms (%.1f-%.1f)", benchsupport::median(values), *low,
                  *high);
    return text;
}

// A home folder of its own with a data folder of `contracts` contracts, opened and closed once
// by the program's own start-up database step, as after an earlier start.
struct DataHome {
    QTemporaryDir dir;
    int contracts = 0;

    std::vector<std::string> environment() const {
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e) {
            const std::string entry(*e);
            for (const char *own :
                 {"HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=",
                  "QT_QPA_PLATFORM=", "BENCH_STARTUP_VERBOSE="})
                if (entry.rfind(own, 0) == 0)
                    goto skip;
            env.push_back(entry);
        skip:;
        }
        const std::string home = dir.path().toStdString();
        env.push_back("HOME=" + home);
        env.push_back("XDG_DATA_HOME=" + home + "/data");
        env.push_back("XDG_CONFIG_HOME=" + home + "/config");
        env.push_back("XDG_RUNTIME_DIR=" + home + "/runtime");
        env.push_back("PACTILO_HEADLESS_MESSAGES=1");
        env.push_back("QT_QPA_PLATFORM=" + qEnvironmentVariable("QT_QPA_PLATFORM").toStdString());
        return env;
    }
};

void fill(DataHome &home, int contracts) {
    home.contracts = contracts;
    const QString root = home.dir.path();
    QDir().mkpath(root + QStringLiteral("/runtime"));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    benchsupport::useHome(root);
    Module1::MyDB.reset();
    if (!Module1::StartupDatabase())
        qFatal("no database");
    platform::Database &db = Module1::db();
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
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, kunden_nr, vpartner_id, "
        "kategorie_id, isinactive, auto_verlaengerung, beginn, k_termin, beitrag, bemerkung) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= contracts; ++i) {
        insert.reset();
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i), QStringLiteral("N-%1").arg(i * 7),
                        QStringLiteral("Person %1").arg(i % 50),
                        QStringLiteral("K-%1").arg(i % 5000), 1 + i % Partners, 1 + i % Categories,
                        i % 10 == 0 ? 1 : 0, i % 2, QStringLiteral("2020-01-01"),
                        QStringLiteral("2026-06-30"), QStringLiteral("12.50"),
                        QStringLiteral("A note of some length for contract %1").arg(i)});
        insert.exec();
    }
    db.execute(QStringLiteral("COMMIT"));
    Module1::MyDB.reset();
}

// The contracts' partners become persons of an address book of `Cards` cards in the default
// contacts folder, some of them with a photo, as the settings choose it.
void fillAddressBook(DataHome &home) {
    const QString root = home.dir.path();
    const QString folder = root + QStringLiteral("/data/contacts");
    QDir().mkpath(folder);
    benchsupport::writeCards(folder, Cards);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    Module1::MyDB.reset();
    if (!Module1::StartupDatabase())
        qFatal("no database");
    // As many persons as the partner table has partners, spread over the book.
    Module1::db().execute(QStringLiteral("UPDATE vertrag SET abuid = 'card-' || ((vID % ?) * ?) || "
                                         "':ABPerson'"),
                          {Partners, Cards / Partners});
    Module1::MyDB.reset();
    platform::PrefsStore prefs;
    prefs.load();
    prefs.setBool(QStringLiteral("UsemacOSContacts"), true);
    prefs.setBool(QStringLiteral("AllowContactsAccess"), true);
    // As after the user closed the access information for good.
    prefs.setBool(QStringLiteral("DontShowThisAccess"), true);
    if (!prefs.sync())
        qFatal("no preferences");
}

int field(const std::string &line, const char *key) {
    const std::string k = std::string(key) + "=";
    const size_t at = line.find(k);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + k.size());
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], AppMode) == 0) {
        childMode() = true;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
        // The program's own entry, as its main() calls it.
        return App::run(1, argv);
    }

    int runs = DefaultRuns;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QCoreApplication driver(argc, argv);

    const std::string self =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    const std::string empty =
        QFile::encodeName(executableFolder() + QStringLiteral("/bench_empty_window")).toStdString();
    if (access(empty.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "missing %s (build the bench_empty_window target)\n", empty.c_str());
        return 2;
    }

    DataHome small, large, cards;
    fill(small, 10000);
    fill(large, 100000);
    fill(cards, 10000);
    fillAddressBook(cards);

    struct Series {
        const char *what;
        std::vector<std::string> args;
        const DataHome *home;
        std::vector<double> ms;
        long peakKiB = 0;
        std::string line;
        std::vector<double> namedAfter;
        std::vector<double> stall;
    };
    std::vector<Series> series = {
        {"empty Qt window", {empty}, &small, {}, 0, {}, {}, {}},
        {"Pactilo, 10,000 contracts", {self, AppMode}, &small, {}, 0, {}, {}, {}},
        {"Pactilo, 100,000 contracts", {self, AppMode}, &large, {}, 0, {}, {}, {}},
        {"Pactilo, 10,000 + 10,000 cards", {self, AppMode}, &cards, {}, 0, {}, {}, {}},
    };
    // Warm the file cache once, then interleave the runs so that all share the machine's moods.
    for (Series &s : series)
        startOnce(s.args, s.home->environment());
    for (int run = 0; run < runs; ++run) {
        for (Series &s : series) {
            std::vector<std::string> env = s.home->environment();
            if (verbose && run == 0)
                env.push_back("BENCH_STARTUP_VERBOSE=1");
            const std::optional<Start> start = startOnce(s.args, env);
            if (!start) {
                std::fprintf(stderr, "%s: the process did not report its window\n", s.what);
                return 1;
            }
            s.ms.push_back(start->ms);
            s.peakKiB = std::max(s.peakKiB, start->peakKiB);
            if (run == 0)
                s.line = start->line;
            s.namedAfter.push_back(field(start->line, "namedAfter"));
            s.stall.push_back(field(start->line, "stall"));
        }
    }

    const double baseline = benchsupport::median(series[0].ms);
    std::printf(
        "whole starts, exec to main window shown with its list filled; platform %s; "
        "medians of %d runs\n",
        qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")), runs);
    const double limits[] = {0, 2.0, 3.0, 2.0};
    for (size_t i = 0; i < series.size(); ++i) {
        const Series &s = series[i];
        const double ms = benchsupport::median(s.ms);
        std::printf("%-30s %s", s.what, figures(s.ms).c_str());
        if (i == 0) {
            std::printf("  (baseline)");
        } else {
            const double ratio = ms / baseline;
            std::printf("  %5.2f x baseline (limit %.1f x) %s", ratio, limits[i],
                        ratio <= limits[i] ? "ok" : "TOO SLOW");
        }
        std::printf("   peak memory %7.1f MiB\n", double(s.peakKiB) / 1024.0);
    }
    for (size_t i = 1; i < series.size(); ++i) {
        const std::string &line = series[i].line;
        const int parts = field(line, "parts");
        const int workers = field(line, "workers");
        const std::string readers =
            workers == 1 ? std::string("1 worker")
                         : std::to_string(workers) + " workers at once, one statement each,";
        const std::string shared = parts > 0 ? " (read by " + readers + " over " +
                                                   std::to_string(parts) + " ranges of ids)"
                                             : "";
        std::printf(
            "%-30s statements per opening %d: list query %d%s, DISTINCT scans %d; rows %d, %d "
            "naming their partner a second after the first paint\n",
            series[i].what, field(line, "statements"), field(line, "list"), shared.c_str(),
            field(line, "distinct"), field(line, "rows"), field(line, "named"));
        // The first row names its partner at the first paint (0) or that much later (-1:
        // never); the timer's longest gap in the second after that paint.
        std::printf("%-30s partners named after the first paint %s, longest stall %s\n",
                    series[i].what, figures(series[i].namedAfter).c_str(),
                    figures(series[i].stall).c_str());
        if (verbose)
            std::printf("%s", line.c_str());
    }
    return 0;
}
