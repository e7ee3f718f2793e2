// The notice-date event of the details pane: create, find, move, retitle and remove it, the
// notice-date picker and the calendar button.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <memory>
#include <utility>

#include "contracts/ContDetails.h"
#include "contracts/MyCalCalendarStoreMBS.h"
#include "core/Contract.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "core/WebLinks.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/Window2.h"
#include "platform/calendar/CalendarApp.h"
#include "platform/calendar/CalendarStore.h"
#include "texts/CalendarErrorTexts.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using platform::CalendarError;
using platform::CalendarEvent;
using platform::CalendarStore;

namespace {

QString abbreviatedDate(const QDateTime &date) {
    return Texts::shortDate(date.date());
}

QString eventNotes(const QString &name) {
    // Creating and updating both build the notes here, so an updated event has the same layout as
    // a new one: a fixed heading, a carriage return, then the contract's name.
    return LanguageModule::langVertragKuendigung() + QLatin1Char('\r') + name;
}

// The reminders reach the calendars only through here. While the user has not allowed calendar
// access there are none: no event is read, written, moved or removed, and nothing is said.
template <class Store = CalendarStore>
std::unique_ptr<Store> openCalendars() {
    // A null pointer is how denied access reaches the callers, so each must test it before use.
    // The template parameter lets the older lookups ask for their own store class under the same
    // permission check.
    return Module1::AllowCalendarAccess ? std::make_unique<Store>() : nullptr;
}

// A contract that renews itself needs next year's reminder too.
CalendarEvent::Recurrence recurrenceOf(const Contract *contract) {
    // Only the value 1 counts as renewing. A null contract gives an event that does not repeat,
    // which lets UpdateTerminOnDate pass its pointer on untested.
    return contract && contract->auto_verlaengerung == 1 ? CalendarEvent::Recurrence::Yearly
                                                         : CalendarEvent::Recurrence::None;
}

// Every reminder starts at the time the preferences set, however its date reached the record: a
// date read from the database, as a copy's or a new contract's is, has no time of day.
QDateTime reminderStart(const QDateTime &noticeDate) {
    // With KTerminHour 9 and KTerminMinute 30, a notice date of 5 March at 00:00 becomes 5 March
    // at 09:30. An invalid date stays invalid, so callers check the notice date first.
    return QDateTime(noticeDate.date(), QTime(Module1::KTerminHour, Module1::KTerminMinute, 0));
}

platform::CalendarAlarm reminderAlarm() {
    platform::CalendarAlarm alarm;
    alarm.action = QStringLiteral("DISPLAY");
    // The trigger counts seconds relative to the start, and negative means before it.
    // KTerminHinweis is in days: 3 gives -259200, an alarm three days ahead at the event's own
    // time of day.
    alarm.relativeTrigger = -86400LL * Module1::KTerminHinweis;
    return alarm;
}

// A day of the framework's local dates, 00:00:00 to 23:59:59.
QDateTime dayStart(const QDateTime &date) {
    return QDateTime(date.date(), QTime(0, 0, 0));
}
QDateTime dayEnd(const QDateTime &date) {
    return QDateTime(date.date(), QTime(23, 59, 59));
}

bool sameText(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

enum class ReminderStep { Create, Update, Remove };

QSet<std::pair<int, QString>> &shownFailures() {
    // The set is built on first use and lives as long as the program. reportFailure fills it and
    // forgetReportedCalendarFailures empties it, after which each cause can bring up its message
    // box again.
    static QSet<std::pair<int, QString>> shown;
    return shown;
}

// A reminder that could not be written says so every time in the status line; the message box
// comes once per cause and calendar folder in a run, so that a broken calendar does not stop
// every edit.
void reportFailure(ReminderStep step, CalendarError cause, const QString &folder) {
    const QString what = step == ReminderStep::Create   ? LanguageModule::langTerminCreateFailed()
                         : step == ReminderStep::Update ? LanguageModule::langTerminUpdateFailed()
                                                        : LanguageModule::langTerminRemoveFailed();
    const QString where = Texts::fillXX(what, QDir::toNativeSeparators(folder));
    const QString why = Texts::calendarError(cause);
    Module1::ShowInfoLine(where + QLatin1Char(' ') + why);
    // The step is not part of the key. If creating a reminder has already shown a box for one
    // cause and folder, a later failed update with the same cause and folder appears in the status
    // line only.
    const std::pair<int, QString> key{int(cause), folder};
    if (shownFailures().contains(key))
        return;
    // The key is stored before the box opens, so the same failure arriving while the box is up
    // does not open a second one.
    shownFailures().insert(key);
    Dialogs::showMessage(where + QLatin1Char('\n') + why);
}

QString folderOfEvent(const CalendarEvent &event) {
    return QFileInfo(event.itemPath).absolutePath();
}

// What this program writes: the chosen calendar, a file named by the identifier it made, and the
// product page as the event's address. Another program's event keeps its place in the calendar.
bool isOwnReminder(const CalendarEvent &event) {
    // All four conditions must hold. For an event with the identifier ABC the file has to be named
    // ABC.ics, so an entry imported into the same calendar under another file name is not taken
    // for ours.
    return event.calendarId == Module1::CalendarID && CalendarStore::isOwnUidForm(event.uid) &&
           QFileInfo(event.itemPath).fileName() == event.uid + QStringLiteral(".ics") &&
           event.url == LanguageModule::langAppInfoURL();
}

}  // namespace

void ContDetails::forgetReportedCalendarFailures() {
    shownFailures().clear();
}

void ContDetails::setTerminDay(int day) {
    // CurrentTerminDay is the state behind the calendar button: cvCalender_Paint draws it, and 0
    // leaves the button blank. update() only schedules the repaint, so the value must be set in
    // the global, not handed to the painter.
    Module1::CurrentTerminDay = day;
    cvCalender->update();
}

// By identifier

bool ContDetails::CheckTerminExists() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    bool found = false;
    if (contract && !contract->terminUID.isEmpty()) {
        // Without calendar access the answer is the same as for a missing event: found stays false
        // and the button loses its number.
        if (const auto store = openCalendars())
            found = store->eventWithUid(contract->terminUID).has_value();
    }
    // An event without a notice date shows no day.
    setTerminDay(found && contract->KterminDate.isValid() ? contract->KterminDate.date().day() : 0);
    return found;
}

void ContDetails::AddTermin() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || !contract->KterminDate.isValid())
        return;
    // A contract without its row gets its event from the insert, once it has an id.
    if (Module1::NewEntry || contract->vID <= 0)
        return;
    // This check is what prevents a second event, because CreateNewTermin does not look for an
    // existing one. It also refreshes the day on the button when the event is already there.
    if (CheckTerminExists())
        return;
    CreateNewTermin();
}

void ContDetails::CreateNewTermin() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || !contract->KterminDate.isValid())
        return;
    const auto store = openCalendars();
    if (!store)
        return;
    CalendarEvent event;
    // The title comes from the text field, so a new event carries the name as currently shown.
    // UpdateTermin takes it from the contract record instead.
    event.title = tfVertrag->text();
    event.url = LanguageModule::langAppInfoURL();
    event.notes = eventNotes(event.title);
    event.calendarId = Module1::CalendarID;
    event.start = reminderStart(contract->KterminDate);
    // KTerminDauer is in minutes: 30 gives an end 1800 seconds after the start.
    event.end = event.start.addSecs(60LL * Module1::KTerminDauer);
    event.alarms << reminderAlarm();
    event.recurrence = recurrenceOf(contract.get());
    CalendarError error = CalendarError::None;
    // The event has no identifier up to this point. Its uid is read only after a successful save,
    // and nothing may be stored in the contract before that.
    if (!store->saveEvent(event, platform::AllEvents, &error)) {
        // An identifier still held names no event: it goes with the failure.
        if (!contract->terminUID.isEmpty()) {
            contract->terminUID.clear();
            contract->Save();
        }
        setTerminDay(0);
        // The folder is asked from the store by calendar, since a new event that was not saved has
        // no file path from which folderOfEvent could work it out.
        reportFailure(ReminderStep::Create, error, store->folderOf(event.calendarId));
        return;
    }
    Module1::ShowInfoLine(
        Texts::fillXX(LanguageModule::langTerminAdded(), abbreviatedDate(contract->KterminDate)));
    Module1::TerminUID = event.uid;
    // The identifier in the contract is the link that CheckTerminExists, UpdateTermin,
    // DeleteTermin and ShowTerminInCalendar follow. It is saved at once, because losing it would
    // leave the event in the calendar with no contract pointing to it.
    contract->terminUID = event.uid;
    contract->Save();
    setTerminDay(contract->KterminDate.date().day());
}

bool ContDetails::DeleteTermin() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    // True tells the caller that it may drop the identifier, false that it must keep it because
    // access is off or the removal failed. This method does not clear terminUID itself;
    // DateControlKDate_ValueChanged does so on true.
    if (!contract || contract->terminUID.isEmpty())
        return true;
    const auto store = openCalendars();
    if (!store)
        return false;
    const std::optional<CalendarEvent> event = store->eventWithUid(contract->terminUID);
    if (!event) {
        // Nothing is left to remove, unless a file the layer cannot read stays behind.
        QString folder;
        const CalendarError cause =
            store->missingEventCause(contract->terminUID, Module1::CalendarID, &folder);
        // Other causes stay silent, since an event the user has already deleted in the calendar is
        // no failure here.
        if (cause == CalendarError::Unreadable) {
            setTerminDay(0);
            reportFailure(ReminderStep::Remove, cause, folder);
        }
        return true;
    }
    // All occurrences: a yearly event must not leave later years behind.
    CalendarError error = CalendarError::None;
    if (!store->removeEvent(*event, platform::AllEvents, &error)) {
        setTerminDay(0);
        reportFailure(ReminderStep::Remove, error, folderOfEvent(*event));
        return false;
    }
    Module1::ShowInfoLine(LanguageModule::langTerminDeleted());
    setTerminDay(0);
    return true;
}

bool ContDetails::hasOwnTermin() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    const auto store = openCalendars();
    if (!store || !contract || contract->terminUID.isEmpty())
        return false;
    const std::optional<CalendarEvent> event = store->eventWithUid(contract->terminUID);
    // This only reads. DeleteVertrag uses the answer both to word its question and to decide
    // whether the event goes with the contract.
    return event && isOwnReminder(*event);
}

void ContDetails::UpdateTermin() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || !contract->KterminDate.isValid())
        return;
    const auto store = openCalendars();
    if (!store)
        return;
    // The record's date takes the event's time of day and stays so.
    const QDateTime start = reminderStart(contract->KterminDate);
    // No identifier means no event to look up, so the choice is between creating one and doing
    // nothing, as the preference for automatic reminders says. CreateNewTermin stores the new
    // identifier.
    if (contract->terminUID.isEmpty()) {
        // A copy, or a contract whose reminder was lost: its date gets one now.
        if (Module1::CreateTerminAuto) {
            contract->KterminDate = start;
            CreateNewTermin();
        }
        return;
    }
    contract->KterminDate = start;
    std::optional<CalendarEvent> event = store->eventWithUid(contract->terminUID);
    if (!event) {
        // The identifier names an event that is gone. CreateNewTermin replaces it on success and
        // clears it on failure, so the stale one does not survive either way.
        if (Module1::CreateTerminAuto) {
            CreateNewTermin();
            return;
        }
        QString folder;
        // The cause is looked up by the identifier, so this has to come before the identifier is
        // cleared below.
        const CalendarError cause =
            store->missingEventCause(contract->terminUID, Module1::CalendarID, &folder);
        contract->terminUID.clear();
        contract->Save();
        setTerminDay(0);
        reportFailure(ReminderStep::Update, cause, folder);
        return;
    }
    event->start = start;
    event->end = start.addSecs(60LL * Module1::KTerminDauer);
    event->title = contract->vbezeichnung;
    event->notes = eventNotes(contract->vbezeichnung);
    // Alarms already on the event are kept, including ones changed in the calendar program. Only
    // an event without an alarm gets the one from the preferences.
    if (event->alarms.isEmpty())
        event->alarms << reminderAlarm();
    // The repetition is worked out afresh on each update, so switching automatic renewal on or off
    // in the contract turns the event into a yearly or a single one.
    event->recurrence = recurrenceOf(contract.get());
    CalendarError error = CalendarError::None;
    if (!store->saveEvent(*event, platform::AllEvents, &error)) {
        // The event stays as it was, and so does the identifier that names it.
        setTerminDay(0);
        reportFailure(ReminderStep::Update, error, folderOfEvent(*event));
        return;
    }
    // The event is read back so that the status line shows the title as the calendar holds it. If
    // it cannot be read, the title just written is used.
    const std::optional<CalendarEvent> stored = store->eventWithUid(event->uid);
    Module1::ShowInfoLine(LanguageModule::langTerminUpdated() + QStringLiteral(": ") +
                          abbreviatedDate(start) + QStringLiteral(" • ") +
                          (stored ? stored->title : event->title));
    setTerminDay(start.date().day());
}

// By day

bool ContDetails::CheckTerminExistsOnDate(const QDateTime &date) {
    Cal = openCalendars<MyCalCalendarStoreMBS>();
    if (!Cal)
        return false;
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || !contract->KterminDate.isValid()) {
        setTerminDay(0);
        return false;
    }
    if (!date.isValid())
        return false;
    // Events are matched by their whole location text against the contract's id: contract 42
    // matches "42" but not "142". The first match in the chosen calendar also puts its identifier
    // in Module1::TerminUID, which UpdateTerminOnDate works from.
    const QString key = QString::number(contract->vID);
    for (const CalendarEvent &event : Cal->events(dayStart(date), dayEnd(date))) {
        if (!sameText(event.location, key) || !sameText(event.calendarId, Module1::CalendarID))
            continue;
        Module1::ShowInfoLine(LanguageModule::langTerminVorhanden() +
                              abbreviatedDate(contract->KterminDate));
        Module1::TerminUID = event.uid;
        setTerminDay(date.date().day());
        return true;
    }
    return false;
}

void ContDetails::DeleteTerminOnDate(const QDateTime &date) {
    if (!CheckTerminExistsOnDate(date))
        return;
    // The contract needs no null test here, because CheckTerminExistsOnDate returns true only when
    // there is a current contract with a valid notice date.
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    const auto store = openCalendars();
    if (!store)
        return;
    const QString key = QString::number(contract->vID);
    for (const CalendarEvent &event : store->events(dayStart(date), dayEnd(date))) {
        if (!sameText(event.location, key))
            continue;
        CalendarError error = CalendarError::None;
        // The first successful removal ends the search. An event that could not be removed is
        // passed over without a message, and the next match of that day is tried.
        if (store->removeEvent(event, platform::AllEvents, &error)) {
            Module1::ShowInfoLine(LanguageModule::langTerminDeleted() + QLatin1Char(' ') +
                                  abbreviatedDate(date));
            setTerminDay(0);
            return;
        }
    }
}

void ContDetails::UpdateTerminOnDate(const QDateTime &date) {
    const auto store = openCalendars();
    if (!store)
        return;
    // The event is found through the global TerminUID, not through the contract's own identifier,
    // so an earlier lookup or creation must have set it for the right contract.
    std::optional<CalendarEvent> event = store->eventWithUid(Module1::TerminUID);
    if (!event || !date.isValid())
        return;
    // The given date keeps the event's time of day; the record's date, when it is that date,
    // takes the same time.
    const QDateTime moved(date.date(), event->start.time());
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    // The comparison includes the time of day. A record date on the same day but at another time
    // is not equal and stays unchanged.
    if (contract && contract->KterminDate == date)
        contract->KterminDate = moved;
    event->start = moved;
    event->end = moved.addSecs(3600);
    event->title = tfVertrag->text();
    event->url = LanguageModule::langAppInfoURL();
    event->notes = eventNotes(event->title);
    event->allDay = false;
    event->recurrence = recurrenceOf(contract.get());
    CalendarError error = CalendarError::None;
    if (!store->saveEvent(*event, platform::AllEvents, &error))
        Dialogs::showMessage(Texts::calendarError(error));
}

void ContDetails::CreateNewTerminOnDate(const QDateTime &date) {
    if (CheckTerminExistsOnDate(date))
        return;
    // The date passed in serves the lookup above and the message below. The event itself starts on
    // the contract's notice date.
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || !contract->KterminDate.isValid() || contract->vID <= 0)
        return;
    const auto store = openCalendars();
    if (!store)
        return;
    CalendarEvent event;
    event.title = tfVertrag->text();
    event.url = LanguageModule::langAppInfoURL();
    event.notes = eventNotes(event.title);
    // The identifier is taken from the store's own list, so the event gets the store's spelling
    // even if the preference differs in upper and lower case. Without a match calendarId keeps its
    // default.
    for (const platform::CalendarInfo &calendar : store->calendars()) {
        if (sameText(calendar.id, Module1::CalendarID)) {
            event.calendarId = calendar.id;
            break;
        }
    }
    event.start = reminderStart(contract->KterminDate);
    event.end = event.start.addSecs(60LL * Module1::KTerminDauer);
    event.alarms << reminderAlarm();
    event.recurrence = recurrenceOf(contract.get());
    CalendarError error = CalendarError::None;
    if (!store->saveEvent(event, platform::AllEvents, &error)) {
        Module1::ShowInfoLine(Texts::calendarError(error));
        return;
    }
    Module1::ShowInfoLine(Texts::fillXX(LanguageModule::langTerminAdded(), abbreviatedDate(date)));
    Module1::TerminUID = event.uid;
    contract->terminUID = event.uid;
    contract->Save();
    setTerminDay(contract->KterminDate.date().day());
}

// Older lookups by the marker text; nothing calls them.

std::optional<CalendarEvent> ContDetails::markedEventOn(const QDateTime &date) {
    Cal = openCalendars<MyCalCalendarStoreMBS>();
    if (!Cal)
        return std::nullopt;
    // The marker ends with the contract number and is compared as a whole, so number 4 does not
    // match number 42. An empty result can mean denied access as well as no match on that day.
    const QString marker = QStringLiteral("Pactilo ID=") + QString::number(Module1::VertragID);
    for (const CalendarEvent &event : Cal->events(dayStart(date), dayEnd(date))) {
        if (sameText(event.location, marker))
            return event;
    }
    return std::nullopt;
}

void ContDetails::CheckTerminExistsInCalendar() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || !contract->KterminDate.isValid()) {
        setTerminDay(0);
        return;
    }
    // Without a marked event both the remembered identifier and the day on the button stay as they
    // were.
    if (const auto event = markedEventOn(contract->KterminDate)) {
        Module1::TerminUID = event->uid;
        setTerminDay(contract->KterminDate.date().day());
    }
}

bool ContDetails::CheckTerminExistsOLD() {
    const QDateTime now = QDateTime::currentDateTime();
    Cal = openCalendars<MyCalCalendarStoreMBS>();
    if (!Cal)
        return false;
    const QString marker = QStringLiteral("Pactilo ID=") + QString::number(Module1::VertragID);
    // The window runs from midnight to roughly 24 hours from now. At 10:15, 33 hours are added to
    // 00:59:59, giving 09:59:59 tomorrow; during hour 0 it ends at 23:59:59 today.
    const QDateTime to(now.date(), QTime(0, 59, 59));
    for (const CalendarEvent &event :
         Cal->events(dayStart(now), to.addSecs(3600LL * (now.time().hour() + 23)))) {
        if (sameText(event.location, marker)) {
            Module1::TerminUID = event.uid;
            setTerminDay(now.date().day());
            return true;
        }
    }
    setTerminDay(0);
    return false;
}

void ContDetails::UpdateTerminTitleOLD() {
    // Sets titles on copies and saves nothing, as it always did.
    Cal = openCalendars<MyCalCalendarStoreMBS>();
}

void ContDetails::CalculateKTermin() {
    // The term-unit popup has no row 7, so this never changes the notice date.
}

void ContDetails::CreateNewTermin1() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || !contract->KterminDate.isValid() || CheckTerminExists())
        return;
    const auto store = openCalendars();
    if (!store)
        return;
    CalendarEvent event;
    event.title = tfVertrag->text();
    event.url = LanguageModule::langAppInfoURL();
    event.notes = eventNotes(event.title);
    for (const platform::CalendarInfo &calendar : store->calendars()) {
        if (sameText(calendar.id, Module1::CalendarID)) {
            event.calendarId = calendar.id;
            break;
        }
    }
    event.start = reminderStart(contract->KterminDate);
    event.end = event.start.addSecs(60LL * Module1::KTerminDauer);
    event.alarms << reminderAlarm();
    CalendarError error = CalendarError::None;
    if (!store->saveEvent(event, platform::AllEvents, &error))
        return;
    Module1::ShowInfoLine(
        Texts::fillXX(LanguageModule::langTerminAdded(), abbreviatedDate(contract->KterminDate)));
    // Only the global receives the identifier here; unlike in CreateNewTermin, the contract is
    // neither changed nor saved, and the event does not repeat.
    Module1::TerminUID = event.uid;
}

void ContDetails::DeleteTermin1() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || !contract->KterminDate.isValid() || !CheckTerminExists())
        return;
    const auto store = openCalendars();
    if (!store)
        return;
    const QString key = QString::number(contract->vID);
    for (const CalendarEvent &event :
         store->events(dayStart(contract->KterminDate), dayEnd(contract->KterminDate))) {
        if (!sameText(event.location, key))
            continue;
        CalendarError error = CalendarError::None;
        // ThisEvent removes a single occurrence, where DeleteTermin uses AllEvents. The loop stops
        // after the first matching event, whether or not it was removed.
        if (store->removeEvent(event, platform::ThisEvent, &error)) {
            Module1::ShowInfoLine(LanguageModule::langTerminDeleted() +
                                  abbreviatedDate(contract->KterminDate));
            setTerminDay(0);
        }
        break;
    }
    // The day is set once more from the contract's identifier, so the number comes back if that
    // identifier still names an event.
    CheckTerminExists();
}

// Showing the event

void ContDetails::showEventFile(const CalendarEvent &event) {
    if (!event.itemPath.isEmpty())
        Module1::OpenOwnFile(event.itemPath);
}

void ContDetails::ShowTerminInCalendar() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract || contract->terminUID.isEmpty())
        return;
    if (const auto store = openCalendars()) {
        if (const auto event = store->eventWithUid(contract->terminUID))
            showEventFile(*event);
    }
}

void ContDetails::ShowTerminOnDate(const QDateTime &date) {
    if (!date.isValid())
        return;
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    const auto store = openCalendars();
    // The date only has to be valid. The event to open is found by the contract's identifier,
    // whatever day it lies on.
    if (store && contract && !contract->terminUID.isEmpty()) {
        if (const auto event = store->eventWithUid(contract->terminUID))
            showEventFile(*event);
    }
}

void ContDetails::ShowTermin() {
    ShowTerminOnDate1(Module1::KTermin);
}

void ContDetails::ShowTerminOnDate1(const QDateTime &date) {
    if (!date.isValid())
        return;
    if (const auto event = markedEventOn(date)) {
        setTerminDay(date.date().day());
        showEventFile(*event);
    }
}

// The picker and the button

void ContDetails::DateControlKDate_ValueChanged() {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    // The picker also changes when a contract is loaded or the fields are cleared. DataLoaded is
    // false at such times, and without this test those changes would be saved and would move or
    // remove the event.
    if (!Module1::DataLoaded || !contract)
        return;
    if (!DateControlKDate->isChecked()) {
        contract->setKterminDate(QDateTime());
        setTerminDay(0);
        if (m_window)
            m_window->setContentsChanged(true);
        // An event that could not be removed keeps its identifier.
        if (DeleteTermin())
            contract->terminUID.clear();
        // Saving comes after the removal, so the empty date and the cleared identifier reach the
        // database together.
        SaveVertrag();
        return;
    }
    // This has to be read before setKterminDate overwrites the old date. It separates a moved
    // date, which updates the event, from a first one, which may create it.
    const bool hadDate = contract->KterminDate.isValid();
    contract->setKterminDate(reminderStart(DateControlKDate->dateValue()));
    if (m_window)
        m_window->setContentsChanged(true);
    // The event follows only a stored contract.
    if (!SaveVertrag())
        return;
    // An event kept from before follows the date, whether the contract had one or not.
    if (hadDate || !contract->terminUID.isEmpty()) {
        UpdateTermin();
    } else if (Module1::CreateTerminAuto) {
        AddTermin();
        // AddTermin can return without touching the button, so this check sets the day to match
        // what is really in the calendar.
        CheckTerminExists();
    }
}

bool ContDetails::cvCalender_ConstructContextualMenu(QMenu *menu, int, int) {
    if (!Module1::AllowCalendarAccess || !m_window || m_window->selectedRowCount() <= 0)
        return true;
    // Adding is offered only when there is a date but no event. In the other cases the entry is
    // the one for showing; with no event behind it, ShowTerminInCalendar opens nothing.
    const bool exists = CheckTerminExists();
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    const bool hasDate = contract && contract->KterminDate.isValid();
    const QIcon icon(calendar16());
    const auto add = [&](const QString &text, const QString &tag) {
        QAction *item = menu->addAction(icon, text);
        // cvCalender_ContextualMenuAction recognises an entry by this tag, not by its translated
        // text, so the tags must match there.
        item->setData(tag);
    };
    if (!exists && hasDate)
        add(LanguageModule::langTerminAdd(), QStringLiteral("AddTermin"));
    else
        add(LanguageModule::langShowTermin(), QStringLiteral("ShowTermin"));
    add(LanguageModule::langOpenCalendar(), QStringLiteral("OpenCalendar"));
    return true;
}

bool ContDetails::cvCalender_ContextualMenuAction(QAction *item) {
    const QString tag = item ? item->data().toString() : QString();
    if (tag == QLatin1String("AddTermin"))
        AddTermin();
    else if (tag == QLatin1String("ShowTermin"))
        ShowTerminInCalendar();
    else if (tag == QLatin1String("OpenCalendar"))
        platform::openCalendarApplication();
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (contract && contract->KterminDate.isValid())
        Module1::CurrentTerminDay = contract->KterminDate.date().day();
    cvCalender->update();
    return true;
}

void ContDetails::cvCalender_Paint(QPainter &g) {
    if (Module1::CurrentTerminDay <= 0)
        return;
    QFont font = g.font();
    font.setBold(true);
    font.setPixelSize(16);
    g.setFont(font);
    g.setPen(QColor(0x4C, 0x4C, 0x4C));
    const QString text = QString::number(Module1::CurrentTerminDay);
    // The number is centred by its measured width: on a button 32 wide, a text 18 wide starts at
    // 7. The 27 in the next line is the text's baseline, not its top edge.
    const qreal x = (cvCalender->width() - QFontMetricsF(font).horizontalAdvance(text)) / 2.0;
    g.drawText(QPointF(x, 27), text);
}

// Hidden buttons nobody can reach, and a timer nothing starts.

void ContDetails::PushButton1_Action() {
    Dialogs::showMessage(CheckTerminExists() ? QStringLiteral("true") : QStringLiteral("false"));
}

void ContDetails::PushButton2_Action() {}

void ContDetails::Timer1_Action() {
    Timer1->stop();
}
