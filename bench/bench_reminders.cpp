// Times the calendar lookups of the details pane, the toolbar search and the change mail on
// 10,000 contracts, three calendars of 3,000 events each (own, foreign, yearly) and 5,000 address
// cards, each against a baseline measured in the same run:
// - a selection whose event exists (warm index) against parsing that one .ics with libical;
// - a selection with a stale event id against one listing with stat of the calendar folders;
// - a one-letter search through the real field against ContMenu::SearchInAllContracts alone,
//   and the statements that ten keystrokes inside the pause run;
// - a change mail with the address book warm (owner card set) against a bare scan of the
//   snapshot's ids.
// Run on demand: cmake --build <build> --target bench_reminders && <build>/bin/bench_reminders
#include <libical/ical.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/SearchField.h"
#include "core/Contract.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SupportMail.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/Window2.h"
#include "platform/PrefsStore.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/calendar/CalendarStore.h"
#include "support/Home.h"
#include "support/Timing.h"

namespace {

constexpr int Contracts = 10000;
constexpr int ItemsPerCalendar = 3000;
constexpr int Cards = 5000;
constexpr int Runs = 9;

// Supplies the default of nine runs to the shared helper. A median is used here, so a single slow
// or fast run does not decide the figure.
double medianMs(const std::function<void()> &work, int runs = Runs) {
    return benchsupport::medianMs(work, runs);
}

// The comparison is strict: 3 ms against 1.5 ms is 2.00x and stays within a limit of 2.0. A
// baseline of 0 gives ratio 0 instead of a division by zero, and is then never marked OVER.
void report(const char *what, double ms, double baseline, double limit) {
    const double ratio = baseline > 0 ? ms / baseline : 0;
    std::printf("%-52s %9.3f ms  %6.2fx of baseline (limit %.1fx)%s\n", what, ms, ratio, limit,
                ratio > limit ? "  OVER" : "");
}

// Ends the program when the file cannot be opened or is written short, so no timing runs on
// partial data. The folder must exist already.
void writeText(const QString &path, const QByteArray &data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// One event per file, with the CRLF line ends iCalendar asks for. Days wrap after a year: i = 1234
// gives 1234 % 365 = 139 days after 1 January, 20260520. The first arg call fills %1 to %3
// together and the second the remaining %4. The yearly rule brings its own line end, so leaving it
// out leaves no blank line.
QByteArray eventText(const QString &uid, int i, bool yearly) {
    const QString day = QDate(2026, 1, 1).addDays(i % 365).toString(QStringLiteral("yyyyMMdd"));
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                          "DTSTART;TZID=Europe/Berlin:%2T120000\r\n"
                          "DTEND;TZID=Europe/Berlin:%2T123000\r\n%3SUMMARY:Event %4\r\n"
                          "LOCATION:%4\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P14D\r\n"
                          "DESCRIPTION:Event %4\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, day, yearly ? QStringLiteral("RRULE:FREQ=YEARLY\r\n") : QString())
        .arg(i)
        .toUtf8();
}

// Writes three folders, each with a displayname file and one .ics per event named after its UID.
// The own and yearly calendars use upper-case UUIDs, the foreign one ids with an @. Stores the UID
// of own event 1234 in ownUid and returns that event's path, so ItemsPerCalendar must stay above
// 1234 or both would lack an id.
QString makeCalendars(const QString &root, QString *ownUid) {
    for (const char *name : {"own", "foreign", "yearly"}) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        writeText(folder + QStringLiteral("/displayname"), name);
        for (int i = 0; i < ItemsPerCalendar; ++i) {
            QString uid;
            if (QLatin1String(name) == QLatin1String("foreign"))
                uid = QStringLiteral("foreign-%1@example.org").arg(i);
            else
                uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            if (i == 1234 && QLatin1String(name) == QLatin1String("own"))
                *ownUid = uid;
            writeText(folder + QLatin1Char('/') + uid + QStringLiteral(".ics"),
                      eventText(uid, i, QLatin1String(name) == QLatin1String("yearly")));
        }
    }
    return root + QStringLiteral("/own/") + *ownUid + QStringLiteral(".ics");
}

// Cards are numbered from 0 to 4999. Each has two mail addresses with the preferred one second, so
// taking the first found would pick the wrong one.
void makeCards(const QString &folder) {
    QDir().mkpath(folder);
    for (int i = 0; i < Cards; ++i)
        writeText(folder + QStringLiteral("/card-%1.vcf").arg(i),
                  QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nUID:card-%1\nN:Last%1;First;;;\n"
                                 "FN:First Last%1\nEMAIL:a%1@x.example\nEMAIL;PREF=1:p%1@x.example\n"
                                 "END:VCARD\n")
                      .arg(i)
                      .toUtf8());
}

// The open database is let go before its file is removed, and startup then makes a new one. ownUid
// has to come from makeCalendars, so the calendars are written first.
void fillDatabase(const QString &ownUid) {
    Module1::MyDB.reset();
    QFile::remove(Module1::DatabaseFilePath());
    if (!Module1::StartupDatabase())
        qFatal("no database");
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    db.execute(QStringLiteral("BEGIN"));
    // Prepared once and reused for all rows. The reset in the loop is needed, as SQLite refuses
    // new values for a statement that has been stepped and not reset.
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, isinactive, k_termin, "
        "terminUID, abuid) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Contract 1 points to an event that exists, contract 2 to an id without a file; the others
    // have none. Every tenth contract is inactive, 1,000 in all. With 5,000 cards, two contracts
    // share each card: 4321 and 9321 both get card-4321.
    for (int i = 1; i <= Contracts; ++i) {
        insert.reset();
        QString uid;
        if (i == 1)
            uid = ownUid;
        else if (i == 2)
            uid = QStringLiteral("00000000-0000-4000-8000-000000000000");  // gone
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i), QStringLiteral("N-%1").arg(i),
                        QStringLiteral("Person %1").arg(i % 50), i % 10 == 0 ? 1 : 0,
                        QStringLiteral("2026-06-30"), uid,
                        QStringLiteral("card-%1:ABPerson").arg(i % Cards)});
        insert.exec();
    }
    db.execute(QStringLiteral("COMMIT"));
}

int statementCount = 0;
// Has the signature sqlite3_trace_v2 calls for. The arguments are ignored because it is registered
// for statement starts alone, so each call counts as one.
int countStatement(unsigned, void *, void *, void *) {
    ++statementCount;
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    // A runtime directory must be open to its owner only, hence the permissions set before its
    // path is exported.
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // The same zone as the TZID in the generated events, so local times do not depend on the
    // machine's setting.
    qputenv("TZ", "Europe/Berlin");
    const QString calendars = home.path() + QStringLiteral("/calendars");
    const QString contacts = home.path() + QStringLiteral("/contacts");
    qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(calendars));
    qputenv("PACTILO_CONTACTS_DIR", QFile::encodeName(contacts));
    // A platform chosen by the caller is kept. It has to be set before QApplication, which loads
    // the platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Window2::registerAsMainWindow();
    // Any modal window is closed at once, since nobody is there to answer it and the run would
    // otherwise wait.
    Window2::setModalRunner([](QWidget *w) { w->close(); });

    QString ownUid;
    const QString ownFile = makeCalendars(calendars, &ownUid);
    makeCards(contacts);
    fillDatabase(ownUid);
    Module1::AllowCalendarAccess = false;
    Window2 *w = Window2::instance();
    ContDetails *d = w->ContDetails1();
    Module1::DataLoaded = true;

    // Calendar: cold index, then warm lookups.
    platform::CalendarStore::dropIndex();
    // Timed once and not as a median: after this first query the index is warm, which the lookups
    // below rely on.
    QElapsedTimer cold;
    cold.start();
    {
        platform::CalendarStore store;
        store.events(QDateTime(QDate(2026, 6, 1), QTime()), QDateTime(QDate(2026, 6, 2), QTime()));
    }
    const double coldMs = double(cold.nsecsElapsed()) / 1e6;

    // Reading the file is part of the baseline, as is freeing the component, which belongs to the
    // caller of the parser.
    const double parseOne = medianMs([&] {
        QFile file(ownFile);
        file.open(QIODevice::ReadOnly);
        const QByteArray data = file.readAll();
        icalcomponent_free(icalparser_parse_string(data.constData()));
    });
    // The selection is made outside the timing, so only the event check is repeated.
    w->ContMenu1()->SelectVertrag(1);
    const double withEvent = medianMs([d] { d->CheckTerminExists(); });
    // One more untimed call confirms that the event was really found. A lookup that missed could
    // be quick and look like a good result, so the report line then reads NOT FOUND.
    const bool found = d->CheckTerminExists();

    // Size and modification time are read to force a stat of each file. The pattern leaves out the
    // displayname files.
    const double listing = medianMs([&] {
        qint64 sum = 0;
        for (const QFileInfo &dir :
             QDir(calendars).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            for (const QFileInfo &file :
                 QDir(dir.absoluteFilePath()).entryInfoList({QStringLiteral("*.ics")}, QDir::Files))
                sum += file.size() + file.lastModified().toMSecsSinceEpoch();
        (void)sum;
    });
    // This contract's event id matches no file, so the check takes the path for a missing event.
    w->ContMenu1()->SelectVertrag(2);
    const double stale = medianMs([d] { d->CheckTerminExists(); });

    // Search through the real field.
    auto *field = w->Toolbar11()->findChild<NSToolbarSearchField *>();
    if (!field)
        qFatal("no search field");
    // Sets the filter directly, so the baseline runs the search without the field. Every contract
    // name begins with C, so this letter rules out none of them by name.
    NSToolbarSearchField::setSearchFilter(QStringLiteral("C"));
    const double searchAlone = medianMs([w] { w->ContMenu1()->SearchInAllContracts(); });
    {
        // Signals are blocked while the text is set, so the change starts no search of its own;
        // the timed Event_Action calls are then the only trigger.
        const QSignalBlocker quiet(field);
        field->setText(QStringLiteral("C"));
    }
    const double searchField = medianMs([field] { field->Event_Action(); });
    field->clear();
    QApplication::processEvents();

    sqlite3_trace_v2(Module1::MyDB->handle(), SQLITE_TRACE_STMT, countStatement, nullptr);
    statementCount = 0;
    w->ContMenu1()->SearchInAllContracts();
    // What one search costs in statements, for comparison with the count after typing.
    const int perSearch = statementCount;
    statementCount = 0;
    QString typed;
    // Looping over a QByteArray gives the ten characters alone; looping over the literal would add
    // its closing zero as an eleventh. The text grows as when typed: "C", "Co", "Con". Events are
    // handled after each key, so a search started at once would be counted.
    for (const char c : QByteArray("Contract 1")) {
        typed += QLatin1Char(c);
        field->setText(typed);
        QApplication::processEvents();
    }
    QElapsedTimer pause;
    pause.start();
    // Waits three times the field's pause, so a search delayed until typing stops still runs and
    // is counted. A total equal to one search means that ten keys led to a single search.
    while (pause.elapsed() < NSToolbarSearchField::PauseMs * 3)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const int tenKeys = statementCount;
    // The trace is taken off before the mail is timed.
    sqlite3_trace_v2(Module1::MyDB->handle(), 0, nullptr, nullptr);

    // The change mail with the address book warm.
    Module1::UsemacOSContacts = true;
    Module1::AllowContactsAccess = true;
    // Card 4321 is among the 5,000 written, and the id has the same form as those stored with the
    // contracts.
    Module1::ABid = QStringLiteral("card-4321:ABPerson");
    {
        // The mail also writes the owner's address.
        platform::PrefsStore prefs;
        prefs.load();
        prefs.setString(QStringLiteral("OwnerCardUID"), QStringLiteral("card-17"));
        // Without the stored owner card the mail would be timed without the owner's address, so a
        // failed write ends the run.
        if (!prefs.sync())
            qFatal("cannot write the preferences");
    }
    // The finished mail link goes nowhere, so no mail program is started on each run; the opener
    // is cleared again at the end.
    SupportMail::setUrlOpener([](const QUrl &) {});
    platform::AddressBook::shared().open();
    // The book was opened once just before, so this times a warm one. The loop compares all 5,000
    // ids without stopping at a hit, making the baseline a full scan wherever the card stands.
    const double scan = medianMs([] {
        const auto book = platform::AddressBook::shared().open().book;
        int hits = 0;
        for (const platform::ContactCard &card : book->cards)
            hits += card.personId.compare(Module1::ABid, Qt::CaseInsensitive) == 0;
        (void)hits;
    });
    const double mail = medianMs([d] { d->SendEmailChange(); });

    std::printf("%d contracts, 3 calendars x %d events, %d cards; medians of %d runs\n",
                Contracts, ItemsPerCalendar, Cards, Runs);
    std::printf("%-52s %9.3f ms\n", "cold index build (9,000 files)", coldMs);
    std::printf("%-52s %9.3f ms\n", "baseline: libical parse of one .ics", parseOne);
    report(found ? "selection with its event (warm)" : "selection with its event: NOT FOUND",
           withEvent, parseOne, 2.0);
    std::printf("%-52s %9.3f ms\n", "baseline: one listing with stat of the folders", listing);
    report("selection with a stale event id", stale, listing, 2.0);
    std::printf("%-52s %9.3f ms\n", "baseline: SearchInAllContracts alone", searchAlone);
    report("one-letter search through the field", searchField, searchAlone, 1.2);
    std::printf("statements: one search %d, ten keystrokes inside the pause %d\n", perSearch,
                tenKeys);
    std::printf("%-52s %9.3f ms\n", "baseline: bare scan of the snapshot's ids", scan);
    report("change mail, book warm", mail, scan, 2.0);
    SupportMail::setUrlOpener({});
    // Exceeded limits show only in the printed lines; the exit code is 0 either way.
    return 0;
}
