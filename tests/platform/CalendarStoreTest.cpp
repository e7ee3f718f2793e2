// Runs with TZ=Europe/Berlin (tests/CMakeLists.txt), so wall-clock times below are Berlin's.
#include <libical/ical.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QtTest/QtTest>

#include "platform/calendar/CalendarStore.h"
#include "support/RunProgram.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"

using platform::CalendarError;
using platform::CalendarEvent;
using platform::CalendarStore;

// Test data columns keep their values as metatypes, so the recurrence kind has to be known as one
// before readsTheFieldsOfEachKind_data() can make a column of it. The macro must stand outside any
// namespace and ahead of that first use.
Q_DECLARE_METATYPE(CalendarEvent::Recurrence)

namespace {

const QString kFixtures = QStringLiteral(PACTILO_SOURCE_DIR "/tests/fixtures/calendars/");

// A file that cannot be opened gives empty bytes and no failure here, so a misspelt fixture name
// shows up later, when the test compares what it read.
QByteArray fixture(const QString &name) {
    QFile file(kFixtures + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A QDateTime built without a zone is local time, which initTestCase() has checked to be Berlin's.
// The offset therefore follows the date: on 29 March 2026, 01:30 is UTC+1 and 03:30 is UTC+2, so
// the two lie one hour apart and not two.
QDateTime berlin(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// Problems libical reports while reading a file, and the properties every file must carry.
QStringList libicalProblems(const QByteArray &data) {
    QStringList problems;
    // The parser takes a nul-terminated string, which constData() provides, and returns null when
    // it can build no component at all. Lesser faults do not stop it; they are left in the tree
    // for the walk below to collect.
    icalcomponent *root = icalparser_parse_string(data.constData());
    if (!root)
        return {QStringLiteral("not parsed")};
    // A std::function, because the lambda has to call itself by name. The walk must go down the
    // whole tree, since a fault in an alarm is recorded inside the VALARM, which sits in a VEVENT,
    // which sits in the calendar.
    const std::function<void(icalcomponent *)> walk = [&](icalcomponent *c) {
        // libical notes a line it could not accept as an X-LIC-ERROR property on the component it
        // was reading, so collecting these gives the parse errors with their texts.
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
            problems << QString::fromUtf8(icalproperty_get_xlicerror(p));
        for (icalcomponent *child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT);
             child; child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
            walk(child);
    };
    walk(root);
    // A required property that is absent leaves no error property behind, so these four are looked
    // up one by one: VERSION and PRODID on the calendar, UID and DTSTAMP on its first event.
    if (!icalcomponent_get_first_property(root, ICAL_VERSION_PROPERTY))
        problems << QStringLiteral("no VERSION");
    if (!icalcomponent_get_first_property(root, ICAL_PRODID_PROPERTY))
        problems << QStringLiteral("no PRODID");
    // With no VEVENT in the file ev is null; the tests below then short-circuit before using it
    // and report both the UID and the DTSTAMP as missing.
    icalcomponent *ev = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    if (!ev || !icalcomponent_get_first_property(ev, ICAL_UID_PROPERTY))
        problems << QStringLiteral("no UID");
    if (!ev || !icalcomponent_get_first_property(ev, ICAL_DTSTAMP_PROPERTY))
        problems << QStringLiteral("no DTSTAMP");
    // The parsed tree belongs to the caller, and freeing the root frees its children too. The
    // problem texts were copied into QStrings before this, so the list outlives the tree.
    icalcomponent_free(root);
    return problems;
}

// The file as the Python icalendar package reads it: the first event's fields.
QJsonObject pythonRead(const QString &path) {
    // Start and end are printed in ISO form with their UTC offset, so a test can tell 12:00+01:00
    // from 12:00+02:00. RRULE may be absent, single or a list and is always turned into a list; a
    // missing SEQUENCE becomes -1. 'exdates' counts EXDATE properties, not the dates inside them.
    // A file without a VEVENT ends the script at events[0], before anything is printed.
    static const char *script = R"(
import json, sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
events = [c for c in cal.walk() if c.name == 'VEVENT']
zones = [str(c.get('TZID')) for c in cal.walk() if c.name == 'VTIMEZONE']
ev = events[0]
start = ev.get('DTSTART')
out = {
  'events': len(events),
  'prodid': str(cal.get('PRODID')),
  'uid': str(ev.get('UID')),
  'summary': str(ev.get('SUMMARY', '')),
  'description': str(ev.get('DESCRIPTION', '')),
  'start': start.dt.isoformat(),
  'startTzid': start.params.get('TZID', ''),
  'end': ev.get('DTEND').dt.isoformat(),
  'rrules': [r.to_ical().decode() for r in (ev.get('RRULE') if isinstance(ev.get('RRULE'), list) else ([ev.get('RRULE')] if ev.get('RRULE') else []))],
  'alarms': [dict(action=str(a.get('ACTION')), trigger=str(a.get('TRIGGER').to_ical().decode())) for a in ev.subcomponents if a.name == 'VALARM'],
  'zones': zones,
  'foreign': str(ev.get('X-OTHER-APP-COLOUR', '')),
  'sequence': int(ev.get('SEQUENCE', -1)),
  'exdates': len(ev.get('EXDATE', [])) if isinstance(ev.get('EXDATE'), list) else (1 if ev.get('EXDATE') else 0),
}
print(json.dumps(out))
)";
    // The path goes in as sys.argv[1], so it needs no quoting inside the script. A key that is not
    // in the resulting object reads as an empty string, 0 or an empty array in the tests.
    return testsupport::runPython(QString::fromUtf8(script), {path}, 30000).json().object();
}

// Keeps the order of the events, so comparing the result with a list checks the sorting of
// CalendarStore::events() as well as its choice of occurrences.
QList<QDateTime> starts(const QList<CalendarEvent> &events) {
    QList<QDateTime> out;
    for (const CalendarEvent &e : events)
        out << e.start;
    return out;
}

}  // namespace

// Runs CalendarStore against a small tree of calendar folders that init() builds anew for every
// test and data row, and that the store finds through PACTILO_CALENDARS_DIR. Tests place fixture
// files there directly, as another program would, or save events through the store. They then
// check the outcome through the store, in the raw bytes, and with libical and Python as
// independent readers. The store's index is dropped through a static call, so it is shared state
// that has to be cleared between tests.
class CalendarStoreTest : public QObject {
    Q_OBJECT

    QString m_root;

    // A calendar's id is the name of its folder under the root. Nothing is checked here, so tests
    // can also build nested or hidden paths such as "personal/sub" with it.
    QString calendarPath(const QString &id) const { return m_root + QLatin1Char('/') + id; }
    // Writes past the store, straight to disk. Giving a fileName of its own puts the same content
    // under another name, which the tests for hidden files and for misleading file names rely on.
    void put(const QString &calendar, const QString &fixtureName, QString fileName = {}) {
        if (fileName.isEmpty())
            fileName = fixtureName;
        testsupport::writeFile(calendarPath(calendar) + QLatin1Char('/') + fileName,
                               fixture(fixtureName));
    }

    // The event has neither uid nor itemPath, which makes saveEvent() treat it as new and fill in
    // both. Tests that need an existing event save this one first and go on with the same object.
    CalendarEvent newEvent(const QString &calendar = QStringLiteral("personal")) {
        CalendarEvent e;
        e.calendarId = calendar;
        e.title = QStringLiteral("Home & contents");
        // The carriage return is deliberate input: after saving, both Python and the store must
        // give the notes back with a plain line feed in its place.
        e.notes = QStringLiteral("Terminate Contract\rHome & contents");
        e.url = QStringLiteral("https://pactilo.example/info");
        e.start = berlin(2026, 10, 25, 12, 0);
        e.end = e.start.addSecs(30 * 60);
        platform::CalendarAlarm alarm;
        // Seconds relative to the start, negative for before: 14 * 24 * 60 * 60 = 1209600, so two
        // weeks ahead. The written file must express it as -P14D.
        alarm.relativeTrigger = -1209600;
        e.alarms << alarm;
        return e;
    }

private Q_SLOTS:
    // The expected times in the data rows hold in this zone alone. When initTestCase() fails, Qt
    // Test runs none of the test functions, so a wrong TZ gives one clear failure and not dozens
    // of shifted times.
    void initTestCase() { QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin")); }

    void init() {
        // Entries indexed during the previous test would otherwise still be there when the folders
        // are replaced below.
        CalendarStore::dropIndex();
        m_root = testsupport::freshDir(QStringLiteral("calendars"));
        qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(m_root));
        // Blanks around the name and a second line are there to be ignored:
        // listsCalendarFoldersOnly() expects the title "Personal", so the first line counts,
        // trimmed.
        testsupport::writeFile(calendarPath(QStringLiteral("personal")) + "/displayname",
                               "  Personal  \nsecond line\n");
        testsupport::writeFile(calendarPath(QStringLiteral("personal")) + "/color", "#3366CC\n");
        // The title differs from the folder name so that sorting by title can be told from sorting
        // by id: by id the order would be personal, work, zeta, by title work comes first.
        testsupport::writeFile(calendarPath(QStringLiteral("work")) + "/displayname", "archive");
        // A bare folder with no displayname and no color. It is still a calendar, with the folder
        // name as its title and gray as its colour.
        QDir().mkpath(calendarPath(QStringLiteral("zeta")));
    }

    // The variable belongs to the whole process, so it is taken away after each test. Some tests
    // unset it or point it elsewhere themselves; unsetting it again does no harm.
    void cleanup() { qunsetenv("PACTILO_CALENDARS_DIR"); }

    void rootFollowsEnvironmentThenSetting() {
        QCOMPARE(CalendarStore::calendarsFolder(), m_root);
        qunsetenv("PACTILO_CALENDARS_DIR");
        QCOMPARE(CalendarStore::calendarsFolder(),
                 testsupport::homeDir() + QStringLiteral("/.local/share/calendars"));
        // A missing root means no calendars and no events.
        CalendarStore missing;
        QVERIFY(missing.calendars().isEmpty());
        QVERIFY(missing.events(berlin(2000, 1, 1), berlin(2100, 1, 1)).isEmpty());
    }

    void listsCalendarFoldersOnly() {
        QDir().mkpath(calendarPath(QStringLiteral(".hidden")));
        testsupport::writeFile(m_root + QStringLiteral("/loose.ics"), fixture("one-off.ics"));
        // A hidden folder, a loose event file and a link to a folder outside the root all lie
        // beside the three calendars. None may appear in the list, which the exact comparison of
        // ids below proves.
        const QString outside = testsupport::freshDir(QStringLiteral("outside"));
        QVERIFY(QFile::link(outside, calendarPath(QStringLiteral("escape"))));

        CalendarStore store;
        const QList<platform::CalendarInfo> calendars = store.calendars();
        QStringList ids, titles;
        for (const auto &c : calendars) {
            ids << c.id;
            titles << c.title;
        }
        // By title ignoring case: "archive", "Personal", "zeta".
        QCOMPARE(ids, (QStringList{"work", "personal", "zeta"}));
        QCOMPARE(titles, (QStringList{"archive", "Personal", "zeta"}));
        // Position 1 is "personal" because of the sorting by title. Its colour file ends in a line
        // break, which must not spoil the value.
        QCOMPARE(calendars.at(1).color, QColor(0x33, 0x66, 0xCC));
        QCOMPARE(calendars.at(2).color, QColor(Qt::gray));
        QVERIFY(calendars.at(1).writable);
    }

    void calendarWithIdTakesOnePlainName_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("found");
        QTest::newRow("folder") << "personal" << true;
        QTest::newRow("missing") << "nothing" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("climbing") << "../calendars/personal" << false;
        QTest::newRow("nested") << "personal/sub" << false;
        QTest::newRow("absolute") << "/tmp" << false;
        QTest::newRow("hidden") << ".hidden" << false;
    }
    void calendarWithIdTakesOnePlainName() {
        QFETCH(QString, id);
        QFETCH(bool, found);
        // These two folders are made so that their rows fail because of the form of the id.
        // Without them "personal/sub" and ".hidden" would be refused simply for being missing.
        QDir().mkpath(calendarPath(QStringLiteral("personal/sub")));
        QDir().mkpath(calendarPath(QStringLiteral(".hidden")));
        CalendarStore store;
        QCOMPARE(store.calendarWithId(id).has_value(), found);
    }

    void readsTheFieldsOfEachKind_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<CalendarEvent::Recurrence>("recurrence");
        QTest::addColumn<int>("alarms");
        QTest::addColumn<QString>("notes");
        using R = CalendarEvent::Recurrence;
        QTest::newRow("one-off") << "one-off.ics" << "one-off-17@example.org" << "Car insurance"
                                 << berlin(2027, 3, 15, 9, 15) << berlin(2027, 3, 15, 9, 45)
                                 << false << R::None << 1
                                 << "Terminate Contract\nCar insurance";
        QTest::newRow("yearly") << "yearly.ics" << "yearly-renewal@example.org" << "Rent"
                                << berlin(2025, 6, 30, 12) << berlin(2025, 6, 30, 12, 30) << false
                                << R::Yearly << 0 << "";
        // The end of an all-day event is exclusive: one day on 31 December runs from its midnight
        // to midnight on 1 January.
        QTest::newRow("all-day") << "all-day.ics" << "all-day@example.org" << "New Year's Eve"
                                 << berlin(2026, 12, 31) << berlin(2027, 1, 1) << true << R::None
                                 << 0 << "";
        // In UTC this event runs from 00:30 to 01:30. Berlin's clock jumps from 02:00 to 03:00 in
        // between, so one hour of real time reads as 01:30 to 03:30.
        QTest::newRow("utc") << "utc.ics" << "utc@example.org" << "Across the clock change"
                             << berlin(2026, 3, 29, 1, 30) << berlin(2026, 3, 29, 3, 30) << false
                             << R::None << 0 << "";
        QTest::newRow("floating") << "floating.ics" << "floating@example.org" << "Late call"
                                  << berlin(2026, 11, 10, 23, 30) << berlin(2026, 11, 11, 0, 30)
                                  << false << R::None << 0 << "first line\nsecond line";
        // The end is worked out from the start and the length, here 12:30 plus 45 minutes.
        QTest::newRow("duration") << "duration.ics" << "duration@example.org"
                                  << "With a duration" << berlin(2026, 5, 12, 12, 30)
                                  << berlin(2026, 5, 12, 13, 15) << false << R::None << 0 << "";
        // A weekly rule is neither None nor Yearly and so comes out as Other. The lookup by uid
        // must return the series itself with its first start, not one of the overrides that share
        // the uid.
        QTest::newRow("series with overrides")
            << "overrides.ics" << "weekly@example.org" << "Weekly meeting"
            << berlin(2026, 1, 5, 10) << berlin(2026, 1, 5, 11) << false << R::Other << 0 << "";
        QTest::newRow("foreign") << "foreign.ics" << "FOREIGN-0001" << "Dentist"
                                 << berlin(2026, 9, 1, 8) << berlin(2026, 9, 1, 8, 30) << false
                                 << R::None << 2 << "";
    }
    void readsTheFieldsOfEachKind() {
        QFETCH(QString, file);
        QFETCH(QString, uid);
        put(QStringLiteral("personal"), file);
        CalendarStore store;
        const std::optional<CalendarEvent> e = store.eventWithUid(uid);
        // QVERIFY returns from the test when the event is missing, so the optional is not
        // dereferenced empty below. QTEST compares with the current row's column of the given
        // name, which is why those columns are not fetched first.
        QVERIFY(e);
        QTEST(e->title, "title");
        QTEST(e->start, "start");
        QTEST(e->end, "end");
        QTEST(e->allDay, "allDay");
        QTEST(e->recurrence, "recurrence");
        QTEST(int(e->alarms.size()), "alarms");
        QTEST(e->notes, "notes");
        QCOMPARE(e->calendarId, QStringLiteral("personal"));
        QCOMPARE(e->itemPath, calendarPath(QStringLiteral("personal")) + '/' + file);
    }

    void readsAlarmTriggers() {
        put(QStringLiteral("personal"), QStringLiteral("foreign.ics"));
        put(QStringLiteral("personal"), QStringLiteral("one-off.ics"));
        CalendarStore store;
        const auto foreign = store.eventWithUid(QStringLiteral("FOREIGN-0001"));
        QVERIFY(foreign);
        QCOMPARE(foreign->alarms.at(0).relativeTrigger, std::optional<qint64>(-900));
        QCOMPARE(foreign->alarms.at(1).action, QStringLiteral("AUDIO"));
        // An alarm set to a fixed time has no relative trigger, so the empty optional tells the
        // two forms apart. A value of 0 could not, as it would mean an alarm right at the start.
        QVERIFY(!foreign->alarms.at(1).relativeTrigger);
        QCOMPARE(foreign->alarms.at(1).absoluteTrigger, berlin(2026, 8, 31, 20, 0));
        const auto oneOff = store.eventWithUid(QStringLiteral("one-off-17@example.org"));
        QCOMPARE(oneOff->alarms.at(0).relativeTrigger, std::optional<qint64>(-1209600));
        QCOMPARE(oneOff->location, QStringLiteral("17"));
        QCOMPARE(oneOff->url, QStringLiteral("https://pactilo.example/info"));
    }

    void findsTheOccurrencesOfARange_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QList<QDateTime>>("expected");
        // The rule gives five Mondays at 10:00: 5, 12, 19 and 26 January and 2 February. The 12th
        // is excluded and the 19th is replaced by its override on the 20th at 15:00. The excluded
        // date still uses up one of the five, so the series ends on 2 February although the range
        // goes on to the 28th.
        QTest::newRow("series: exdate left out, override in place of its occurrence")
            << "overrides.ics" << berlin(2026, 1, 1) << berlin(2026, 2, 28)
            << QList<QDateTime>{berlin(2026, 1, 5, 10), berlin(2026, 1, 20, 15),
                                berlin(2026, 1, 26, 10), berlin(2026, 2, 2, 10)};
        QTest::newRow("yearly in a later year")
            << "yearly.ics" << berlin(2031, 6, 30) << berlin(2031, 6, 30, 23, 59)
            << QList<QDateTime>{berlin(2031, 6, 30, 12)};
        // The range starts the day after the 2031 occurrence and ends the day before the one in
        // 2032, so it covers nearly a year without a hit.
        QTest::newRow("yearly, other days of that year")
            << "yearly.ics" << berlin(2031, 7, 1) << berlin(2032, 6, 29, 23, 59)
            << QList<QDateTime>{};
        QTest::newRow("clock change day") << "utc.ics" << berlin(2026, 3, 29)
                                          << berlin(2026, 3, 29, 23, 59)
                                          << QList<QDateTime>{berlin(2026, 3, 29, 1, 30)};
        // The event runs from 23:30 to 00:30, so it reaches into the 11th. It is reported with its
        // true start on the 10th, before the range begins, and is not cut to fit.
        QTest::newRow("across midnight, second day")
            << "floating.ics" << berlin(2026, 11, 11) << berlin(2026, 11, 11, 23, 59)
            << QList<QDateTime>{berlin(2026, 11, 10, 23, 30)};
        // An event's end is exclusive but the range's end is inclusive. For 09:15 to 09:45, a
        // range starting at 09:45 misses the event, while the next row's range ending at 09:15
        // finds it.
        QTest::newRow("ends exactly at the start of the range")
            << "one-off.ics" << berlin(2027, 3, 15, 9, 45) << berlin(2027, 3, 15, 23, 59)
            << QList<QDateTime>{};
        QTest::newRow("starts exactly at the end of the range")
            << "one-off.ics" << berlin(2027, 3, 15) << berlin(2027, 3, 15, 9, 15)
            << QList<QDateTime>{berlin(2027, 3, 15, 9, 15)};
        QTest::newRow("all-day on its day") << "all-day.ics" << berlin(2026, 12, 31, 12)
                                            << berlin(2026, 12, 31, 13)
                                            << QList<QDateTime>{berlin(2026, 12, 31)};
        // A yearly event on 29 February is dropped in common years and not moved. The range takes
        // in both 28 February and 1 March, so a shift either way would show.
        QTest::newRow("29 February in a common year")
            << "leap-day.ics" << berlin(2025, 2, 1) << berlin(2025, 3, 31)
            << QList<QDateTime>{};
        QTest::newRow("29 February in a leap year")
            << "leap-day.ics" << berlin(2028, 2, 1) << berlin(2028, 3, 31)
            << QList<QDateTime>{berlin(2028, 2, 29, 12)};
    }
    void findsTheOccurrencesOfARange() {
        QFETCH(QString, file);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        put(QStringLiteral("personal"), file);
        CalendarStore store;
        QTEST(starts(store.events(from, to)), "expected");
    }

    // The same file lies in two calendars, so two events share uid and start. Both must be
    // returned, not merged by uid. The dentist in September 2026 comes first by start; the tie in
    // March 2027 puts personal before work, the reverse of their order by title.
    void ordersEventsAndChoosesCalendars() {
        put(QStringLiteral("work"), QStringLiteral("one-off.ics"));
        put(QStringLiteral("personal"), QStringLiteral("one-off.ics"));
        put(QStringLiteral("personal"), QStringLiteral("foreign.ics"));
        CalendarStore store;
        const auto all = store.events(berlin(2026, 1, 1), berlin(2028, 1, 1));
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0).uid, QStringLiteral("FOREIGN-0001"));
        QCOMPARE(all.at(1).calendarId, QStringLiteral("personal"));
        QCOMPARE(all.at(2).calendarId, QStringLiteral("work"));
        // The third argument limits the search to the named calendars; without it the call above
        // searched all of them.
        const auto work = store.events(berlin(2026, 1, 1), berlin(2028, 1, 1), {"work"});
        QCOMPARE(work.size(), 1);
    }

    void skipsTasksBrokenAndHiddenFilesAndLeavesThemAlone() {
        put(QStringLiteral("personal"), QStringLiteral("vtodo-only.ics"));
        put(QStringLiteral("personal"), QStringLiteral("broken.ics"));
        put(QStringLiteral("personal"), QStringLiteral("one-off.ics"), QStringLiteral(".hidden.ics"));
        // The file starts with a valid event and is then padded with 11 MiB of blanks, so its size
        // is the one reason to skip it. The hidden copy holds the same uid, so a single lookup
        // below covers both.
        testsupport::writeFile(calendarPath("personal") + "/huge.ics",
                               fixture("one-off.ics") + QByteArray(11 * 1024 * 1024, ' '));
        CalendarStore store;
        QVERIFY(store.events(berlin(2000, 1, 1), berlin(2100, 1, 1)).isEmpty());
        QVERIFY(!store.eventWithUid(QStringLiteral("todo@example.org")));
        QVERIFY(!store.eventWithUid(QStringLiteral("one-off-17@example.org")));

        // Saving and removing an event makes the store work in the same folder as the skipped
        // files. The comparison byte by byte afterwards shows that it neither rewrote nor deleted
        // them.
        CalendarEvent e = newEvent();
        CalendarError error;
        QVERIFY(store.saveEvent(e, platform::AllEvents, &error));
        QVERIFY(store.removeEvent(e, platform::AllEvents, &error));
        QCOMPARE(readAll(calendarPath("personal") + "/broken.ics"), fixture("broken.ics"));
        QCOMPARE(readAll(calendarPath("personal") + "/vtodo-only.ics"), fixture("vtodo-only.ics"));
    }

    // An event file, a calendar's name or its colour that is no regular file is left out (a
    // name or colour is read in its first bytes whatever the size); nothing waits for a FIFO.
    void specialFilesAreLeftOut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("special");
        for (const char *name : {"special.ics", "displayname", "color"}) {
            for (const testsupport::SpecialFile kind : testsupport::AllSpecialFiles)
                QTest::addRow("%s, %s", name, testsupport::specialFileName(kind))
                    << name << int(kind);
        }
    }
    void specialFilesAreLeftOut() {
        QFETCH(QString, name);
        // An ordinary event next to the special file. It must still be found at the end, so one
        // unusable file does not cost the calendar its other events.
        put(QStringLiteral("personal"), QStringLiteral("yearly.ics"));
        const bool item = name.endsWith(QLatin1String(".ics"));
        const QByteArray content = item                             ? fixture("one-off.ics")
                                   : name == QLatin1String("color") ? QByteArray("#FF0000\n")
                                                                    : QByteArray("Special\n");
        PACTILO_SPECIAL_FILE(special, calendarPath("personal") + QLatin1Char('/') + name, content,
                             item ? 10 * 1024 * 1024 : 4096);
        // The one case in which the special file's content counts: a name or colour in an
        // oversized regular file. Otherwise the calendar falls back to its id or to gray. An event
        // file that is too large is left out whole.
        const bool headRead = !item && special.kind == testsupport::SpecialFile::SparseLarger;
        CalendarStore store;
        const QList<platform::CalendarInfo> calendars = store.calendars();
        // The calendar stays listed whatever its name or colour file is. It also keeps position 1,
        // since "Personal", "personal" and "Special" all sort between "archive" and "zeta".
        QCOMPARE(calendars.size(), 3);
        const platform::CalendarInfo personal = calendars.at(1);
        QCOMPARE(personal.id, QStringLiteral("personal"));
        const QString title = name == QLatin1String("displayname")
                                  ? (headRead ? QStringLiteral("Special") : personal.id)
                                  : QStringLiteral("Personal");
        QCOMPARE(personal.title, title);
        const QColor colour = name == QLatin1String("color")
                                  ? (headRead ? QColor(Qt::red) : QColor(Qt::gray))
                                  : QColor(0x33, 0x66, 0xCC);
        QCOMPARE(personal.color, colour);
        QVERIFY(store.eventWithUid(QStringLiteral("yearly-renewal@example.org")));
        QVERIFY(!store.eventWithUid(QStringLiteral("one-off-17@example.org")));
    }

    void writesANewEventOtherProgramsRead() {
        CalendarStore store;
        CalendarEvent e = newEvent();
        e.recurrence = CalendarEvent::Recurrence::Yearly;
        // Starts with a wrong value on purpose, so the comparison with None shows that a
        // successful save sets the error too.
        CalendarError error = CalendarError::WriteFailed;
        QVERIFY(store.saveEvent(e, platform::AllEvents, &error));
        QCOMPARE(error, CalendarError::None);
        // saveEvent() writes the new uid and path back into e. A new event's file is named after
        // its uid.
        QVERIFY(CalendarStore::isOwnUidForm(e.uid));
        QCOMPARE(e.itemPath, calendarPath("personal") + '/' + e.uid + ".ics");

        const QByteArray data = readAll(e.itemPath);
        QCOMPARE(libicalProblems(data), QStringList());
        // The zones built into libical carry a TZID prefix containing this word. The file must
        // name the zone plainly as Europe/Berlin, in the start as well as in the VTIMEZONE that
        // goes with it.
        QVERIFY(!data.contains("freeassociation"));
        const QJsonObject py = pythonRead(e.itemPath);
        QCOMPARE(py.value("events").toInt(), 1);
        QVERIFY(py.value("prodid").toString().contains("Pactilo"));
        QCOMPARE(py.value("uid").toString(), e.uid);
        QCOMPARE(py.value("summary").toString(), QStringLiteral("Home & contents"));
        QCOMPARE(py.value("description").toString(),
                 QStringLiteral("Terminate Contract\nHome & contents"));
        // 25 October 2026 is the day the clock goes back: 12:00 is already CET.
        QCOMPARE(py.value("start").toString(), QStringLiteral("2026-10-25T12:00:00+01:00"));
        QCOMPARE(py.value("startTzid").toString(), QStringLiteral("Europe/Berlin"));
        QCOMPARE(py.value("zones").toArray(), QJsonArray({"Europe/Berlin"}));
        QCOMPARE(py.value("rrules").toArray(), QJsonArray({"FREQ=YEARLY"}));
        const QJsonArray alarms = py.value("alarms").toArray();
        QCOMPARE(alarms.size(), 1);
        QCOMPARE(alarms.at(0).toObject().value("action").toString(), QStringLiteral("DISPLAY"));
        QCOMPARE(alarms.at(0).toObject().value("trigger").toString(), QStringLiteral("-P14D"));

        // Round trip through a fresh index.
        CalendarStore::dropIndex();
        const auto back = store.eventWithUid(e.uid);
        QVERIFY(back);
        QCOMPARE(back->title, e.title);
        QCOMPARE(back->notes, QStringLiteral("Terminate Contract\nHome & contents"));
        QCOMPARE(back->url, e.url);
        QCOMPARE(back->start, e.start);
        QCOMPARE(back->end, e.end);
        QCOMPARE(back->recurrence, CalendarEvent::Recurrence::Yearly);
        QCOMPARE(back->alarms.size(), 1);
        // newEvent() gives its alarm no description, so the one read back was supplied on saving,
        // from the event's title.
        QCOMPARE(back->alarms.at(0).description, e.title);
        QVERIFY(back->location.isEmpty());
    }

    void rewritesKeepWhatOtherProgramsPutThere() {
        put(QStringLiteral("personal"), QStringLiteral("foreign.ics"));
        CalendarStore store;
        auto e = store.eventWithUid(QStringLiteral("FOREIGN-0001"));
        QVERIFY(e);
        e->title = QStringLiteral("Dentist, moved");
        e->start = berlin(2026, 9, 2, 9, 15);
        e->end = e->start.addSecs(3600);
        e->recurrence = CalendarEvent::Recurrence::Yearly;
        CalendarError error;
        QVERIFY(store.saveEvent(*e, platform::AllEvents, &error));

        // An existing event is written back to the file it came from. The name is not changed to
        // the uid, which here is FOREIGN-0001.
        const QString path = calendarPath("personal") + "/foreign.ics";
        const QByteArray data = readAll(path);
        QCOMPARE(libicalProblems(data), QStringList());
        QVERIFY(data.contains("CATEGORIES:Health"));
        QVERIFY(data.contains("ATTENDEE;CN=Jane Doe:mailto:jane@example.org"));
        QVERIFY(data.contains("X-WR-CALNAME"));
        const QJsonObject py = pythonRead(path);
        QCOMPARE(py.value("foreign").toString(), QStringLiteral("teal"));
        QCOMPARE(py.value("summary").toString(), QStringLiteral("Dentist, moved"));
        QCOMPARE(py.value("start").toString(), QStringLiteral("2026-09-02T09:15:00+02:00"));
        QCOMPARE(py.value("sequence").toInt(), 4);
        QVERIFY(py.value("prodid").toString().contains("Pactilo"));
        // Both alarms survive the edit, including the AUDIO one with a fixed time.
        QCOMPARE(py.value("alarms").toArray().size(), 2);
        QCOMPARE(py.value("rrules").toArray(), QJsonArray({"FREQ=YEARLY"}));

        // Back to no recurrence removes the rule; other rules are kept as they are.
        e = store.eventWithUid(QStringLiteral("FOREIGN-0001"));
        e->recurrence = CalendarEvent::Recurrence::None;
        QVERIFY(store.saveEvent(*e, platform::AllEvents, &error));
        QVERIFY(pythonRead(path).value("rrules").toArray().isEmpty());

        // The file appears while the store is already in use, and the lookup must find it without
        // dropIndex(). Its rule reads as Other, which cannot describe a weekly count of five, so
        // saving must leave the rule text and the override as they stand.
        put(QStringLiteral("personal"), QStringLiteral("overrides.ics"));
        auto series = store.eventWithUid(QStringLiteral("weekly@example.org"));
        series->title = QStringLiteral("Renamed");
        QVERIFY(store.saveEvent(*series, platform::AllEvents, &error));
        const QByteArray seriesData = readAll(calendarPath("personal") + "/overrides.ics");
        QVERIFY(seriesData.contains("RRULE:FREQ=WEEKLY;COUNT=5"));
        QVERIFY(seriesData.contains("RECURRENCE-ID"));
        QCOMPARE(libicalProblems(seriesData), QStringList());
    }

    void removesWholeSeriesOrOneOccurrence() {
        put(QStringLiteral("personal"), QStringLiteral("yearly.ics"));
        put(QStringLiteral("personal"), QStringLiteral("one-off.ics"));
        CalendarStore store;
        CalendarError error;
        auto occurrences = store.events(berlin(2027, 6, 30), berlin(2027, 6, 30, 23, 59));
        QCOMPARE(occurrences.size(), 1);
        // The event returned for a range carries the start of that occurrence, which tells the
        // store what to take out of the series. The file stays and gains an EXDATE: 30 June 2027
        // is gone, 30 June 2028 is still found.
        QVERIFY(store.removeEvent(occurrences.at(0), platform::ThisEvent, &error));
        const QString yearly = calendarPath("personal") + "/yearly.ics";
        QVERIFY(QFile::exists(yearly));
        QCOMPARE(pythonRead(yearly).value("exdates").toInt(), 1);
        QVERIFY(store.events(berlin(2027, 6, 30), berlin(2027, 6, 30, 23, 59)).isEmpty());
        QCOMPARE(store.events(berlin(2028, 6, 30), berlin(2028, 6, 30, 23, 59)).size(), 1);

        auto series = store.eventWithUid(QStringLiteral("yearly-renewal@example.org"));
        QVERIFY(store.removeEvent(*series, platform::AllEvents, &error));
        QVERIFY(!QFile::exists(yearly));
        QVERIFY(store.events(berlin(2020, 1, 1), berlin(2040, 1, 1), {"personal"}).size() == 1);

        auto single = store.eventWithUid(QStringLiteral("one-off-17@example.org"));
        // An event that does not recur has one occurrence, so removing just this one deletes the
        // file, as AllEvents would. The second removal uses the now outdated copy and has to
        // report NoLongerExists.
        QVERIFY(store.removeEvent(*single, platform::ThisEvent, &error));
        QVERIFY(!QFile::exists(calendarPath("personal") + "/one-off.ics"));
        QVERIFY(!store.removeEvent(*single, platform::AllEvents, &error));
        QCOMPARE(error, CalendarError::NoLongerExists);
    }

    void refusesWhatItCannotWrite_data() {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<CalendarError>("error");
        QTest::newRow("no calendar named") << "" << 30 << CalendarError::NoCalendar;
        QTest::newRow("calendar gone") << "gone" << 30 << CalendarError::NoCalendar;
        QTest::newRow("climbing id") << "../personal" << 30 << CalendarError::NoCalendar;
        QTest::newRow("end before start") << "personal" << -1 << CalendarError::EndBeforeStart;
        QTest::newRow("zero length is fine") << "personal" << 0 << CalendarError::None;
    }
    void refusesWhatItCannotWrite() {
        QFETCH(QString, calendar);
        QFETCH(int, minutes);
        QFETCH(CalendarError, error);
        CalendarStore store;
        CalendarEvent e = newEvent(calendar);
        e.end = e.start.addSecs(minutes * 60);
        CalendarError reported = CalendarError::None;
        QCOMPARE(store.saveEvent(e, platform::AllEvents, &reported), error == CalendarError::None);
        QCOMPARE(reported, error);
        // A refused event must not be given a uid. With one it would look like an existing event,
        // and a later attempt with corrected values would no longer count as new.
        if (error != CalendarError::None)
            QVERIFY(e.uid.isEmpty());
    }

    void savingAnEventThatIsGoneFails() {
        CalendarStore store;
        CalendarEvent e = newEvent();
        CalendarError error;
        QVERIFY(store.saveEvent(e, platform::AllEvents, &error));
        // The file vanishes behind the store's back while e keeps its uid and path. Saving again
        // is then an update of something missing and must fail, not quietly bring the deleted
        // event back.
        QVERIFY(QFile::remove(e.itemPath));
        e.title = QStringLiteral("again");
        QVERIFY(!store.saveEvent(e, platform::AllEvents, &error));
        QCOMPARE(error, CalendarError::NoLongerExists);
        QVERIFY(!QFile::exists(e.itemPath));
    }

    void makesACalendarOtherProgramsList_data() {
        QTest::addColumn<QString>("root");  // relative to the test's root; "file" is a file
        QTest::addColumn<QString>("id");
        QTest::addColumn<CalendarError>("error");
        QTest::newRow("into an existing folder") << ""
                                                 << "pactilo" << CalendarError::None;
        QTest::newRow("into a folder not yet made") << "new/calendars"
                                                    << "pactilo" << CalendarError::None;
        QTest::newRow("a path is no id") << ""
                                         << "../pactilo" << CalendarError::NoCalendar;
        QTest::newRow("the root is a file") << "file"
                                            << "pactilo" << CalendarError::WriteFailed;
    }
    void makesACalendarOtherProgramsList() {
        QFETCH(QString, root);
        QFETCH(QString, id);
        QFETCH(CalendarError, error);
        const QString folder = root.isEmpty() ? m_root : m_root + QLatin1Char('/') + root;
        if (root == "file")
            testsupport::writeFile(folder, "not a folder");
        qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(folder));
        CalendarStore store;
        // Starts as an error that no row expects, so both success and refusal have to set it.
        CalendarError reported = CalendarError::Unreadable;
        const auto made =
            store.makeCalendar(id, QStringLiteral("Pactilo"), QColor(0x3A, 0x87, 0xC9), &reported);
        QCOMPARE(reported, error);
        QCOMPARE(made.has_value(), error == CalendarError::None);
        if (!made) {
            QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/pactilo")));
            return;
        }
        // For "new/calendars" this also shows that the missing parent folders were made.
        QCOMPARE(made->path, folder + QStringLiteral("/pactilo"));
        // As sync tools write them: the bare value, no line break.
        QCOMPARE(readAll(made->path + "/displayname"), QByteArray("Pactilo"));
        QCOMPARE(readAll(made->path + "/color"), QByteArray("#3a87c9"));
        const auto listed = store.calendarWithId(id);
        QVERIFY(listed);
        QCOMPARE(listed->title, QStringLiteral("Pactilo"));
        QCOMPARE(listed->color, QColor(0x3A, 0x87, 0xC9));
        QVERIFY(listed->writable);
    }

    void tellsWhyAnEventIsNotFound_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("calendarId");  // the calendar chosen for the events
        QTest::addColumn<CalendarError>("cause");
        // The folder the store should name as the one concerned. An empty value stands for the
        // calendars' root, used when no calendar was chosen.
        QTest::addColumn<QString>("folder");
        QTest::newRow("file removed") << "removed"
                                      << "personal" << CalendarError::NoLongerExists << "personal";
        // The event lives in "work" while "personal" is chosen. A broken file is reported with the
        // folder it lies in; in the rows with a removed or replaced file, the chosen calendar's
        // folder is named instead.
        QTest::newRow("file unreadable, in another calendar")
            << "unreadable"
            << "personal" << CalendarError::Unreadable << "work";
        QTest::newRow("file holds another event")
            << "foreign"
            << "personal" << CalendarError::NoLongerExists << "personal";
        // The missing calendar outranks the missing file: the cause is NoCalendar although the
        // event's file was removed as well.
        QTest::newRow("chosen calendar gone") << "removed"
                                              << "gone" << CalendarError::NoCalendar << "gone";
        QTest::newRow("no calendar chosen") << "removed"
                                            << "" << CalendarError::NoCalendar << "";
    }
    void tellsWhyAnEventIsNotFound() {
        QFETCH(QString, fault);
        QFETCH(QString, calendarId);
        QFETCH(CalendarError, cause);
        QFETCH(QString, folder);
        CalendarStore store;
        CalendarEvent e = newEvent(QStringLiteral("work"));
        CalendarError error;
        QVERIFY(store.saveEvent(e, platform::AllEvents, &error));
        // This lookup makes sure the store has seen the event before the fault is made. The pause
        // after it separates the modification time of the file as indexed from that of the
        // rewritten one.
        QVERIFY(store.eventWithUid(e.uid));
        QTest::qWait(20);
        if (fault == "removed")
            QVERIFY(QFile::remove(e.itemPath));
        else if (fault == "unreadable")
            testsupport::writeFile(e.itemPath, "BEGIN:VCALENDAR\r\nno end\r\n");
        else
            testsupport::writeFile(e.itemPath, fixture("foreign.ics"));
        QVERIFY(!store.eventWithUid(e.uid));
        QString concerned;
        QCOMPARE(store.missingEventCause(e.uid, calendarId, &concerned), cause);
        QCOMPARE(concerned, folder.isEmpty() ? m_root : calendarPath(folder));
    }

    void findsOnlyWhatTheIndexKnows() {
        // A file named as an own uid that holds another uid is no hit for the name.
        const QString own = QStringLiteral("0A1B2C3D-0000-4000-8000-000000000001");
        // The file is named like one of the store's own events but holds FOREIGN-0001. The content
        // decides: the uid in the name finds nothing, the uid inside finds the event.
        put(QStringLiteral("personal"), QStringLiteral("foreign.ics"), own + ".ics");
        const QString outside = testsupport::freshDir(QStringLiteral("elsewhere"));
        testsupport::writeFile(outside + "/secret.ics", fixture("one-off.ics"));
        QVERIFY(QFile::link(outside + "/secret.ics", calendarPath("personal") + "/link.ics"));

        CalendarStore store;
        QVERIFY(!store.eventWithUid(own));
        QVERIFY(store.eventWithUid(QStringLiteral("FOREIGN-0001")));
        QVERIFY(!store.eventWithUid(QStringLiteral("one-off-17@example.org")));
        QVERIFY(!store.eventWithUid(QStringLiteral("../../elsewhere/secret")));
        // Taken as a path from the personal folder and completed with ".ics", this would reach the
        // file placed above. A uid is matched as text and must not lead to a file in that way.
        QVERIFY(!store.eventWithUid(QStringLiteral("../personal/") + own));
        QVERIFY(!store.eventWithUid(QString()));
    }

    void seesChangesMadeByOtherPrograms() {
        put(QStringLiteral("personal"), QStringLiteral("one-off.ics"));
        CalendarStore store;
        // The first lookup fills the index. The rewrite and the removal below go past the store,
        // and the same object must notice both at its next lookup, with no call to dropIndex().
        QCOMPARE(store.eventWithUid("one-off-17@example.org")->title, QStringLiteral("Car insurance"));
        QByteArray changed = fixture("one-off.ics");
        changed.replace("SUMMARY:Car insurance", "SUMMARY:Motorbike insurance");
        QTest::qWait(20);
        testsupport::writeFile(calendarPath("personal") + "/one-off.ics", changed);
        QCOMPARE(store.eventWithUid("one-off-17@example.org")->title,
                 QStringLiteral("Motorbike insurance"));
        QFile::remove(calendarPath("personal") + "/one-off.ics");
        QVERIFY(!store.eventWithUid("one-off-17@example.org"));
    }
};

PACTILO_TEST_CLASS(CalendarStoreTest)
#include "CalendarStoreTest.moc"
