// Runs with TZ=Europe/Berlin (tests/CMakeLists.txt).
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTimeZone>
#include <QtTest/QtTest>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "contracts/MyCalCalendarStoreMBS.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/WebLinks.h"
#include "mainwindow/Window2.h"
#include "platform/calendar/CalendarStore.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/CalendarErrorTexts.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using platform::CalendarError;
using platform::CalendarEvent;
using platform::CalendarStore;

namespace {

// Three contracts with the fixed ids 1 to 3, so a later id above 3 must belong to a contract the
// test itself made. Contract 3 is the one that renews itself, and none of the three starts with a
// notice date or an event.
void freshDatabase() {
    QVERIFY(testsupport::freshDatabase(
        {QStringLiteral("DELETE FROM vertrag"),
         QStringLiteral(
             "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, kunden_nr, "
             "isinactive, auto_verlaengerung) VALUES (1, 'Water', 'A-1', 'Ann', 0, 'K1', 0, 0), "
             "(2, 'Car & Co', 'C-9', 'Bob', 0, 'K2', 0, 0), (3, 'Rent', 'B-5', 'Ann', 0, '', 0, "
             "1)")}));
}

// Reads a value straight from the database by contract id and column name, so a test checks what
// was saved and not what the fields show. The result is an invalid value once the row is gone,
// which is how the deletion tests recognise a deleted contract.
const auto column = &testsupport::storedColumn;

// Sorted by name, and empty when the folder does not exist, so it can be called after a calendar
// was removed.
QStringList icsFiles(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}

// An event written as another program would, with the given location.
QByteArray foreignEvent(const QString &uid, const QDate &day, const QString &location) {
    // The times in the text are UTC. 08:00Z is 09:00 in Berlin on 14 March, before summer time
    // starts, and movesAndRemovesTheEventOfADay() counts on that hour. The three values are filled
    // in with one arg() call, so the date goes into both places of %2 and a percent sign in a
    // location is not replaced again.
    const QString date = day.toString(QStringLiteral("yyyyMMdd"));
    return QStringLiteral(
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
               "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART:%2T080000Z\r\nDTEND:%2T083000Z\r\nSUMMARY:Other\r\n"
               "LOCATION:%3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, date, location)
        .toUtf8();
}

// The first event of an .ics file as the Python icalendar package reads it.
QJsonObject icalendarRead(const QString &path) {
    // An independent reader, so that a mistake shared by the program's own writing and reading
    // would still show. The start is printed with its offset, such as 2027-03-15T12:00:00+01:00,
    // which is why callers compare only its beginning. An event without a rule gives an empty
    // rrule, and a file without any event ends the script with an error.
    static const char *script = R"(
import json, sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
ev = [c for c in cal.walk() if c.name == 'VEVENT'][0]
rule = ev.get('RRULE')
print(json.dumps({
  'uid': str(ev.get('UID')),
  'summary': str(ev.get('SUMMARY', '')),
  'start': ev.get('DTSTART').dt.isoformat(),
  'rrule': rule.to_ical().decode() if rule else '',
}))
)";
    return testsupport::runPython(QString::fromUtf8(script), {path}, 30000).json().object();
}

// The immutable flag keeps even root from adding or removing entries of a folder.
bool setImmutable(const QString &path, bool on) {
    // The flag is changed through an open descriptor. O_DIRECTORY makes the open fail for anything
    // but a folder, and the caller then gets false.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // The present flags are read first and only the immutable bit is changed, so other flags the
    // file system keeps on the folder survive. If they cannot be read, nothing is written.
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // This fails without the needed privilege or on a file system without the flag. The
        // callers then skip their test, since root could still write to the folder.
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Fills the menu without showing it and gives each entry as "text=command", for example "Add
// event=AddTermin". The command is the data by which cvCalender_ContextualMenuAction() tells the
// entries apart, so text and effect are checked together. No entries give an empty list.
QStringList menuTexts(ContDetails *d) {
    QMenu menu;
    d->cvCalender_ConstructContextualMenu(&menu, 0, 0);
    QStringList out;
    for (QAction *a : menu.actions())
        out << a->text() + QLatin1Char('=') + a->data().toString();
    return out;
}

}  // namespace

// Each test takes the user's steps in the real main window and then compares the places that must
// agree: the contract's row, the .ics files, the state in Module1, the status line and the caught
// dialogs. Module1 is shared by the whole program, so init() sets the values the tests depend on
// and a test changes them only for itself.
class ContDetailsCalendarTest : public QObject {
    Q_OBJECT
    Window2 *w = nullptr;
    // Set by open(), like w, so a test must call open() before it uses either.
    ContDetails *d = nullptr;
    // The folder that holds the calendars, one subfolder for each. Module1::CalendarID is the name
    // of such a subfolder, for example "personal".
    QString m_calendars;
    // What the program asked to open, in order. Nothing is really started.
    QList<QUrl> m_opened;

    QString personal() const { return m_calendars + QStringLiteral("/personal"); }

    // The window has to be the active one, because rename() and the retitling test rely on real
    // focus changes, and a widget in an inactive window does not get the focus.
    void open(qint64 id) {
        w = Window2::instance();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        d = w->ContDetails1();
        select(id);
    }
    // The list is read again before the row is selected, so contracts and identifiers changed
    // directly in the database are picked up too. DataLoaded is off while code fills the fields
    // and on again before the user's steps begin; the tests that start a new contract keep the
    // same order.
    void select(qint64 id) {
        Module1::DataLoaded = false;
        w->ContMenu1()->GetAllContracts();
        w->ContMenu1()->SelectVertrag(id);
        Module1::DataLoaded = true;
        QCOMPARE(Module1::VertragID, id);
    }
    QString status() const { return w->InfoLine()->text(); }
    // Looks the event up by the identifier in the contract's row, not by Module1::TerminUID. A
    // result therefore proves both that the event exists and that the stored link leads to it. A
    // new store is made for each call.
    std::optional<CalendarEvent> storedEvent(qint64 id) {
        CalendarStore store;
        return store.eventWithUid(column(id, QStringLiteral("terminUID")).toString());
    }
    // The user picks the date in the notice-date picker.
    void pick(const QDate &day) { d->DateControlKDate->setDateValue(QDateTime(day, QTime(0, 0))); }
    // The user types a new name and leaves the field.
    void rename(const QString &name) {
        // Setting the text alone saves nothing; the name is stored when the field loses the focus,
        // so the focus must first be there. Focus changes arrive through the event loop, hence the
        // waiting checks.
        d->tfVertrag->setFocus();
        QTRY_VERIFY(d->tfVertrag->hasFocus());
        d->tfVertrag->setText(name);
        d->tfVNummer->setFocus();
        QTRY_VERIFY(!d->tfVertrag->hasFocus());
    }
    // Meant for a calendar with a single event. With several files it gives the first by name, so
    // tests with a copy build the path from the identifier instead. Without a file only the folder
    // and a slash are left.
    QString eventFile() const { return personal() + '/' + icsFiles(personal()).value(0); }
    // What khal lists for one day of the test's calendars; none without khal.
    std::optional<QString> khalDay(const QDate &day) const {
        // khal works out repeated events itself, so asking for a day in a later year shows whether
        // another program sees the recurrence. Its answer is plain text that callers search for a
        // title or a time.
        return testsupport::readWithKhal(
            m_calendars, {QStringLiteral("list"), day.toString(Qt::ISODate), QStringLiteral("1d")});
    }

    // A calendar folder in which no file can be made or removed, as permissions say; root
    // ignores them, so for root the folder is made immutable too.
    QStringList m_readOnly;
    bool makeReadOnly(const QString &folder) {
        // The execute bits stay, so the folder can still be entered and its files read; only
        // adding and removing entries is barred.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // Noted before the flag is tried, so cleanup() gives the permissions back even when the
        // flag cannot be set and the test is skipped.
        m_readOnly << folder;
        return ::geteuid() != 0 || setImmutable(folder, true);
    }

private Q_SLOTS:
    void initTestCase() {
        // Checked once for the whole run, because expected times such as 12:00 local or 09:00 for
        // 08:00Z hold only in this zone.
        QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
        Window2::registerAsMainWindow();
        // The access explanation would wait for the user.
        Window2::setModalRunner([](QWidget *window) { window->close(); });
    }
    void init() {
        // The calendar folders are made anew for each test, so what the store indexed for the
        // previous test must not be carried over.
        CalendarStore::dropIndex();
        m_calendars = testsupport::freshDir(QStringLiteral("calendars"));
        QDir().mkpath(personal());
        // The second calendar is for events that lie outside the chosen one, which the program
        // must neither find nor remove.
        QDir().mkpath(m_calendars + QStringLiteral("/work"));
        // Points the program at the test's folders, so the calendars of the user who runs the
        // tests are left alone.
        qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(m_calendars));
        Module1::AllowCalendarAccess = true;
        Module1::CreateTerminAuto = true;
        Module1::CalendarID = QStringLiteral("personal");
        // Events start at 12:00, last 30 minutes and remind 14 days ahead. The expected end of
        // 12:30 and the alarm 1209600 seconds before the start follow from these values.
        Module1::KTerminHour = 12;
        Module1::KTerminMinute = 0;
        Module1::KTerminDauer = 30;
        Module1::KTerminHinweis = 14;
        // Left over from a previous test, these would make the first edit count as a new entry or
        // tie the contract to an old event.
        Module1::NewEntry = false;
        Module1::DataLoaded = false;
        Module1::TerminUID.clear();
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_opened.clear();
        // Returning true tells the program that the link was opened, so it goes on as after a
        // success.
        Module1::setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        freshDatabase();
    }
    // Qt Test calls this after a failed or skipped test too, so a read-only folder does not stay
    // behind and block the next test's fresh start.
    void cleanup() {
        for (const QString &folder : std::as_const(m_readOnly)) {
            // The flag has to go first, because the permissions of an immutable folder cannot be
            // changed, not even by root.
            if (::geteuid() == 0)
                setImmutable(folder, false);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        m_readOnly.clear();
        // The program remembers which failures it has already shown. Without this, a second data
        // row with the same cause in the same calendar, such as NoCalendar for "personal", would
        // get no message box and fail.
        ContDetails::forgetReportedCalendarFailures();
        testsupport::closeAllWindows();
        // The opener captures this test object, so it is taken out again before the object can go
        // away.
        Module1::setUrlOpener({});
        QLocale::setDefault(QLocale::c());
        qunsetenv("PACTILO_CALENDARS_DIR");
    }

    // The plain case on which the others build. A single picked date must show up in the .ics
    // file, in the row, in Module1 and on the status line, without a dialog.
    void enteringADateCreatesTheEvent() {
        testsupport::DialogCatcher catcher;
        open(2);
        pick(QDate(2027, 3, 14));
        QCOMPARE(icsFiles(personal()).size(), 1);
        const auto event = storedEvent(2);
        QVERIFY(event);
        QCOMPARE(Module1::TerminUID, event->uid);
        QCOMPARE(event->title, QStringLiteral("Car & Co"));
        QCOMPARE(event->notes, QStringLiteral("Terminate Contract\nCar & Co"));
        // The picker delivers midnight, so the hour can only come from the set time.
        QCOMPARE(event->start, QDateTime(QDate(2027, 3, 14), QTime(12, 0)));
        QCOMPARE(event->end, QDateTime(QDate(2027, 3, 14), QTime(12, 30)));
        QCOMPARE(event->alarms.size(), 1);
        // 14 days of 86400 seconds make 1209600, negative because the alarm comes before the
        // start.
        QCOMPARE(event->alarms.at(0).relativeTrigger, std::optional<qint64>(-1209600));
        QCOMPARE(event->recurrence, CalendarEvent::Recurrence::None);
        QVERIFY(event->location.isEmpty());
        QCOMPARE(column(2, QStringLiteral("k_termin")).toString(), QStringLiteral("2027-03-14"));
        // The day of the month of the contract's event, which the calendar button draws. Zero
        // stands for no event.
        QCOMPARE(Module1::CurrentTerminDay, 14);
        QVERIFY(status().startsWith(QStringLiteral("Record number")));
        QVERIFY(catcher.messages.isEmpty());
    }

    void withoutAutomaticCreationNoEventIsMade() {
        Module1::CreateTerminAuto = false;
        open(2);
        pick(QDate(2027, 3, 14));
        QVERIFY(icsFiles(personal()).isEmpty());
        QCOMPARE(column(2, QStringLiteral("k_termin")).toString(), QStringLiteral("2027-03-14"));
        // The date is saved but the day stays 0, because it belongs to the event and not to the
        // notice date.
        QCOMPARE(Module1::CurrentTerminDay, 0);
    }

    // Each row breaks the calendar in one way and then takes one step. The expected message has
    // two parts, the step that failed together with the folder, and below it the cause.
    void aReminderThatCannotBeWrittenSaysWhereAndWhy_data() {
        QTest::addColumn<QString>("step");   // create, update or remove
        QTest::addColumn<QString>("fault");  // what happened to the calendar before the step
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("failed");  // the step the message names
        QTest::addColumn<CalendarError>("cause");
        QTest::addColumn<bool>("keepsEvent");
        // The calendar is "personal", or none for the "no calendar chosen" row.
        QTest::newRow("create, no calendar chosen")
            << "create"
            << "no calendar chosen" << true << "create" << CalendarError::NoCalendar << false;
        QTest::newRow("create, calendar removed")
            << "create"
            << "calendar removed" << true << "create" << CalendarError::NoCalendar << false;
        // The same fault has a different cause for each step: a read-only folder gives
        // ReadOnlyCalendar on creation, WriteFailed on an update and RemoveFailed on a removal.
        QTest::newRow("create, read-only calendar")
            << "create"
            << "read-only" << true << "create" << CalendarError::ReadOnlyCalendar << false;
        QTest::newRow("update, read-only calendar")
            << "update"
            << "read-only" << true << "update" << CalendarError::WriteFailed << true;
        // Automatic creation is off here and in the next two rows. With it on, an edit answers a
        // missing or unreadable event by making a new one, as theNextEditMakesAMissingEventAnew()
        // checks, and there would be no update error to report.
        QTest::newRow("update, event removed")
            << "update"
            << "file removed" << false << "update" << CalendarError::NoLongerExists << false;
        QTest::newRow("update, file unreadable")
            << "update"
            << "file unreadable" << false << "update" << CalendarError::Unreadable << false;
        QTest::newRow("update, calendar removed")
            << "update"
            << "calendar removed" << false << "update" << CalendarError::NoCalendar << false;
        // The one row where the failed step differs from the step taken. With automatic creation
        // on, the update turns into making a new event, and that is what fails and is named.
        QTest::newRow("update, calendar removed, automatic")
            << "update"
            << "calendar removed" << true << "create" << CalendarError::NoCalendar << false;
        QTest::newRow("remove, read-only calendar")
            << "remove"
            << "read-only" << true << "remove" << CalendarError::RemoveFailed << true;
        // An event that cannot be read is not kept as the contract's own, so the identifier is
        // cleared although the removal failed.
        QTest::newRow("remove, file unreadable")
            << "remove"
            << "file unreadable" << true << "remove" << CalendarError::Unreadable << false;
    }
    void aReminderThatCannotBeWrittenSaysWhereAndWhy() {
        QFETCH(QString, step);
        QFETCH(QString, fault);
        QFETCH(bool, automatic);
        QFETCH(QString, failed);
        QFETCH(CalendarError, cause);
        QFETCH(bool, keepsEvent);
        open(2);
        QString uid;
        // An update or a removal needs an event first. It is made while the calendar still works
        // and automatic creation is still on from init().
        if (step != "create") {
            pick(QDate(2027, 3, 14));
            uid = column(2, QStringLiteral("terminUID")).toString();
            QVERIFY(!uid.isEmpty());
            QCOMPARE(Module1::CurrentTerminDay, 14);
        }
        // Read before the fault is brought about, since the file may be gone or replaced
        // afterwards. The lambda runs at once, so the bytes can be kept in a constant.
        const QByteArray before = step == "create" ? QByteArray() : [this] {
            QFile file(eventFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QString folder = personal();
        if (fault == "no calendar chosen") {
            Module1::CalendarID.clear();
            // Without a chosen calendar the message can only name the folder of all calendars. In
            // the other cases it names the calendar's own folder, even when that has been removed.
            folder = m_calendars;
        } else if (fault == "calendar removed") {
            QVERIFY(QDir(personal()).removeRecursively());
        } else if (fault == "read-only") {
            if (!makeReadOnly(personal()))
                QSKIP(
                    "root writes into read-only folders, and this file system has no "
                    "immutable flag to stop it");
        } else if (fault == "file removed") {
            QVERIFY(QFile::remove(eventFile()));
        } else if (fault == "file unreadable") {
            testsupport::writeFile(eventFile(), "BEGIN:VCALENDAR\r\nnot a calendar any more\r\n");
        }
        // Set only now, so that the event made above does not depend on the row's setting.
        Module1::CreateTerminAuto = automatic;

        // Placed after the preparation, so that only messages from the step itself are counted.
        testsupport::DialogCatcher catcher;
        if (step == "remove")
            d->DateControlKDate->setChecked(false);
        else
            pick(QDate(2027, 5, 1));

        const QString what = failed == "create"   ? LanguageModule::langTerminCreateFailed()
                             : failed == "update" ? LanguageModule::langTerminUpdateFailed()
                                                  : LanguageModule::langTerminRemoveFailed();
        const QString where = Texts::fillXX(what, folder);
        QCOMPARE(catcher.messages, QStringList{where + '\n' + Texts::calendarError(cause)});
        // The removal is followed by the save of the cleared date, which has the last word.
        if (step != "remove")
            QVERIFY2(status().contains(Texts::calendarError(cause)), qPrintable(status()));
        // The day is cleared even in the rows where the event is still in its file, because it no
        // longer matches the contract's date.
        QCOMPARE(Module1::CurrentTerminDay, 0);
        // The identifier stays only with an event that is still there, as it was.
        QCOMPARE(column(2, QStringLiteral("terminUID")).toString(), keepsEvent ? uid : QString());
        if (keepsEvent) {
            // Compared byte by byte, so a half-written update would be noticed even if it could
            // still be read as an event.
            QFile file(eventFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
        if (step == "remove")
            return;
        // A calendar failure must not cost the user the date: the contract is saved with 1 May all
        // the same.
        QCOMPARE(column(2, QStringLiteral("k_termin")).toString(), QStringLiteral("2027-05-01"));
        if (!keepsEvent) {
            // Shown again, the contract offers to add the event it has not got.
            select(1);
            // Going to another contract and back makes the program load this one afresh, instead
            // of showing what the failed step left in memory.
            select(2);
            QCOMPARE(Module1::CurrentTerminDay, 0);
            QCOMPARE(menuTexts(d).first(), QStringLiteral("Add event=AddTermin"));
        }
    }

    // A box is shown once for each pair of cause and calendar. The first pick gives one box, the
    // second contract none, and switching to the missing calendar "gone" brings the count to two.
    void eachFailureShowsItsMessageOncePerCalendar() {
        QVERIFY(QDir(personal()).removeRecursively());
        testsupport::DialogCatcher catcher;
        open(2);
        pick(QDate(2027, 3, 14));
        select(1);
        pick(QDate(2027, 4, 1));  // the same cause in the same calendar: no second box
        QCOMPARE(catcher.messages.size(), 1);
        // The repeated failure is not silent: the status line still gives the cause.
        QVERIFY(status().contains(LanguageModule::langCalendarNoCalendar()));
        Module1::CalendarID = QStringLiteral("gone");  // another calendar
        select(3);
        pick(QDate(2027, 4, 2));
        QCOMPARE(catcher.messages.size(), 2);
        QVERIFY(catcher.messages.last().contains(m_calendars + QStringLiteral("/gone")));
    }

    void aRenewingContractsFirstEventRecursYearly_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("rrule");
        QTest::newRow("renews itself") << qint64(3) << "FREQ=YEARLY";
        QTest::newRow("runs out") << qint64(2) << "";
    }
    void aRenewingContractsFirstEventRecursYearly() {
        QFETCH(qint64, id);
        QFETCH(QString, rrule);
        open(id);
        pick(QDate(2027, 3, 14));
        // The file holds a rule only for contract 3. Contract 2 runs out, so its event has none
        // and the result is an empty text.
        const QJsonObject read = icalendarRead(eventFile());
        QCOMPARE(read.value("uid").toString(), column(id, QStringLiteral("terminUID")).toString());
        QCOMPARE(read.value("rrule").toString(), rrule);
        // Next year's notice date has its reminder too.
        CalendarStore store;
        // The store has to work out the repetition itself, since the file names only 2027. On 14
        // March 2028 it finds one occurrence for the renewing contract and none for the other.
        QCOMPARE(store
                     .events(QDateTime(QDate(2028, 3, 14), QTime(0, 0)),
                             QDateTime(QDate(2028, 3, 14), QTime(23, 59)))
                     .size(),
                 rrule.isEmpty() ? 0 : 1);
    }

    void aCopyGetsAnEventOfItsOwn_data() {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic creation") << true;
        QTest::newRow("manual creation") << false;
    }
    // A copy takes over the notice date but must not share the original's identifier, or changing
    // or deleting one contract would change the other's event.
    void aCopyGetsAnEventOfItsOwn() {
        QFETCH(bool, automatic);
        testsupport::DialogCatcher catcher;
        open(2);
        pick(QDate(2027, 3, 14));
        const QString original = column(2, QStringLiteral("terminUID")).toString();
        // Switched after the original has its event, so both rows start from the same state and
        // differ only in what copying does.
        Module1::CreateTerminAuto = automatic;
        QVERIFY(w->ContMenu1()->CopyVertrag());
        const qint64 copy = Module1::VertragID;
        QVERIFY(copy > 3);
        QCOMPARE(column(copy, QStringLiteral("k_termin")).toString(), QStringLiteral("2027-03-14"));
        QCOMPARE(column(2, QStringLiteral("terminUID")).toString(), original);
        // With automatic creation there are two files, the original's and the copy's. With manual
        // creation the original's stays the only one.
        QCOMPARE(icsFiles(personal()).size(), automatic ? 2 : 1);
        const QString uid = column(copy, QStringLiteral("terminUID")).toString();
        QVERIFY(catcher.messages.isEmpty());
        if (!automatic) {
            QVERIFY(uid.isEmpty());
            QCOMPARE(Module1::CurrentTerminDay, 0);
            return;
        }
        QVERIFY(!uid.isEmpty() && uid != original);
        // An event's file is named after its identifier, which picks out the copy's file among the
        // two.
        const QJsonObject read = icalendarRead(personal() + '/' + uid + QStringLiteral(".ics"));
        QCOMPARE(read.value("uid").toString(), uid);
        QCOMPARE(read.value("summary").toString(), QStringLiteral("Car & Co Copy"));
        QVERIFY(read.value("start").toString().startsWith(QStringLiteral("2027-03-14")));
        QCOMPARE(Module1::CurrentTerminDay, 14);
        // The copy's new title must not have reached the event of the original.
        QCOMPARE(storedEvent(2)->title, QStringLiteral("Car & Co"));
    }

    void theNextEditMakesAMissingEventAnew_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("edit");
        // Three ways to lose the event times two kinds of edit give six rows. Either edit alone
        // must be enough to bring the event back.
        for (const char *fault : {"file removed", "file unreadable", "copy without event"}) {
            for (const char *edit : {"date", "name"})
                QTest::addRow("%s, %s", fault, edit) << QString(fault) << QString(edit);
        }
    }
    void theNextEditMakesAMissingEventAnew() {
        QFETCH(QString, fault);
        QFETCH(QString, edit);
        testsupport::DialogCatcher catcher;
        qint64 id = 2;
        QString lost;
        // Off only for the copy case, so that neither the original nor its copy gets an event. It
        // is switched on again before the edit.
        Module1::CreateTerminAuto = fault != "copy without event";
        open(2);
        pick(QDate(2027, 3, 14));
        if (fault == "copy without event") {
            QVERIFY(w->ContMenu1()->CopyVertrag());
            id = Module1::VertragID;
            QVERIFY(icsFiles(personal()).isEmpty());
            Module1::CreateTerminAuto = true;
        } else {
            lost = column(2, QStringLiteral("terminUID")).toString();
            if (fault == "file removed")
                QVERIFY(QFile::remove(eventFile()));
            else
                testsupport::writeFile(eventFile(), "not a calendar");
        }
        if (edit == "date")
            pick(QDate(2027, 5, 1));
        else
            rename(QStringLiteral("Renamed"));
        const QString uid = column(id, QStringLiteral("terminUID")).toString();
        QVERIFY(!uid.isEmpty());
        // In the copy case nothing was lost and this text is empty. In the other two it shows that
        // the old identifier was given up and a new one made.
        QVERIFY(uid != lost);
        QCOMPARE(Module1::TerminUID, uid);
        const auto event = storedEvent(id);
        QVERIFY(event);
        // Renaming leaves the notice date alone, so the new event must then be on 14 March.
        const QDate day = edit == "date" ? QDate(2027, 5, 1) : QDate(2027, 3, 14);
        QCOMPARE(event->start, QDateTime(day, QTime(12, 0)));
        QCOMPARE(event->title, d->tfVertrag->text());
        QCOMPARE(Module1::CurrentTerminDay, day.day());
        // With automatic creation on, a missing event is replaced without bothering the user.
        QVERIFY(catcher.messages.isEmpty());
    }

    void renewalTickedAfterTheEventExistsRepeatsIt_data() {
        QTest::addColumn<qint64>("id");
        QTest::newRow("ticked, then unticked") << qint64(2);  // runs out at first
        QTest::newRow("unticked, then ticked") << qint64(3);  // renews itself at first
    }
    void renewalTickedAfterTheEventExistsRepeatsIt() {
        QFETCH(qint64, id);
        testsupport::DialogCatcher catcher;
        open(id);
        pick(QDate(2027, 3, 15));
        const QString uid = column(id, QStringLiteral("terminUID")).toString();
        QVERIFY(!uid.isEmpty());
        const QString name = d->tfVertrag->text();
        // The starting state comes from the row. Contract 2 goes from 0 to 1 and back, contract 3
        // from 1 to 0 and back, so each is checked in both directions.
        bool renews = column(id, QStringLiteral("auto_verlaengerung")).toInt() == 1;
        for (int click = 1; click <= 2; ++click) {
            d->cbVerlaengerung->click();
            renews = !renews;
            QCOMPARE(column(id, QStringLiteral("auto_verlaengerung")).toInt(), renews ? 1 : 0);
            // The same event, repeating exactly while the contract renews itself.
            QCOMPARE(icsFiles(personal()), QStringList{uid + QStringLiteral(".ics")});
            const QJsonObject read = icalendarRead(eventFile());
            QCOMPARE(read.value("uid").toString(), uid);
            QCOMPARE(read.value("rrule").toString(), renews ? "FREQ=YEARLY" : "");
            QVERIFY(read.value("start").toString().startsWith("2027-03-15T12:00:00"));
            const std::optional<QString> nextYear = khalDay(QDate(2028, 3, 15));
            if (!nextYear)
                QSKIP("khal is not installed (scripts/deps.sh installs it)");
            // The title must be listed for 15 March 2028 exactly while the contract renews itself.
            // Once it is unticked, the occurrence must be gone for other programs too.
            QVERIFY2(nextYear->contains(name) == renews, qPrintable(*nextYear));
        }
        QVERIFY(catcher.messages.isEmpty());
    }

    // Eight actions, each with and without a chosen calendar, make sixteen rows, and one more
    // covers a new contract with manual creation. None of them may change a calendar file or
    // mention the calendar to the user.
    void withoutCalendarAccessNoEventIsTouched_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("chosen");  // a calendar is chosen in the preferences
        QTest::addColumn<bool>("automatic");
        for (const char *action :
             {"enter", "new contract", "change", "clear", "rename", "renew", "copy", "delete"}) {
            for (const bool chosen : {true, false})
                QTest::addRow("%s, %s", action, chosen ? "calendar chosen" : "none chosen")
                    << QString(action) << chosen << true;
        }
        QTest::newRow("new contract, manual creation") << "new contract" << true << false;
    }
    void withoutCalendarAccessNoEventIsTouched() {
        QFETCH(QString, action);
        QFETCH(bool, chosen);
        QFETCH(bool, automatic);
        open(2);
        // The event made while access was on.
        const bool hadEvent = action != "enter" && action != "new contract";
        if (hadEvent)
            pick(QDate(2027, 3, 14));
        // Empty for the two actions that start without an event. It is compared again at the end,
        // when the link must be unchanged.
        const QString uid = column(2, QStringLiteral("terminUID")).toString();
        QCOMPARE(uid.isEmpty(), !hadEvent);
        Module1::AllowCalendarAccess = false;
        // Brings the controls in line with the access setting that was just changed.
        d->CheckAllowedElements();
        Module1::CreateTerminAuto = automatic;
        if (!chosen)
            Module1::CalendarID.clear();
        // Taken after the preparation, so the comparison at the end covers the action alone.
        const QStringList before = testsupport::folderContents(m_calendars);

        testsupport::DialogCatcher catcher;
        // The answer for the question that deleting asks.
        catcher.answers = {Dialogs::Answer::Yes};
        if (action == "enter" || action == "change") {
            pick(QDate(2027, 5, 1));
        } else if (action == "new contract") {
            // Puts the program into new-entry mode with an empty record. Picking a date then saves
            // it as a new contract, which switches NewEntry off again.
            Module1::DataLoaded = false;
            Module1::NewEntry = true;
            Module1::CurrentContract = std::make_shared<Contract>();
            d->tfVertrag->setText(QStringLiteral("Fresh"));
            Module1::DataLoaded = true;
            pick(QDate(2027, 5, 1));
            QVERIFY(!Module1::NewEntry);
        } else if (action == "clear") {
            d->DateControlKDate->setChecked(false);
            QVERIFY(column(2, QStringLiteral("k_termin")).toString().isEmpty());
        } else if (action == "rename") {
            rename(QStringLiteral("Renamed"));
            QCOMPARE(column(2, QStringLiteral("vbezeichnung")).toString(), "Renamed");
        } else if (action == "renew") {
            d->cbVerlaengerung->click();
            QCOMPARE(column(2, QStringLiteral("auto_verlaengerung")).toInt(), 1);
        } else if (action == "copy") {
            QVERIFY(w->ContMenu1()->CopyVertrag());
            QVERIFY(Module1::VertragID > 3);
            // The copy must not take over the identifier either, even though the original keeps
            // its own.
            QVERIFY(column(Module1::VertragID, QStringLiteral("terminUID")).toString().isEmpty());
        } else if (action == "delete") {
            d->DeleteVertrag();
            // The question says nothing about an event here, because without access the event
            // stays in the calendar.
            QCOMPARE(catcher.questions,
                     QStringList{"Should the entry for item number Car & Co really be deleted?"});
            QVERIFY(!column(2, QStringLiteral("vID")).isValid());
        }

        QCOMPARE(testsupport::folderContents(m_calendars), before);
        QCOMPARE(catcher.messages, QStringList());
        // Not being allowed to use the calendar is no failure, so the status line must not bring
        // it up either.
        QVERIFY2(!status().contains(QStringLiteral("event"), Qt::CaseInsensitive) &&
                     !status().contains(QStringLiteral("calendar"), Qt::CaseInsensitive),
                 qPrintable(status()));
        // The contract keeps its link to the event, for when access is allowed again.
        if (action != "delete")
            QCOMPARE(column(2, QStringLiteral("terminUID")).toString(), uid);
    }

    void deletingAContractTakesItsOwnEvent_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("event");  // what the contract's identifier names
        QTest::addColumn<bool>("yes");       // the answer to the question
        QTest::addColumn<bool>("gone");      // the question says the event goes, and it goes
        QTest::newRow("own event") << qint64(2) << "own" << true << true;
        QTest::newRow("own yearly event") << qint64(3) << "own" << true << true;
        QTest::newRow("answered No") << qint64(2) << "own" << false << false;
        QTest::newRow("another calendar chosen since")
            << qint64(2) << "other calendar" << true << false;
        QTest::newRow("another program's event") << qint64(2) << "foreign" << true << false;
    }
    // An event goes with its contract only if it is the contract's own and lies in the chosen
    // calendar. The question must announce this beforehand, and khal confirms the result from
    // outside.
    void deletingAContractTakesItsOwnEvent() {
        QFETCH(qint64, id);
        QFETCH(QString, event);
        QFETCH(bool, yes);
        QFETCH(bool, gone);
        const QDate day(2027, 3, 14);
        open(id);
        const QString name = d->tfVertrag->text();
        QString title = name;
        pick(day);
        QString file = eventFile();
        if (event == "other calendar") {
            // The event stays in "personal", so it is now outside the chosen calendar and must be
            // left there.
            Module1::CalendarID = QStringLiteral("work");
        } else if (event == "foreign") {
            // Synced from elsewhere under an identifier of the form ours have.
            const QString uid = QStringLiteral("040000008200E00074C5B7101A82E008");
            // The contract's own event is replaced by the other program's, and the row is linked
            // to it by hand. Having the identifier in the row is then not enough to make the event
            // the contract's own.
            QVERIFY(QFile::remove(file));
            file = personal() + '/' + uid + QStringLiteral(".ics");
            testsupport::writeFile(file, foreignEvent(uid, day, QString()));
            QVERIFY(Module1::db().execute(
                QStringLiteral("UPDATE vertrag SET terminUID = ? WHERE vID = ?"), {uid, id}));
            // Loads the contract again, so the program works with the identifier just written to
            // the database.
            select(id);
            title = QStringLiteral("Other");
        }
        const std::optional<QString> listed = khalDay(day);
        if (!listed)
            QSKIP("khal is not installed (scripts/deps.sh installs it)");
        // Shows first that khal lists the event at all; otherwise its absence after the deletion
        // would prove nothing.
        QVERIFY2(listed->contains(title), qPrintable(*listed));

        testsupport::DialogCatcher catcher;
        catcher.answers = {yes ? Dialogs::Answer::Yes : Dialogs::Answer::No};
        d->DeleteVertrag();
        const QString question =
            QStringLiteral("Should the entry for item number %1 really be deleted?").arg(name);
        // Depends on the event alone and not on the answer. The row answered with No is told about
        // the removal too, because the question comes first.
        const bool told = event == "own";
        QCOMPARE(catcher.questions,
                 QStringList{told ? question +
                                        QStringLiteral(" Its event for the notice date is removed "
                                                       "from the calendar too.")
                                  : question});
        QCOMPARE(column(id, QStringLiteral("vID")).isValid(), !yes);
        QCOMPARE(QFile::exists(file), !gone);
        // Neither this year nor, for a yearly event, any later one lists it.
        for (const QDate &date : {day, day.addYears(1)}) {
            const std::optional<QString> after = khalDay(date);
            // An event that stays is listed on its own day, and a year later only for the yearly
            // contract. For example, after No for contract 2 it is expected in 2027 but not in
            // 2028.
            const bool expected = !gone && (date == day || id == 3);
            QVERIFY2(after->contains(title) == expected, qPrintable(date.toString() + *after));
        }
        QVERIFY(catcher.messages.isEmpty());
        if (yes)
            QCOMPARE(status(), QStringLiteral("Entry number %1 was deleted").arg(id));
    }

    // The contract is deleted even when its event cannot be. The file that stays behind is
    // reported with its folder and the cause, so the user can remove it by hand.
    void aReminderThatCannotGoWithItsContractSaysSo() {
        open(2);
        pick(QDate(2027, 3, 14));
        const QString file = eventFile();
        if (!makeReadOnly(personal()))
            QSKIP(
                "root writes into read-only folders, and this file system has no immutable "
                "flag to stop it");
        testsupport::DialogCatcher catcher;
        catcher.answers = {Dialogs::Answer::Yes};
        d->DeleteVertrag();
        QVERIFY(!column(2, QStringLiteral("vID")).isValid());
        QVERIFY(QFile::exists(file));
        QCOMPARE(catcher.messages,
                 QStringList{Texts::fillXX(LanguageModule::langTerminRemoveFailed(), personal()) +
                             '\n' + Texts::calendarError(CalendarError::RemoveFailed)});
    }

    void everyEventStartsAtTheSetTime_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("date entered") << "entered";
        QTest::newRow("date changed") << "changed";
        QTest::newRow("copy") << "copy";
        QTest::newRow("new contract") << "new contract";
    }
    void everyEventStartsAtTheSetTime() {
        QFETCH(QString, path);
        // Deliberately not the 12:00 of init(), so a path that ignores the set time would be
        // noticed.
        Module1::KTerminHour = 9;
        Module1::KTerminMinute = 45;
        open(2);
        QDate day(2027, 3, 14);
        if (path == "new contract") {
            Module1::DataLoaded = false;
            Module1::NewEntry = true;
            Module1::CurrentContract = std::make_shared<Contract>();
            d->tfVertrag->setText(QStringLiteral("Fresh"));
            Module1::DataLoaded = true;
        }
        pick(day);
        if (path == "changed") {
            day = QDate(2027, 6, 2);
            pick(day);
        }
        if (path == "copy")
            QVERIFY(w->ContMenu1()->CopyVertrag());
        // After a copy or a first save this is the id of the new contract, so the same check
        // serves the four paths.
        const qint64 id = Module1::VertragID;
        const QString uid = column(id, QStringLiteral("terminUID")).toString();
        QVERIFY(!uid.isEmpty());
        const QJsonObject read = icalendarRead(personal() + '/' + uid + QStringLiteral(".ics"));
        const QString start = read.value("start").toString();
        QVERIFY2(start.startsWith(day.toString(Qt::ISODate) + QStringLiteral("T09:45:00")),
                 qPrintable(start));
        const std::optional<QString> listed = khalDay(day);
        if (!listed)
            QSKIP("khal is not installed (scripts/deps.sh installs it)");
        // The copy's event beside its original's, both at the set time.
        QCOMPARE(listed->count(QStringLiteral("09:45-10:15")), path == "copy" ? 2 : 1);
    }

    // A new date moves the existing event instead of making a second one: the identifier and the
    // number of files stay the same while start, title and day change.
    void changingTheDateMovesAndRetitlesTheEvent() {
        open(3);  // renews itself
        pick(QDate(2027, 3, 14));
        const QString uid = column(3, QStringLiteral("terminUID")).toString();
        QVERIFY(!uid.isEmpty());
        d->tfVertrag->setText(QStringLiteral("Rent, unsaved"));  // the record's name counts
        pick(QDate(2027, 4, 2));
        QCOMPARE(icsFiles(personal()).size(), 1);
        const auto event = storedEvent(3);
        QCOMPARE(event->uid, uid);
        QCOMPARE(event->start, QDateTime(QDate(2027, 4, 2), QTime(12, 0)));
        QCOMPARE(event->title, QStringLiteral("Rent"));
        // Moving the event must not lose its yearly repetition or its alarm.
        QCOMPARE(event->recurrence, CalendarEvent::Recurrence::Yearly);
        QCOMPARE(event->alarms.size(), 1);
        QCOMPARE(status(), QStringLiteral("Event was updated: ") +
                               Texts::shortDate(QDate(2027, 4, 2)) + QStringLiteral(" • Rent"));
        QCOMPARE(Module1::CurrentTerminDay, 2);
    }

    void renamingRetitlesTheEvent() {
        open(2);
        pick(QDate(2027, 3, 14));
        d->tfVertrag->setFocus();
        QTRY_VERIFY(d->tfVertrag->hasFocus());
        d->tfVertrag->setText(QStringLiteral("Car insurance"));
        d->tfVNummer->setFocus();
        QTRY_VERIFY(!d->tfVertrag->hasFocus());
        QCOMPARE(storedEvent(2)->title, QStringLiteral("Car insurance"));
        // The name is in the notes as well as in the title, so both have to follow a rename.
        QCOMPARE(storedEvent(2)->notes, QStringLiteral("Terminate Contract\nCar insurance"));
        QVERIFY(status().endsWith(QStringLiteral(" • Car insurance")));
    }

    void clearingTheDateRemovesTheEvent() {
        open(3);
        pick(QDate(2027, 3, 14));
        pick(QDate(2027, 3, 15));  // now yearly
        QCOMPARE(icsFiles(personal()).size(), 1);
        d->DateControlKDate->setChecked(false);
        QVERIFY(icsFiles(personal()).isEmpty());
        QCOMPARE(column(3, QStringLiteral("terminUID")).toString(), QString());
        QVERIFY(column(3, QStringLiteral("k_termin")).toString().isEmpty());
        QCOMPARE(Module1::CurrentTerminDay, 0);
        // No occurrence of the yearly event stays behind.
        CalendarStore store;
        // The range reaches from 2027 to 2040, so a yearly event that survived would turn up in it
        // many times. An invalid time in QDateTime counts as midnight.
        QVERIFY(store
                    .events(QDateTime(QDate(2027, 1, 1), QTime()),
                            QDateTime(QDate(2040, 1, 1), QTime()))
                    .isEmpty());
    }

    void loadingShowsTheDayOnlyWhileTheEventExists() {
        open(2);
        pick(QDate(2027, 3, 14));
        // Contract 1 has no event, so the day shown for contract 2 must not remain when another
        // contract is loaded.
        select(1);
        QCOMPARE(Module1::CurrentTerminDay, 0);
        select(2);
        QCOMPARE(Module1::CurrentTerminDay, 14);
        // A loaded contract's date has no time of day; its event starts at the set time.
        const QString file = personal() + '/' + icsFiles(personal()).first();
        // Removed behind the program's back. The check must look at the calendar again and not
        // trust the identifier it still has.
        QFile::remove(file);
        QVERIFY(d->CheckTerminExists() == false);
        d->AddTermin();
        QCOMPARE(storedEvent(2)->start, QDateTime(QDate(2027, 3, 14), QTime(12, 0)));
        d->AddTermin();  // the second call finds it
        QCOMPARE(icsFiles(personal()).size(), 1);
    }

    // Here the row does not exist yet when the date is picked. It has to be inserted first, so
    // that the event's identifier can be stored in it.
    void aNewContractGetsItsEventAfterTheInsert() {
        open(2);
        // New-entry mode as the menu starts it: a fresh record, inserted on the first save.
        Module1::DataLoaded = false;
        Module1::NewEntry = true;
        Module1::CurrentContract = std::make_shared<Contract>();
        d->tfVertrag->setText(QStringLiteral("Fresh"));
        Module1::DataLoaded = true;
        pick(QDate(2028, 1, 20));
        QVERIFY(!Module1::NewEntry);
        QCOMPARE(icsFiles(personal()).size(), 1);
        const qint64 id = Module1::VertragID;
        QVERIFY(id > 3);
        // The event is found through the new row's terminUID, which shows that the link was
        // written after the insert.
        QCOMPARE(storedEvent(id)->start.date(), QDate(2028, 1, 20));
    }

    void theButtonsMenu_data() {
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<QStringList>("expected");
        const QString show = QStringLiteral("Show event in calendar=ShowTermin");
        const QString add = QStringLiteral("Add event=AddTermin");
        const QString openCal = QStringLiteral("Open calendar=OpenCalendar");
        QTest::newRow("event") << true << true << true << QStringList{show, openCal};
        QTest::newRow("date, no event") << true << false << true << QStringList{add, openCal};
        // "Add event" is offered only for a date without an event. Without a date there is nothing
        // to add, so the entry for showing stays.
        QTest::newRow("neither") << true << false << false << QStringList{show, openCal};
        QTest::newRow("access off") << false << true << true << QStringList{};
    }
    void theButtonsMenu() {
        QFETCH(bool, access);
        QFETCH(bool, withEvent);
        QFETCH(bool, withDate);
        // Decides whether the picked date gets an event, so one switch yields the rows with and
        // without it.
        Module1::CreateTerminAuto = withEvent;
        open(2);
        if (withDate)
            pick(QDate(2027, 3, 14));
        Module1::AllowCalendarAccess = access;
        // The tooltip gives the reason while the button is disabled and is empty otherwise.
        d->CheckAllowedElements();
        QTEST(menuTexts(d), "expected");
        QCOMPARE(d->cvCalender->isEnabled(), access);
        QCOMPARE(d->lbTermin->isEnabled(), access);
        QCOMPARE(d->cvCalender->toolTip(),
                 access ? QString() : LanguageModule::langAccessCalendarDisabled());
    }

    // With no row selected there is no contract the commands could apply to, although the details
    // still hold the last one loaded.
    void noSelectedRowNoMenu() {
        open(2);
        w->ContMenu1()->LBVertrag()->clearSelection();
        QVERIFY(menuTexts(d).isEmpty());
    }

    void menuActions() {
        Module1::CreateTerminAuto = false;
        open(2);
        pick(QDate(2027, 3, 14));
        QCOMPARE(Module1::CurrentTerminDay, 0);
        // The actions carry only a command and no text, which shows that the handler goes by the
        // data.
        QAction openCalendar;
        openCalendar.setData(QStringLiteral("OpenCalendar"));
        // No calendar program is known here: nothing starts, the day is set all the same.
        QVERIFY(d->cvCalender_ContextualMenuAction(&openCalendar));
        QCOMPARE(Module1::CurrentTerminDay, 14);

        QAction add;
        add.setData(QStringLiteral("AddTermin"));
        d->cvCalender_ContextualMenuAction(&add);
        QCOMPARE(icsFiles(personal()).size(), 1);
        QAction show;
        show.setData(QStringLiteral("ShowTermin"));
        d->cvCalender_ContextualMenuAction(&show);
        // Showing opens the event's own .ics file, caught here by the opener from init().
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first(),
                 QUrl::fromLocalFile(personal() + '/' + icsFiles(personal()).first()));
    }

    // Contract 1 has no notice date. The command still counts as handled, but nothing is opened
    // and no day is set.
    void showingWithoutEventOrDateDoesNothing() {
        open(1);
        QAction show;
        show.setData(QStringLiteral("ShowTermin"));
        QVERIFY(d->cvCalender_ContextualMenuAction(&show));
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(Module1::CurrentTerminDay, 0);
    }

    void theButtonDrawsTheDay() {
        open(2);
        // Draws the button into an image and counts the pixels of exactly this grey. Blended edge
        // pixels have other values and are left out.
        const auto darkPixels = [this] {
            const QImage image = d->cvCalender->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) == QColor(0x4C, 0x4C, 0x4C);
            return count;
        };
        // With 0 no number is drawn, so this count is the baseline for whatever grey the button
        // has anyway. Any drawn day must raise it.
        Module1::CurrentTerminDay = 0;
        const int without = darkPixels();
        Module1::CurrentTerminDay = 1;
        QVERIFY(darkPixels() > without);
    }

    // The location has to be exactly the contract's id, here 2. Extra text before or after it, or
    // a longer number such as 20, must not match, and only the chosen calendar is searched.
    void findsTheEventOfADayByTheContractsId_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<bool>("found");
        QTest::newRow("the id") << "2"
                                << "personal" << true;
        QTest::newRow("marker text") << "Pactilo ID=2"
                                     << "personal" << false;
        QTest::newRow("text after the id") << "2 x"
                                           << "personal" << false;
        QTest::newRow("longer number") << "20"
                                       << "personal" << false;
        QTest::newRow("other calendar") << "2"
                                        << "work" << false;
    }
    void findsTheEventOfADayByTheContractsId() {
        QFETCH(QString, location);
        QFETCH(QString, calendar);
        // Keeps the contract from getting an event of its own, so the foreign one is the only
        // candidate.
        Module1::CreateTerminAuto = false;
        open(2);
        pick(QDate(2027, 3, 14));
        testsupport::writeFile(
            m_calendars + '/' + calendar + "/other.ics",
            foreignEvent(QStringLiteral("other-1"), QDate(2027, 3, 14), location));
        // The time differs from the event's 09:00 on purpose, since only the day counts for the
        // search.
        const QDateTime day(QDate(2027, 3, 14), QTime(18, 0));
        QFETCH(bool, found);
        QCOMPARE(d->CheckTerminExistsOnDate(day), found);
        QVERIFY(d->Cal);
        // The search takes over the identifier of the event it finds, and leaves it empty when
        // there is none.
        QCOMPARE(Module1::TerminUID, found ? QStringLiteral("other-1") : QString());
        QCOMPARE(Module1::CurrentTerminDay, found ? 14 : 0);
    }

    void movesAndRemovesTheEventOfADay() {
        Module1::CreateTerminAuto = false;
        open(2);
        pick(QDate(2027, 3, 14));
        testsupport::writeFile(personal() + "/other.ics",
                               foreignEvent(QStringLiteral("other-1"), QDate(2027, 3, 14), "2"));
        const QDateTime day(QDate(2027, 3, 14), QTime(0, 0));
        // Has to come first: it finds the event and remembers its identifier, and the two calls
        // below work on that event.
        QVERIFY(d->CheckTerminExistsOnDate(day));
        d->cbVerlaengerung->setChecked(true);
        // Midnight is passed, yet the event is expected at 09:00, so only the date is taken from
        // the argument.
        d->UpdateTerminOnDate(QDateTime(QDate(2027, 6, 1), QTime(0, 0)));
        CalendarStore store;
        auto moved = store.eventWithUid(QStringLiteral("other-1"));
        // The event keeps its time of day (09:00 in winter time) and lasts an hour.
        QCOMPARE(moved->start, QDateTime(QDate(2027, 6, 1), QTime(9, 0)));
        QCOMPARE(moved->end, QDateTime(QDate(2027, 6, 1), QTime(10, 0)));
        QCOMPARE(moved->title, d->tfVertrag->text());
        QCOMPARE(moved->recurrence, CalendarEvent::Recurrence::Yearly);
        QCOMPARE(moved->location, QStringLiteral("2"));

        // The date is that of next year's occurrence, but the whole series goes with its file. The
        // status line names the date passed in.
        d->DeleteTerminOnDate(QDateTime(QDate(2028, 6, 1), QTime(9, 0)));
        QVERIFY(!QFile::exists(personal() + "/other.ics"));
        QCOMPARE(status(),
                 QStringLiteral("Event was deleted ") + Texts::shortDate(QDate(2028, 6, 1)));
        QCOMPARE(Module1::CurrentTerminDay, 0);
    }

    void aCheckWithoutNoticeDateClearsTheDay() {
        open(1);
        // A leftover value that the check must clear even though contract 1 has no notice date to
        // search for.
        Module1::CurrentTerminDay = 9;
        // The check has to set this again even when it finds nothing, as the last line verifies.
        d->Cal.reset();
        QVERIFY(!d->CheckTerminExistsOnDate(QDateTime(QDate(2027, 3, 14), QTime())));
        QCOMPARE(Module1::CurrentTerminDay, 0);
        QVERIFY(d->Cal);
    }
};

// The class is declared in a .cpp file, so the generated moc code is included below it to define
// what Q_OBJECT declares.
PACTILO_TEST_CLASS(ContDetailsCalendarTest)
#include "ContDetailsCalendarTest.moc"
