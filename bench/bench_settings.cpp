// Times the settings panes where they touch large data: a text-size step restyling the main
// contract list (10,000 rows against 20), a partner-source click (against the raw partner query
// filling a plain popup), the calendar chooser's listing of 50 calendars (against a raw listing
// with the two small files read) and the change monitor (a rename-over in a 3,000-item calendar
// against one stat listing of every calendar folder; making a watching store against a plain
// one). Run on demand, offscreen, in a Release build:
//   cmake --build <build> --target bench_settings && QT_QPA_PLATFORM=offscreen <build>/bin/bench_settings
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "contracts/ContMenu.h"
#include "contracts/MyCalCalendarStoreMBS.h"
#include "controls/SegmentedControl.h"
#include "controls/VariableListBox.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "mainwindow/Window2.h"
#include "platform/calendar/CalendarStore.h"
#include "settings/SettingsAllgemein.h"
#include "settings/SettingsCalendar.h"
#include "settings/SettingsVertrag.h"
#include "settings/WindowSettings.h"
#include "support/Home.h"

namespace {

// Drives the real main window and settings window without entering the application's event loop,
// and sets each action beside a cheaper equivalent through best and report. The steps in main
// build on each other: the contract table is filled small and then large, the calendars are
// created only after the list timings, and the store kept for the change timing lives on to the
// end. A verdict of "TOO SLOW" is only printed; the exit code is 1 when the database does not open
// or a calendar change goes unseen. Each figure is the lowest of this many runs.
constexpr int Runs = 7;

// The setup runs before the clock starts and may be empty, as in the calls passing {}. Taking the
// minimum rather than the mean drops runs that other load on the machine slowed down.
double best(const std::function<void()> &setup, const std::function<void()> &work) {
    double out = 1e300;
    for (int i = 0; i < Runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        work();
        out = std::min(out, double(timer.nsecsElapsed()) / 1e6);
    }
    return out;
}

void report(const char *what, double ours, double baseline, double bound) {
    const double ratio = ours / baseline;
    std::printf("%-46s %9.3f ms   baseline %9.3f ms   ratio %.2f (bound %.1f) %s\n", what, ours,
                baseline, ratio, bound, ratio <= bound ? "ok" : "TOO SLOW");
}

// Replaces all contracts and partners, so it can be called again with another size. Ids start at
// 1, which the later selection of contract 5 relies on. max(1, partners) prevents a modulo by
// zero; with 500 partners, contract 499 gets partner 500 and contract 500 gets partner 1.
void fillContracts(int contracts, int partners) {
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    db.execute(QStringLiteral("DELETE FROM vpartner"));
    db.execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= partners; ++i)
        db.execute(QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
                   {i, QStringLiteral("Partner %1").arg(i)});
    for (int i = 1; i <= contracts; ++i)
        db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, "
                                  "vpartner_id, isinactive) VALUES (?, ?, ?, ?, ?, 0)"),
                   {i, QStringLiteral("Contract %1").arg(i), QStringLiteral("N-%1").arg(i),
                    QStringLiteral("Person %1").arg(i % 300), 1 + i % std::max(1, partners)});
    db.execute(QStringLiteral("COMMIT"));
    // The rows were inserted by plain SQL, so the program's own state and the contract list are
    // brought up to date before anything is timed.
    Module1::LoadContractIdFloor();
    Window2::instance()->ContMenu1()->GetAllContracts();
}

// Setup and work each switch between 20 and 21, so the timed setValue really changes the value; an
// unchanged one would emit no signal. From a start at 15, setup goes to 20 and work to 21, and
// every later run repeats that same step from 20 to 21.
double sliderStep(WindowSettings *w) {
    QSlider *slider = w->SettingsAllgemein1->SliderTitle;
    VariableListBox *main = Window2::instance()->ContMenu1()->LBVertrag();
    return best([&] { slider->setValue(slider->value() == 20 ? 21 : 20); },
                [&] {
                    slider->setValue(slider->value() == 20 ? 21 : 20);
                    // grab() paints the widget at once, which puts the repaint inside the timed
                    // part instead of leaving it to an event loop.
                    w->SettingsAllgemein1->VariListBox->grab();
                    main->grab();
                });
}

// arg() replaces both %1 marks, so the UID and the summary carry the same text. The lines end in
// CRLF as iCalendar requires.
QByteArray item(const QString &uid) {
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                          "DTSTART:20260301T120000Z\r\nDTEND:20260301T123000Z\r\n"
                          "SUMMARY:Item %1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid)
        .toUtf8();
}

void makeCalendars(const QString &root) {
    for (int c = 0; c < 50; ++c) {
        const QString dir = root + QStringLiteral("/cal%1").arg(c, 2, 10, QLatin1Char('0'));
        QDir().mkpath(dir);
        QFile name(dir + QStringLiteral("/displayname"));
        name.open(QIODevice::WriteOnly);
        name.write(QStringLiteral("Calendar %1\n").arg(c).toUtf8());
        QFile color(dir + QStringLiteral("/color"));
        color.open(QIODevice::WriteOnly);
        color.write("#3366CC\n");
        // The large folders are cal00 to cal02; the change timing later replaces an item in cal01.
        const int items = c < 3 ? 3000 : 10;
        for (int i = 0; i < items; ++i) {
            QFile file(dir + QStringLiteral("/item%1.ics").arg(i));
            file.open(QIODevice::WriteOnly);
            file.write(item(QStringLiteral("C%1-I%2").arg(c).arg(i)));
        }
    }
}

// Opens of .ics files below the calendar folders while the work runs, seen through inotify.
int icsOpens(const QString &root, const std::function<void()> &work) {
    // Non-blocking, so that reading an empty queue returns at once and ends the loop below instead
    // of hanging.
    const int fd = inotify_init1(IN_NONBLOCK);
    for (const QString &dir : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        inotify_add_watch(fd, QFile::encodeName(root + QLatin1Char('/') + dir).constData(),
                          IN_OPEN);
    // The kernel queues the events while the work runs, so they can be counted afterwards. The
    // watches cover files directly inside each calendar folder.
    work();
    int opens = 0;
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (char *p = buffer; p < buffer + n;) {
            auto *event = reinterpret_cast<inotify_event *>(p);
            // len is 0 when the event concerns the watched folder itself, which then has no name.
            // The name is padded with null bytes, and QByteArray stops at the first one, so
            // endsWith sees the real ending.
            if (event->len && QByteArray(event->name).endsWith(".ics"))
                ++opens;
            // Events vary in length: with a len of 16 the next one starts 32 bytes on.
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(fd);
    return opens;
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path(), QStringLiteral("/share"));
    const QString calendars = home.path() + QStringLiteral("/calendars");
    // Set before the application and any store exist, so that the calendars come from the
    // temporary folder.
    qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(calendars));
    QApplication app(argc, argv);
    Window2::registerAsMainWindow();
    if (!Module1::StartupDatabase()) {
        std::puts("no database");
        return 1;
    }

    // Both fills use 500 partners, so only the number of contracts differs between the two slider
    // timings.
    fillContracts(20, 500);
    Window2::instance()->show();
    WindowSettings *w = WindowSettings::instance();
    w->show();
    // Emits the timer's signal by hand, as no event loop is running here to let it fire.
    QMetaObject::invokeMethod(w->TimerSettingsWindowLoading, "timeout");
    const double small = sliderStep(w);
    fillContracts(10000, 500);
    const double large = sliderStep(w);
    report("title size step, 10,000 vs 20 contracts", large, small, 1.5);

    QPushButton *segment = w->SettingsVertrag1->SegmentedControl1->segment(1);
    ContMenu *menu = Window2::instance()->ContMenu1();
    // Contract 5 is selected again before each click, outside the timing, so every click has the
    // same selection to work on.
    const double click = best([&] { menu->SelectVertrag(5); }, [&] { segment->click(); });
    const double query = best({}, [&] {
        QComboBox popup;
        platform::Statement st =
            Module1::db().prepare(QStringLiteral("SELECT * FROM vpartner ORDER BY vpartner_name"));
        // The column positions are looked up once before the loop, not for every partner.
        const int id = st.columnIndex(QStringLiteral("vpartner_id"));
        const int name = st.columnIndex(QStringLiteral("vpartner_name"));
        while (st.step())
            popup.addItem(st.text(name), st.int64(id));
    });
    report("partner-source click, 10,000 / 500", click, query, 2.0);

    makeCalendars(calendars);
    Module1::AllowCalendarAccess = true;
    SettingsCalendar *pane = w->SettingsCalendar1;
    const double listing = best({}, [&] { pane->InitCalendar(); });
    // Reads one line from each of two files in 50 folders, so 100 small reads, and opens no .ics
    // file.
    const double rawListing = best({}, [&] {
        QStringList seen;
        for (const QFileInfo &dir : QDir(calendars).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const char *file : {"/displayname", "/color"}) {
                QFile f(dir.absoluteFilePath() + QLatin1String(file));
                if (f.open(QIODevice::ReadOnly))
                    seen << QString::fromUtf8(f.readLine());
            }
        }
    });
    report("calendar chooser over 50 calendars", listing, rawListing, 2.0);
    std::printf("  .ics files opened while listing: %d\n",
                icsOpens(calendars, [&] { pane->InitCalendar(); }));

    // The monitor: one watching store keeps the watcher armed (its first snapshot parses once).
    MyCalCalendarStoreMBS keeper;
    // Asks for the size and time of 9,570 files: the items plus two small files per calendar. The
    // sum and the test after it only make use of the results, so the calls are not idle.
    const double statAll = best({}, [&] {
        qint64 bytes = 0;
        for (const QFileInfo &dir : QDir(calendars).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QFileInfo &file : QDir(dir.absoluteFilePath()).entryInfoList(QDir::Files))
                bytes += file.size() + file.lastModified().toMSecsSinceEpoch() % 2;
        if (bytes < 0)
            std::puts("");
    });
    double change = 1e300;
    for (int i = 0; i < Runs; ++i) {
        // Connected before the rename, so the signal cannot be missed.
        QSignalSpy spy(&keeper, &platform::CalendarStore::eventsChanged);
        QSaveFile file(calendars + QStringLiteral("/cal01/item7.ics"));
        file.open(QIODevice::WriteOnly);
        // One more newline on each run, from 1 to 7, gives the file a different size every time.
        file.write(item(QStringLiteral("C1-I7")) + QByteArray(i + 1, '\n'));
        QElapsedTimer timer;
        timer.start();
        // QSaveFile has been writing to a temporary file until now; commit() renames it over the
        // item. The clock therefore starts after the content was prepared.
        file.commit();
        // Runs an event loop until the signal arrives, for at most five seconds.
        if (!spy.wait(5000)) {
            std::puts("no change seen");
            return 1;
        }
        // A fixed 250 ms is taken off, as the printed label says: a change seen after 262 ms
        // counts as 12 ms.
        change = std::min(change, double(timer.nsecsElapsed()) / 1e6 - 250.0);
    }
    report("rename-over to log line, less 250 ms", change, statAll, 2.0);
    const int stores = 2000;
    const double plain = best({}, [&] {
        for (int i = 0; i < stores; ++i)
            platform::CalendarStore store;
    });
    // Each store is destroyed before the next is made, so both ends are timed. The keeper still
    // exists here, so none of these is the only watching store.
    const double watching = best({}, [&] {
        for (int i = 0; i < stores; ++i)
            MyCalCalendarStoreMBS store;
    });
    report("making 2,000 watching stores vs plain ones", watching, plain, 1.5);
    return 0;
}
