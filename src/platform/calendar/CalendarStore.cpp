/*
 * Reads and writes calendars kept as folders of .ics files, one folder for a calendar and one uid
 * for a file, with libical loaded on first use. Reads go through an index of parsed files for the
 * whole process, which parses a file again when its time or size differs; the parsed components
 * are then expanded into plain event values. A save or removal reads the file afresh, edits that
 * private tree, writes it whole and brings the index up to date. ChangeWatcher uses the same index
 * to compare snapshots and signal the differences. The index has no lock, so all of this belongs
 * on one thread.
 */
#include "platform/calendar/CalendarStore.h"

#include <libical/ical.h>

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/OnUseLibrary.h"
#include "platform/PrefsStore.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

namespace platform {

namespace {

// libical is opened by the first calendar that is read or written: a start whose calendar
// access is off never needs it.
// clang-format off
#define PACTILO_ICAL_FUNCTIONS(X) \
    X(icalcomponent_add_component) \
    X(icalcomponent_add_property) \
    X(icalcomponent_as_ical_string_r) \
    X(icalcomponent_foreach_recurrence) \
    X(icalcomponent_free) \
    X(icalcomponent_get_description) \
    X(icalcomponent_get_dtend) \
    X(icalcomponent_get_dtstart) \
    X(icalcomponent_get_first_component) \
    X(icalcomponent_get_first_property) \
    X(icalcomponent_get_location) \
    X(icalcomponent_get_next_component) \
    X(icalcomponent_get_next_property) \
    X(icalcomponent_get_summary) \
    X(icalcomponent_get_uid) \
    X(icalcomponent_isa) \
    X(icalcomponent_new_clone) \
    X(icalcomponent_new_valarm) \
    X(icalcomponent_new_vcalendar) \
    X(icalcomponent_new_vevent) \
    X(icalcomponent_remove_property) \
    X(icaldurationtype_as_int) \
    X(icaldurationtype_from_int) \
    X(icaldurationtype_null_duration) \
    X(icalparameter_get_tzid) \
    X(icalparameter_new_tzid) \
    X(icalparser_parse_string) \
    X(icalproperty_add_parameter) \
    X(icalproperty_free) \
    X(icalproperty_get_description) \
    X(icalproperty_get_first_parameter) \
    X(icalproperty_get_recurrenceid) \
    X(icalproperty_get_rrule) \
    X(icalproperty_get_sequence) \
    X(icalproperty_get_trigger) \
    X(icalproperty_get_tzid) \
    X(icalproperty_get_url) \
    X(icalproperty_get_value_as_string) \
    X(icalproperty_new_action) \
    X(icalproperty_new_created) \
    X(icalproperty_new_description) \
    X(icalproperty_new_dtend) \
    X(icalproperty_new_dtstamp) \
    X(icalproperty_new_dtstart) \
    X(icalproperty_new_exdate) \
    X(icalproperty_new_lastmodified) \
    X(icalproperty_new_location) \
    X(icalproperty_new_prodid) \
    X(icalproperty_new_rrule) \
    X(icalproperty_new_sequence) \
    X(icalproperty_new_summary) \
    X(icalproperty_new_trigger) \
    X(icalproperty_new_uid) \
    X(icalproperty_new_url) \
    X(icalproperty_new_version) \
    X(icalproperty_set_tzid) \
    X(icalproperty_set_value_from_string) \
    X(icalrecurrencetype_clear) \
    X(icaltime_as_timet_with_zone) \
    X(icaltime_current_time_with_zone) \
    X(icaltime_from_timet_with_zone) \
    X(icaltime_is_null_time) \
    X(icaltime_is_utc) \
    X(icaltime_is_valid_time) \
    X(icaltime_null_date) \
    X(icaltime_null_time) \
    X(icaltimezone_get_builtin_timezone) \
    X(icaltimezone_get_component) \
    X(icaltimezone_get_utc_timezone)
// clang-format on

PACTILO_ON_USE_LIBRARY(Ical, PACTILO_ICAL_FUNCTIONS, PACTILO_ICAL_SONAME);

// Kept to the very end: the index of parsed files is destroyed with the program's statics.
const Ical &ical() {
    // The load is tried once. After a failure the stored error makes each later call throw too, so
    // code that reaches libical through here has to expect a std::runtime_error.
    static const Ical *const functions = new Ical;
    if (!functions->error.isEmpty())
        throw std::runtime_error("The calendar library is missing: " +
                                 functions->error.toStdString());
    return *functions;
}

// Checked against the listed size first and passed to the read as a limit as well.
constexpr qint64 kMaxItemSize = 10 * 1024 * 1024;
// A limit for one item in one query, counted before duplicates and instances outside the range are
// taken out.
constexpr int kMaxInstances = 10000;
const char *const kProdId = "-//Pactilo//Pactilo Calendar//EN";

// A component that is not null shows that the library was opened, so asking for ical() here does
// not throw while a smart pointer is being destroyed.
struct ComponentDeleter {
    void operator()(icalcomponent *c) const {
        if (c)
            ical().icalcomponent_free(c);
    }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// One parsed .ics file: a VCALENDAR whose events share one uid.
struct ParsedItem {
    // Owns the whole tree. The raw pointers below lead into it and must not be used or freed apart
    // from it.
    ComponentPtr calendar;
    QString uid;
    icalcomponent *master = nullptr;   // the event without RECURRENCE-ID
    QList<icalcomponent *> overrides;  // events with RECURRENCE-ID
};

// The time is in milliseconds since the epoch. A skipped file keeps its entry with a null item, so
// that it is not read again at each look but only when its time or size changes.
struct FileEntry {
    qint64 modified = 0;
    qint64 size = -1;
    std::shared_ptr<ParsedItem> item;  // null: skipped (too large, unparsable, no event)
};

// The uid table is derived from the file table. Code that inserts into or erases from the files
// has to set uidsStale, and the table may be relied on only after rebuildUids has run.
struct CalendarIndex {
    QHash<QString, FileEntry> files;  // by file name
    QHash<QString, QString> byUid;    // uid -> file name
    bool uidsStale = true;
};

// One index per process, by calendar folder path.
QHash<QString, CalendarIndex> &theIndex() {
    // A reference to one folder's index should not be held while another folder's is inserted,
    // since QHash may move its entries when it grows. The callers work on one folder at a time.
    static QHash<QString, CalendarIndex> index;
    return index;
}

// An absent property gives a null string, so one isEmpty() test covers both a missing and an empty
// value.
QString fromIcal(const char *text) {
    return text ? QString::fromUtf8(text) : QString();
}

// The pair has to go first: "a\r\nb" becomes "a\nb", while replacing the single "\r" first would
// turn it into two line breaks.
QString normalizedNewlines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString tzidOf(icalproperty *prop) {
    if (!prop)
        return {};
    icalparameter *param = ical().icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    return param ? fromIcal(ical().icalparameter_get_tzid(param)) : QString();
}

// Such a value names no instant by itself. appendOccurrences asks this once for the master's start
// and lets spanTime read all its instances accordingly.
bool isWallClock(const icaltimetype &tt) {
    return tt.is_date || (!tt.zone && !ical().icaltime_is_utc(tt));
}

// A time of the file as a local date and time; floating and date values are wall-clock times.
QDateTime toQt(const icaltimetype &tt, const QString &tzid) {
    // The order of the cases matters. A date becomes local midnight without any conversion; a UTC
    // time is shifted, so 10:00Z reads as 12:00 on a system two hours ahead; then comes the zone
    // libical has attached. An invalid result tells the callers that there is no usable time.
    if (ical().icaltime_is_null_time(tt) || !ical().icaltime_is_valid_time(tt))
        return {};
    const QDate date(tt.year, tt.month, tt.day);
    if (tt.is_date)
        return QDateTime(date, QTime(0, 0));
    const QTime time(tt.hour, tt.minute, tt.second);
    if (ical().icaltime_is_utc(tt))
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    if (tt.zone)
        return QDateTime::fromSecsSinceEpoch(ical().icaltime_as_timet_with_zone(tt, tt.zone));
    // The TZID is tried with Qt's own zone data when libical attached no zone. A name that Qt does
    // not know either leaves the time as written, on the local clock.
    if (!tzid.isEmpty()) {
        const QTimeZone zone(tzid.toUtf8());
        if (zone.isValid())
            return QDateTime(date, time, zone).toLocalTime();
    }
    return QDateTime(date, time);
}

// libical reports floating and date instances as if they were UTC.
QDateTime spanTime(time_t seconds, bool wallClock) {
    // An event floating at 09:00 arrives here as the seconds of 09:00 UTC. On a system two hours
    // ahead a plain conversion would show 11:00; taking the UTC date and time fields over as local
    // ones keeps 09:00.
    if (!wallClock)
        return QDateTime::fromSecsSinceEpoch(seconds);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime(utc.date(), utc.time());
}

// True only for a rule that can be written back as a bare FREQ=YEARLY without loss.
// FREQ=YEARLY;BYMONTH=7 or a rule with COUNT is not plain; recurrenceOf then reports Other, and a
// save leaves the rule alone.
bool isPlainYearly(const icalrecurrencetype &r) {
    if (r.freq != ICAL_YEARLY_RECURRENCE || r.count != 0 ||
        !ical().icaltime_is_null_time(r.until) || r.interval > 1)
        return false;
    const short *lists[] = {r.by_second,   r.by_minute,  r.by_hour,  r.by_day,    r.by_month_day,
                            r.by_year_day, r.by_week_no, r.by_month, r.by_set_pos};
    // An unused BY list starts with the end marker, so its first element tells whether it holds
    // anything.
    for (const short *list : lists) {
        if (list[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return false;
    }
    return true;
}

// Other means "more than the program can express", and applyFields keeps the rules of such an
// event. An EXDATE is not looked at, so a yearly event with one skipped occurrence still counts as
// Yearly.
CalendarEvent::Recurrence recurrenceOf(icalcomponent *ev) {
    int rules = 0;
    bool yearly = false;
    for (icalproperty *p = ical().icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY); p;
         p = ical().icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY)) {
        ++rules;
        // This keeps the answer for the last rule only, which is enough because Yearly is returned
        // for exactly one rule.
        yearly = isPlainYearly(ical().icalproperty_get_rrule(p));
    }
    const bool others = ical().icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY) ||
                        ical().icalcomponent_get_first_property(ev, ICAL_EXRULE_PROPERTY);
    if (rules == 0 && !others)
        return CalendarEvent::Recurrence::None;
    if (rules == 1 && yearly && !others)
        return CalendarEvent::Recurrence::Yearly;
    return CalendarEvent::Recurrence::Other;
}

// EXRULE is left out, as it only takes occurrences away. The answer decides whether
// appendOccurrences expands the event and whether removeEvent can take out a single occurrence.
bool isRecurring(icalcomponent *ev) {
    return ical().icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY) ||
           ical().icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY);
}

QDateTime startOf(icalcomponent *ev) {
    return toQt(ical().icalcomponent_get_dtstart(ev),
                tzidOf(ical().icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY)));
}

// Without a usable end the kind of start decides: an all-day event on 1 July ends on 2 July at
// 00:00, the end being exclusive, and a timed event ends when it starts.
QDateTime endOf(icalcomponent *ev, const QDateTime &start) {
    const icaltimetype dtstart = ical().icalcomponent_get_dtstart(ev);
    icalproperty *dtendProp = ical().icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY);
    QDateTime end;
    if (dtendProp || ical().icalcomponent_get_first_property(ev, ICAL_DURATION_PROPERTY)) {
        // With a DURATION libical works the end out from the start, so the zone name has to come
        // from DTSTART in that case.
        const QString tzid =
            tzidOf(dtendProp ? dtendProp
                             : ical().icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY));
        end = toQt(ical().icalcomponent_get_dtend(ev), tzid);
    }
    if (!end.isValid())
        end = dtstart.is_date ? start.addDays(1) : start;
    return end;
}

QList<CalendarAlarm> alarmsOf(icalcomponent *ev) {
    QList<CalendarAlarm> out;
    for (icalcomponent *a = ical().icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT); a;
         a = ical().icalcomponent_get_next_component(ev, ICAL_VALARM_COMPONENT)) {
        CalendarAlarm alarm;
        // Marks the alarm as present in the file. applyFields adds only alarms without this mark;
        // without it each save would write the alarm once more.
        alarm.stored = true;
        if (icalproperty *p = ical().icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY))
            alarm.action = fromIcal(ical().icalproperty_get_value_as_string(p));
        if (icalproperty *p = ical().icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY)) {
            const icaltriggertype trigger = ical().icalproperty_get_trigger(p);
            // A trigger holds either a point in time or a duration, and a null time means the
            // duration counts. It is kept in seconds, so -PT15M becomes -900.
            if (!ical().icaltime_is_null_time(trigger.time))
                alarm.absoluteTrigger = toQt(trigger.time, tzidOf(p));
            else
                alarm.relativeTrigger = ical().icaldurationtype_as_int(trigger.duration);
        }
        if (icalproperty *p = ical().icalcomponent_get_first_property(a, ICAL_DESCRIPTION_PROPERTY))
            alarm.description = fromIcal(ical().icalproperty_get_description(p));
        out.append(alarm);
    }
    return out;
}

// Texts and times are copied out of the component, so the event stays usable after the index has
// dropped or replaced the parsed file. The component itself is only borrowed.
CalendarEvent eventFrom(icalcomponent *ev, const QString &calendarId, const QString &path) {
    CalendarEvent e;
    e.uid = fromIcal(ical().icalcomponent_get_uid(ev));
    e.calendarId = calendarId;
    e.title = fromIcal(ical().icalcomponent_get_summary(ev));
    e.notes = normalizedNewlines(fromIcal(ical().icalcomponent_get_description(ev)));
    e.location = fromIcal(ical().icalcomponent_get_location(ev));
    if (icalproperty *p = ical().icalcomponent_get_first_property(ev, ICAL_URL_PROPERTY))
        e.url = fromIcal(ical().icalproperty_get_url(p));
    e.start = startOf(ev);
    e.end = endOf(ev, e.start);
    e.allDay = ical().icalcomponent_get_dtstart(ev).is_date;
    e.recurrence = recurrenceOf(ev);
    e.alarms = alarmsOf(ev);
    e.itemPath = path;
    // Stands for a single event. For overrides and expanded instances appendOccurrences puts the
    // slot in the series here.
    e.occurrence = e.start;
    return e;
}

// The calendar text as an item, or null when it is none the layer reads or writes.
std::shared_ptr<ParsedItem> parseItem(const QByteArray &data) {
    if (data.isEmpty())
        return nullptr;
    // From here on the smart pointer frees the tree on each early return. The root must be a
    // VCALENDAR itself; a text that libical wraps in another kind of component is refused.
    ComponentPtr root(ical().icalparser_parse_string(data.constData()));
    if (!root || ical().icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    auto item = std::make_shared<ParsedItem>();
    icalcomponent *first = nullptr;
    for (icalcomponent *ev =
             ical().icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
         ev; ev = ical().icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        const QString uid = fromIcal(ical().icalcomponent_get_uid(ev));
        // One event without a uid, or with a uid other than the first one's, rejects the whole
        // file: the index maps a uid to one file, and a removal deletes that file.
        if (uid.isEmpty())
            return nullptr;
        if (!first) {
            first = ev;
            item->uid = uid;
        } else if (uid != item->uid) {
            return nullptr;
        }
        // The first event without RECURRENCE-ID becomes the master. A further one is put in
        // neither place, but it stays in the tree and is written back with it.
        if (ical().icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY))
            item->overrides.append(ev);
        else if (!item->master)
            item->master = ev;
    }
    if (!first)
        return nullptr;  // tasks only, or nothing
    // A file may hold nothing but overrides, for example an invitation to a single occurrence. Its
    // first event then serves as master and leaves the override list, or it would be reported
    // twice.
    if (!item->master)
        item->master = first;
    item->overrides.removeAll(item->master);
    // Sorting, range checks and the default end all build on the master's start, so an item
    // without a valid one is not taken.
    if (!startOf(item->master).isValid())
        return nullptr;
    // Only the ownership moves; the tree stays where it is, and the master and override pointers
    // remain valid.
    item->calendar = std::move(root);
    return item;
}

// The size from the caller's listing spares opening a file that is too large. The limit is given
// to the read again because the file may have grown since. Null stands for any reason not to use
// the file.
std::shared_ptr<ParsedItem> readItem(const QString &path, qint64 size) {
    if (size > kMaxItemSize)
        return nullptr;
    const platform::FileBytes read = platform::readRegularFile(path, kMaxItemSize);
    return read.ok() ? parseItem(read.bytes) : nullptr;
}

// Empty when the path does not exist; isInside then answers false for everything.
QString canonicalRoot(const QString &root) {
    return QFileInfo(root).canonicalFilePath();
}

// Both paths must be canonical. The added slash keeps "/data/calendar/x" from passing as part of
// "/data/cal", and the root does not count as lying inside itself.
bool isInside(const QString &canonical, const QString &rootCanonical) {
    return !rootCanonical.isEmpty() && canonical.startsWith(rootCanonical + QLatin1Char('/'));
}

// A name that makes exactly one step below the root. The test for a leading dot covers "." and
// ".." as well as hidden folders.
bool isPlainComponent(const QString &name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QChar(0));
}

// The calendar folders of the root, by name; those whose real path leaves the root are left out.
QList<QFileInfo> calendarFolders(const QString &root) {
    QList<QFileInfo> out;
    const QString rootCanonical = canonicalRoot(root);
    if (rootCanonical.isEmpty())
        return out;
    const QFileInfoList dirs =
        QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &dir : dirs) {
        if (!isPlainComponent(dir.fileName()))
            continue;
        // A link may point to another place below the root; only links need the check, since a
        // real folder listed here lies directly in it.
        if (dir.isSymLink() && !isInside(dir.canonicalFilePath(), rootCanonical))
            continue;
        out.append(dir);
    }
    return out;
}

// At most 4096 bytes are read, and only the first line of them counts, without surrounding white
// space.
QString firstLineOf(const QString &path) {
    const QString text = QString::fromUtf8(platform::readRegularFileHead(path, 4096).bytes);
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

CalendarInfo infoFor(const QFileInfo &dir) {
    CalendarInfo info;
    info.id = dir.fileName();
    info.path = dir.absoluteFilePath();
    info.title = firstLineOf(info.path + QStringLiteral("/displayname"));
    // A missing or blank title falls back to the folder's name, so a calendar always has something
    // to show.
    if (info.title.isEmpty())
        info.title = info.id;
    // The pattern is open at its end, so a colour with an alpha part is accepted and cut to seven
    // characters: "#FF8800CC" gives "#FF8800". Any other text gives gray.
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}"));
    const QString colourText = firstLineOf(info.path + QStringLiteral("/color"));
    info.color =
        colour.match(colourText).hasMatch() ? QColor(colourText.left(7)) : QColor(Qt::gray);
    info.writable = dir.isWritable();
    return info;
}

// isFile() follows links, so a link to a file passes the first test and then has to lead to a
// place below the root.
bool acceptableItemFile(const QFileInfo &file, const QString &rootCanonical) {
    if (!file.isFile() || file.fileName().startsWith(QLatin1Char('.')))
        return false;
    if (file.isSymLink() && !isInside(file.canonicalFilePath(), rootCanonical))
        return false;
    return true;
}

// Does nothing while the table is current. Where two files carry the same uid, the first one met
// keeps it; skipped files have no uid to enter.
void rebuildUids(CalendarIndex &index) {
    if (!index.uidsStale)
        return;
    index.byUid.clear();
    for (auto it = index.files.cbegin(); it != index.files.cend(); ++it) {
        if (it->item && !index.byUid.contains(it->item->uid))
            index.byUid.insert(it->item->uid, it.key());
    }
    index.uidsStale = false;
}

// Lists one calendar folder and parses the files that are new or changed since the last look.
CalendarIndex &revalidate(const QString &calendarPath, const QString &rootCanonical) {
    // Creates an empty index on the first visit of a folder, so that its files all count as new.
    CalendarIndex &index = theIndex()[calendarPath];
    const QFileInfoList files =
        QDir(calendarPath).entryInfoList({QStringLiteral("*.ics")}, QDir::Files);
    QSet<QString> seen;
    seen.reserve(files.size());
    for (const QFileInfo &file : files) {
        if (!acceptableItemFile(file, rootCanonical))
            continue;
        const QString name = file.fileName();
        // Has to come before the test for an unchanged file, or the loop below would take that
        // file for a deleted one. A file refused above is not noted, and its old entry goes.
        seen.insert(name);
        const qint64 modified = file.lastModified().toMSecsSinceEpoch();
        const qint64 size = file.size();
        auto found = index.files.find(name);
        // A null item counts as a match too: a file that could not be parsed is tried again only
        // when its time or size differs.
        if (found != index.files.end() && found->modified == modified && found->size == size)
            continue;
        FileEntry entry{modified, size, readItem(file.absoluteFilePath(), size)};
        index.files.insert(name, std::move(entry));
        index.uidsStale = true;
    }
    // Drops what is no longer in the folder. erase() returns the next position, so the iterator
    // moves on only in the other branch.
    for (auto it = index.files.begin(); it != index.files.end();) {
        if (!seen.contains(it.key())) {
            it = index.files.erase(it);
            index.uidsStale = true;
        } else {
            ++it;
        }
    }
    rebuildUids(index);
    return index;
}

// The one file of the uid's own name, checked against the index or parsed anew.
std::shared_ptr<ParsedItem> hintedItem(const QString &calendarPath, const QString &uid,
                                       const QString &rootCanonical) {
    // Spares listing the folder for events this program wrote, as saveEvent names each file after
    // its uid. The uid becomes part of a path here, so callers first check it with isOwnUidForm.
    const QString name = uid + QStringLiteral(".ics");
    const QFileInfo file(calendarPath + QLatin1Char('/') + name);
    if (!acceptableItemFile(file, rootCanonical))
        return nullptr;
    CalendarIndex &index = theIndex()[calendarPath];
    const qint64 modified = file.lastModified().toMSecsSinceEpoch();
    const qint64 size = file.size();
    auto found = index.files.find(name);
    if (found == index.files.end() || found->modified != modified || found->size != size) {
        FileEntry entry{modified, size, readItem(file.absoluteFilePath(), size)};
        found = index.files.insert(name, std::move(entry));
        // The uid table is not rebuilt here; the next revalidate of the folder does that.
        index.uidsStale = true;
    }
    // The name is only a hint, and the uid inside the file decides. A file renamed by hand is thus
    // found by the full search and not here.
    if (found->item && found->item->uid == uid)
        return found->item;
    return nullptr;
}

struct Instance {
    QDateTime start;
    QDateTime end;
};

// Handed through libical as an untyped pointer. wallClock must be set before the expansion starts,
// since each callback reads it.
struct ExpandState {
    QList<Instance> instances;
    bool wallClock = false;
    int count = 0;
};

void collectInstance(icalcomponent *, icaltime_span *span, void *data) {
    auto *state = static_cast<ExpandState *>(data);
    // The callback has no means to stop libical, so past the limit it merely ignores further
    // instances. The limit bounds the memory used, not the number of calls.
    if (state->count >= kMaxInstances)
        return;
    ++state->count;
    state->instances.append(
        {spanTime(span->start, state->wallClock), spanTime(span->end, state->wallClock)});
}

// Keeps the instant whatever zone the value is in; fractions of a second are lost.
icaltimetype utcTime(const QDateTime &when) {
    return ical().icaltime_from_timet_with_zone(when.toSecsSinceEpoch(), 0,
                                                ical().icaltimezone_get_utc_timezone());
}

// The occurrences of an item that meet the range, overrides in place of what they replace.
void appendOccurrences(const ParsedItem &item, const QString &calendarId, const QString &path,
                       const QDateTime &from, const QDateTime &to, QList<CalendarEvent> &out) {
    // The end of the range counts and its beginning does not: for 10:00 to 12:00 an event from
    // 09:00 to 10:00 is out, and one that starts at 12:00 is in.
    const auto hits = [&](const QDateTime &start, const QDateTime &end) {
        return start <= to && end > from;
    };
    // Filled before the master is looked at, so that the slots of all overrides are known. A slot
    // is noted even if its override now lies outside the range; otherwise the occurrence would
    // show up again at its old time.
    QList<QDateTime> replaced;
    for (icalcomponent *ov : item.overrides) {
        icalproperty *rid = ical().icalcomponent_get_first_property(ov, ICAL_RECURRENCEID_PROPERTY);
        replaced.append(toQt(ical().icalproperty_get_recurrenceid(rid), tzidOf(rid)));
        CalendarEvent e = eventFrom(ov, calendarId, path);
        // The override keeps its own start and end, while occurrence names the slot it replaces.
        // An occurrence moved from 09:00 to 14:00 has 14:00 as start and 09:00 here.
        e.occurrence = replaced.last();
        if (hits(e.start, e.end))
            out.append(e);
    }

    icalcomponent *master = item.master;
    const CalendarEvent base = eventFrom(master, calendarId, path);
    if (!isRecurring(master)) {
        if (!replaced.contains(base.start) && hits(base.start, base.end))
            out.append(base);
        return;
    }
    ExpandState state;
    // Has to stand before the expansion, as collectInstance converts each span while it runs.
    state.wallClock = isWallClock(ical().icalcomponent_get_dtstart(master));
    // A day of slack either side covers wall-clock times that libical takes as UTC.
    ical().icalcomponent_foreach_recurrence(master, utcTime(from.addDays(-2)),
                                            utcTime(to.addDays(2)), collectInstance, &state);
    // The same start may come twice, for example from an RRULE and an RDATE, and is listed once.
    QList<QDateTime> seen;
    for (const Instance &instance : std::as_const(state.instances)) {
        if (seen.contains(instance.start) || replaced.contains(instance.start))
            continue;
        seen.append(instance.start);
        // The expansion covers a wider range than the one asked for, so each instance is held
        // against the real limits.
        if (!hits(instance.start, instance.end))
            continue;
        // Each instance shares the master's uid, texts, alarms and path; only the three times tell
        // the instances apart.
        CalendarEvent e = base;
        e.start = instance.start;
        e.end = instance.end;
        e.occurrence = instance.start;
        out.append(e);
    }
}

// --- writing ---

icalcomponent *ensureZone(icalcomponent *calendar, const QByteArray &tzid) {
    // An existing VTIMEZONE of that name is used again, so the start and the end of an event in
    // one zone lead to a single definition.
    for (icalcomponent *tz =
             ical().icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         tz; tz = ical().icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *p = ical().icalcomponent_get_first_property(tz, ICAL_TZID_PROPERTY);
        if (p && QByteArray(ical().icalproperty_get_tzid(p)) == tzid)
            return tz;
    }
    icaltimezone *zone = ical().icaltimezone_get_builtin_timezone(tzid.constData());
    icalcomponent *builtin = zone ? ical().icaltimezone_get_component(zone) : nullptr;
    // Null makes timeProperty write the time in UTC, because a TZID without its definition would
    // leave readers guessing.
    if (!builtin)
        return nullptr;
    // The built-in zones carry a prefixed TZID; files name the zone by its bare IANA name.
    icalcomponent *clone = ical().icalcomponent_new_clone(builtin);
    // The copy is renamed and not the built-in component, which libical shares among all users of
    // the zone. Adding the copy hands it to the calendar, which frees it.
    if (icalproperty *p = ical().icalcomponent_get_first_property(clone, ICAL_TZID_PROPERTY))
        ical().icalproperty_set_tzid(p, tzid.constData());
    ical().icalcomponent_add_component(calendar, clone);
    return clone;
}

// The system zone's IANA name when libical knows the zone; empty means UTC is written.
QByteArray writableZoneId() {
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id.isEmpty() || id == "UTC" || id == "Etc/UTC")
        return {};
    icaltimezone *zone = ical().icaltimezone_get_builtin_timezone(id.constData());
    // The zone's component is needed too, since ensureZone copies it into the file.
    if (!zone || !ical().icaltimezone_get_component(zone))
        return {};
    return id;
}

// Asks for the first property each time, because removing one would upset a running iteration.
// Removal only detaches the property, so it has to be freed here.
void removeAll(icalcomponent *c, icalproperty_kind kind) {
    while (icalproperty *p = ical().icalcomponent_get_first_property(c, kind)) {
        ical().icalcomponent_remove_property(c, p);
        ical().icalproperty_free(p);
    }
}

// Each kind other than DTSTART and DTEND produces an EXDATE, so only these three may be passed.
icalproperty *newTimeProperty(icalproperty_kind kind, const icaltimetype &tt) {
    switch (kind) {
        case ICAL_DTSTART_PROPERTY:
            return ical().icalproperty_new_dtstart(tt);
        case ICAL_DTEND_PROPERTY:
            return ical().icalproperty_new_dtend(tt);
        default:
            return ical().icalproperty_new_exdate(tt);
    }
}

// A time in the system zone with its TZID (and VTIMEZONE), in UTC when libical lacks the zone,
// or a date for all-day values. Never floating.
icalproperty *timeProperty(icalcomponent *calendar, icalproperty_kind kind, const QDateTime &when,
                           bool allDay) {
    // Takes the calendar date as it stands, without a zone conversion that could move the event to
    // a neighbouring day.
    if (allDay) {
        icaltimetype tt = ical().icaltime_null_date();
        tt.year = when.date().year();
        tt.month = when.date().month();
        tt.day = when.date().day();
        return newTimeProperty(kind, tt);
    }
    const QByteArray zoneId = writableZoneId();
    // ensureZone puts the definition into the calendar before the property that names it is made.
    if (zoneId.isEmpty() || !ensureZone(calendar, zoneId))
        return newTimeProperty(kind, utcTime(when));
    // The clock time is written as seen in the system zone, with the zone's name as a parameter.
    // In July 10:00 UTC becomes 12:00 with TZID=Europe/Berlin, and a repeating event keeps its
    // local hour across the change to winter time.
    const QDateTime local = when.toTimeZone(QTimeZone::systemTimeZone());
    icaltimetype tt = ical().icaltime_null_time();
    tt.year = local.date().year();
    tt.month = local.date().month();
    tt.day = local.date().day();
    tt.hour = local.time().hour();
    tt.minute = local.time().minute();
    tt.second = local.time().second();
    icalproperty *p = newTimeProperty(kind, tt);
    ical().icalproperty_add_parameter(p, ical().icalparameter_new_tzid(zoneId.constData()));
    return p;
}

// Old properties go first, so that one at most remains, and an empty value means none. Kinds other
// than the three named below are written as a URL.
void setText(icalcomponent *ev, icalproperty_kind kind, const QString &value) {
    removeAll(ev, kind);
    if (value.isEmpty())
        return;
    const QByteArray utf8 = value.toUtf8();
    icalproperty *p = nullptr;
    switch (kind) {
        case ICAL_SUMMARY_PROPERTY:
            p = ical().icalproperty_new_summary(utf8.constData());
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            p = ical().icalproperty_new_description(utf8.constData());
            break;
        case ICAL_LOCATION_PROPERTY:
            p = ical().icalproperty_new_location(utf8.constData());
            break;
        default:
            p = ical().icalproperty_new_url(utf8.constData());
            break;
    }
    ical().icalcomponent_add_property(ev, p);
}

// Builds a VALARM that belongs to the caller until it is added to an event; applyFields does so at
// once.
icalcomponent *newAlarm(const CalendarAlarm &alarm, const QString &title) {
    icalcomponent *a = ical().icalcomponent_new_valarm();
    icalproperty *action = ical().icalproperty_new_action(ICAL_ACTION_DISPLAY);
    // Other actions are set from their text, which also takes names that libical's list of actions
    // lacks.
    if (alarm.action.compare(QLatin1String("DISPLAY"), Qt::CaseInsensitive) != 0)
        ical().icalproperty_set_value_from_string(action, alarm.action.toUtf8().constData(),
                                                  "ACTION");
    ical().icalcomponent_add_property(a, action);
    // Exactly one of the two parts may carry a value. A relative trigger wins over an absolute
    // one, and with neither the zero duration fires at the start.
    icaltriggertype trigger;
    trigger.time = ical().icaltime_null_time();
    trigger.duration = ical().icaldurationtype_null_duration();
    if (alarm.relativeTrigger)
        trigger.duration = ical().icaldurationtype_from_int(int(*alarm.relativeTrigger));
    else if (alarm.absoluteTrigger.isValid())
        trigger.time = utcTime(alarm.absoluteTrigger);
    ical().icalcomponent_add_property(a, ical().icalproperty_new_trigger(trigger));
    // A display alarm needs a description, so the event's title fills in for an empty one.
    const QString text = alarm.description.isEmpty() ? title : alarm.description;
    ical().icalcomponent_add_property(
        a, ical().icalproperty_new_description(text.toUtf8().constData()));
    return a;
}

// Runs after the fields are in place and before each write. The product id is replaced, as this
// program is now the writer, while a version already in the file is kept.
void stamp(icalcomponent *calendar, icalcomponent *ev, bool isNew) {
    const icaltimetype now =
        ical().icaltime_current_time_with_zone(ical().icaltimezone_get_utc_timezone());
    removeAll(calendar, ICAL_PRODID_PROPERTY);
    ical().icalcomponent_add_property(calendar, ical().icalproperty_new_prodid(kProdId));
    if (!ical().icalcomponent_get_first_property(calendar, ICAL_VERSION_PROPERTY))
        ical().icalcomponent_add_property(calendar, ical().icalproperty_new_version("2.0"));
    removeAll(ev, ICAL_DTSTAMP_PROPERTY);
    ical().icalcomponent_add_property(ev, ical().icalproperty_new_dtstamp(now));
    removeAll(ev, ICAL_LASTMODIFIED_PROPERTY);
    ical().icalcomponent_add_property(ev, ical().icalproperty_new_lastmodified(now));
    // The old number has to be read before the property is removed. A stored 3 becomes 4, a
    // missing one gives 0, and a new event starts at 0, so other programs can tell which copy is
    // newer.
    int sequence = 0;
    if (icalproperty *p = ical().icalcomponent_get_first_property(ev, ICAL_SEQUENCE_PROPERTY))
        sequence = ical().icalproperty_get_sequence(p) + 1;
    removeAll(ev, ICAL_SEQUENCE_PROPERTY);
    ical().icalcomponent_add_property(ev, ical().icalproperty_new_sequence(isNew ? 0 : sequence));
    // CREATED is set once, for a new event; a rewrite leaves the stored one as it is.
    if (isNew)
        ical().icalcomponent_add_property(ev, ical().icalproperty_new_created(now));
}

// Puts the event's fields into the component; foreign properties and alarms stay.
void applyFields(icalcomponent *calendar, icalcomponent *ev, const CalendarEvent &event) {
    setText(ev, ICAL_SUMMARY_PROPERTY, event.title);
    setText(ev, ICAL_DESCRIPTION_PROPERTY, normalizedNewlines(event.notes));
    setText(ev, ICAL_LOCATION_PROPERTY, event.location);
    setText(ev, ICAL_URL_PROPERTY, event.url);
    removeAll(ev, ICAL_DTSTART_PROPERTY);
    removeAll(ev, ICAL_DTEND_PROPERTY);
    // An event may carry DTEND or DURATION but not both. As the end is written as DTEND below, a
    // stored duration has to go.
    removeAll(ev, ICAL_DURATION_PROPERTY);
    ical().icalcomponent_add_property(
        ev, timeProperty(calendar, ICAL_DTSTART_PROPERTY, event.start, event.allDay));
    ical().icalcomponent_add_property(
        ev, timeProperty(calendar, ICAL_DTEND_PROPERTY, event.end, event.allDay));
    // Other stands for rules the program cannot express, so they are left untouched. None removes
    // the rule, and Yearly replaces it with a bare one.
    if (event.recurrence != CalendarEvent::Recurrence::Other) {
        removeAll(ev, ICAL_RRULE_PROPERTY);
        if (event.recurrence == CalendarEvent::Recurrence::Yearly) {
            icalrecurrencetype rule;
            // The structure starts out with undefined contents. Clearing it empties the limits and
            // sets the end markers of the BY lists, so that isPlainYearly recognises the rule when
            // it is read back.
            ical().icalrecurrencetype_clear(&rule);
            rule.freq = ICAL_YEARLY_RECURRENCE;
            rule.interval = 1;
            ical().icalcomponent_add_property(ev, ical().icalproperty_new_rrule(rule));
        }
    }
    for (const CalendarAlarm &alarm : event.alarms) {
        // Alarms that came from the file are still in the component. Adding them again would
        // double them at each save.
        if (!alarm.stored)
            ical().icalcomponent_add_component(ev, newAlarm(alarm, event.title));
    }
}

bool writeItem(const QString &path, icalcomponent *calendar) {
    // This variant returns a buffer that the caller owns, so the text is copied and then freed.
    char *text = ical().icalcomponent_as_ical_string_r(calendar);
    if (!text)
        return false;
    const QByteArray data(text);
    free(text);
    return writeWholeFile(path, data);
}

// After our own write the index takes the file as written.
void noteWritten(const QString &calendarPath, const QString &fileName) {
    // The file is read back and not replaced by the tree just written, so the index holds what is
    // on disk, with its time and size. The next revalidate then finds nothing to do. ChangeWatcher
    // compares with a snapshot of its own and can still report the write.
    CalendarIndex &index = theIndex()[calendarPath];
    const QFileInfo file(calendarPath + QLatin1Char('/') + fileName);
    FileEntry entry{file.lastModified().toMSecsSinceEpoch(), file.size(),
                    readItem(file.absoluteFilePath(), file.size())};
    index.files.insert(fileName, std::move(entry));
    index.uidsStale = true;
}

void noteRemoved(const QString &calendarPath, const QString &fileName) {
    CalendarIndex &index = theIndex()[calendarPath];
    index.files.remove(fileName);
    index.uidsStale = true;
}

// Returns false so that a caller can set the code and leave in one statement. The error pointer
// may be null.
bool fail(CalendarError *error, CalendarError code) {
    if (error)
        *error = code;
    return false;
}

}  // namespace

namespace detail {

// The one folder watcher of the process: the root and each calendar folder (never one watch per
// file). Folder signals are coalesced, then one revalidation through the index and a diff with
// the last snapshot tell the subscribed stores what changed. A file rewritten in place shows
// with the next change of its folder.

class ChangeWatcher {
public:
    static ChangeWatcher &instance() {
        static ChangeWatcher watcher;
        return watcher;
    }

    void subscribe(CalendarStore *store) {
        // Unwatched until now, the last snapshot may be stale: the first subscriber takes one.
        const bool first = subscribers.isEmpty();
        subscribers.append(store);
        // One root is watched at a time. The watcher is also armed again when the application took
        // the Qt objects with it, or when this store has a root other than the current one.
        if (first || !watcher || store->root() != root)
            arm(store->root());
    }
    void unsubscribe(CalendarStore *store) {
        subscribers.removeOne(store);
        // With the last store gone nothing is watched and a pending check is cancelled. The
        // watcher and the timer themselves are kept for the next subscriber, who takes a new
        // snapshot.
        if (subscribers.isEmpty() && watcher) {
            if (!watcher->directories().isEmpty())
                watcher->removePaths(watcher->directories());
            settle->stop();
            snapshot.clear();
        }
    }
    int count() const { return int(subscribers.size()); }
    QStringList folders() const { return watcher ? watcher->directories() : QStringList(); }

private:
    // What a file looked like at the last look. revalidateAll compares these values, so the
    // snapshot needs no parsed components.
    struct Stamp {
        QString uid;
        qint64 modified = 0;
        qint64 size = -1;
    };
    using Calendar = QMap<QString, Stamp>;     // by file name
    using Snapshot = QMap<QString, Calendar>;  // by calendar id

    // The order counts: the identity is taken before the snapshot, and rewatch reads the folders
    // to watch from the snapshot.
    void arm(const QString &newRoot) {
        root = newRoot;
        if (!watcher) {
            // Owned by the application, so they go before it does.
            watcher = new QFileSystemWatcher(QCoreApplication::instance());
            settle = new QTimer(watcher);
            settle->setSingleShot(true);
            // Each folder signal starts the quarter of a second anew, so a sync that writes a
            // hundred files in quick succession leads to one check, 250 ms after its last change.
            settle->setInterval(250);
            QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, settle,
                             [this] { settle->start(); });
            QObject::connect(settle, &QTimer::timeout, settle, [this] { revalidateAll(); });
        }
        rootId = identity(root);
        snapshot = take();
        rewatch();
    }

    // Device and inode tell a folder from another one made later under the same path. A missing
    // folder gives two zeros, so both its removal and its return show as a change.
    static std::pair<quint64, quint64> identity(const QString &path) {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return {0, 0};
        return {quint64(st.st_dev), quint64(st.st_ino)};
    }

    Snapshot take() const {
        Snapshot out;
        const QString rootCanonical = canonicalRoot(root);
        for (const QFileInfo &dir : calendarFolders(root)) {
            // Makes an entry even for a folder without events; an empty calendar would otherwise
            // look like a deleted one.
            Calendar &calendar = out[dir.fileName()];
            const CalendarIndex &index = revalidate(dir.absoluteFilePath(), rootCanonical);
            // Skipped files stay out of the snapshot. An event whose file can no longer be parsed
            // is therefore reported as deleted, and as inserted once the file is readable again.
            for (auto it = index.files.cbegin(); it != index.files.cend(); ++it)
                if (it->item && !it->item->uid.isEmpty())
                    calendar.insert(it.key(), Stamp{it->item->uid, it->modified, it->size});
        }
        return out;
    }

    // Passes only the differences to the watcher. What is watched now is asked from the watcher
    // itself, which drops folders that vanish, so a folder that comes back is added again.
    void rewatch() {
        QStringList wanted;
        if (QFileInfo(root).isDir())
            wanted << root;
        for (const QString &id : snapshot.keys())
            wanted << root + QLatin1Char('/') + id;
        const QStringList current = watcher->directories();
        QStringList gone;
        for (const QString &path : current)
            if (!wanted.contains(path))
                gone << path;
        if (!gone.isEmpty())
            watcher->removePaths(gone);
        QStringList added;
        for (const QString &path : wanted)
            if (!current.contains(path))
                added << path;
        if (!added.isEmpty())
            watcher->addPaths(added);
    }

    void revalidateAll() {
        const auto nowId = identity(root);
        if (nowId != rootId) {
            // The root itself was replaced or removed: no diff can say what it held.
            rootId = nowId;
            snapshot = take();
            rewatch();
            // With "all" set the lists are empty and carry no meaning; the receiver has to read
            // everything anew.
            emitAll(CalendarStore::Change::Calendars, true, {}, {}, {});
            emitAll(CalendarStore::Change::Events, true, {}, {}, {});
            return;
        }
        Snapshot next = take();
        QStringList calIn, calOut, evIn, evUp, evOut;
        for (auto it = next.cbegin(); it != next.cend(); ++it)
            if (!snapshot.contains(it.key()))
                calIn << it.key();
        for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
            if (!next.contains(it.key()))
                calOut << it.key();
        // The ids of both snapshots together, each once, so that added and removed calendars take
        // part in the comparison. Sorting gives the uids in the lists a fixed order.
        QStringList ids = next.keys();
        for (const QString &id : snapshot.keys())
            if (!next.contains(id))
                ids << id;
        std::sort(ids.begin(), ids.end());
        const Calendar none;
        for (const QString &id : ids) {
            // The test with contains() matters, because operator[] would insert an empty calendar
            // into the snapshot.
            const Calendar &before = snapshot.contains(id) ? snapshot[id] : none;
            const Calendar &after = next.contains(id) ? next[id] : none;
            for (auto it = after.cbegin(); it != after.cend(); ++it) {
                const auto old = before.constFind(it.key());
                if (old == before.cend()) {
                    evIn << it->uid;
                } else if (old->uid != it->uid) {
                    evOut << old->uid;
                    evIn << it->uid;
                } else if (old->modified != it->modified || old->size != it->size) {
                    evUp << it->uid;
                }
            }
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                if (!after.contains(it.key()))
                    evOut << it->uid;
        }
        // Snapshot and watches are brought up to date before the signals, since a handler may
        // subscribe another store and so arm the watcher again. Calendars are reported first, so a
        // receiver knows a new folder before it hears of its events.
        snapshot = std::move(next);
        rewatch();
        if (!calIn.isEmpty() || !calOut.isEmpty())
            emitAll(CalendarStore::Change::Calendars, false, calIn, {}, calOut);
        if (!evIn.isEmpty() || !evUp.isEmpty() || !evOut.isEmpty())
            emitAll(CalendarStore::Change::Events, false, evIn, evUp, evOut);
    }

    void emitAll(CalendarStore::Change change, bool all, const QStringList &inserted,
                 const QStringList &updated, const QStringList &deleted) {
        using Signal = void (CalendarStore::*)(bool, const QStringList &, const QStringList &,
                                               const QStringList &);
        const Signal signal = change == CalendarStore::Change::Calendars
                                  ? &CalendarStore::calendarsChanged
                                  : &CalendarStore::eventsChanged;
        // A handler may make or drop stores: only those still subscribed are told.
        const QList<CalendarStore *> stores = subscribers;
        for (CalendarStore *store : stores) {
            // A store that an earlier handler destroyed is still in the copied list but no longer
            // among the subscribers. It is looked up by address only and not touched.
            if (!subscribers.contains(store) || store->root() != root)
                continue;
            // The store itself hears of the change before its listeners do. That call may end the
            // subscription too, hence the second test before the signal.
            store->changeSeen(change, all, inserted, updated, deleted);
            if (subscribers.contains(store))
                (store->*signal)(all, inserted, updated, deleted);
        }
    }

    QString root;
    std::pair<quint64, quint64> rootId{0, 0};
    Snapshot snapshot;
    QPointer<QFileSystemWatcher> watcher;
    QPointer<QTimer> settle;
    // Plain pointers: a store leaves in its destructor, and a subscription is made with every
    // watching store, so it must cost no more than an append.
    QList<CalendarStore *> subscribers;
};

}  // namespace detail

using detail::ChangeWatcher;

CalendarStore::CalendarStore(QObject *parent) : QObject(parent), m_root(calendarsFolder()) {}

// The watcher holds plain pointers, so a watching store has to leave before it is gone.
CalendarStore::~CalendarStore() {
    if (m_watching)
        ChangeWatcher::instance().unsubscribe(this);
}

void CalendarStore::watchChanges() {
    // A second subscription would list the store twice, and its signals would come twice.
    if (m_watching)
        return;
    m_watching = true;
    ChangeWatcher::instance().subscribe(this);
}

// Does nothing here; ChangeWatcher calls it just before the matching signal.
void CalendarStore::changeSeen(Change, bool, const QStringList &, const QStringList &,
                               const QStringList &) {}

int CalendarStore::changeWatchers() {
    return ChangeWatcher::instance().count();
}

QStringList CalendarStore::watchedFolders() {
    return ChangeWatcher::instance().folders();
}

// The environment comes before the setting, and the setting before the user's data folder; an
// empty value counts as not set. The preferences are loaded at each call that gets past the
// environment.
QString CalendarStore::calendarsFolder() {
    const QString fromEnv = qEnvironmentVariable("PACTILO_CALENDARS_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    PrefsStore prefs;
    prefs.load();
    const QString fromSetting =
        prefs.stringValue(QStringLiteral("CalendarsFolder")).value_or(QString());
    if (!fromSetting.isEmpty())
        return fromSetting;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/calendars");
}

QString CalendarStore::root() const {
    return m_root;
}

QList<CalendarInfo> CalendarStore::calendars() {
    QList<CalendarInfo> out;
    for (const QFileInfo &dir : calendarFolders(m_root))
        out.append(infoFor(dir));
    // Titles are compared without regard to case. The id decides between equal titles, so their
    // order does not change from call to call.
    std::sort(out.begin(), out.end(), [](const CalendarInfo &a, const CalendarInfo &b) {
        const int byTitle = a.title.compare(b.title, Qt::CaseInsensitive);
        return byTitle != 0 ? byTitle < 0 : a.id < b.id;
    });
    return out;
}

std::optional<CalendarInfo> CalendarStore::calendarWithId(const QString &id) {
    if (!isPlainComponent(id) || id == QLatin1String(".."))
        return std::nullopt;
    const QString rootCanonical = canonicalRoot(m_root);
    const QFileInfo dir(m_root + QLatin1Char('/') + id);
    // The real path is compared, so a link that leads out of the root is treated like a missing
    // calendar.
    if (!dir.isDir() || !isInside(dir.canonicalFilePath(), rootCanonical))
        return std::nullopt;
    return infoFor(dir);
}

// Does not look at the disk. An id that cannot be a folder name gives the root, so a message about
// a failure still has a folder to name.
QString CalendarStore::folderOf(const QString &id) const {
    if (!isPlainComponent(id) || id == QLatin1String(".."))
        return m_root;
    return m_root + QLatin1Char('/') + id;
}

std::optional<CalendarInfo> CalendarStore::makeCalendar(const QString &id, const QString &title,
                                                        const QColor &color, CalendarError *error) {
    if (error)
        *error = CalendarError::None;
    if (!isPlainComponent(id) || id == QLatin1String("..")) {
        fail(error, CalendarError::NoCalendar);
        return std::nullopt;
    }
    const QString path = folderOf(id);
    // No trailing line break: sync tools take the file's whole text as the value.
    if (!QDir().mkpath(path) ||
        !writeWholeFile(path + QStringLiteral("/displayname"), title.toUtf8()) ||
        !writeWholeFile(path + QStringLiteral("/color"), color.name(QColor::HexRgb).toLatin1())) {
        // The steps above stop at the first that fails, and what was made up to there stays on
        // disk. An existing folder is no failure: its title and colour are written anew.
        fail(error, CalendarError::WriteFailed);
        return std::nullopt;
    }
    // Read back from disk, so the caller gets the same values that a later listing would show.
    std::optional<CalendarInfo> made = calendarWithId(id);
    if (!made)
        fail(error, CalendarError::WriteFailed);
    return made;
}

QList<CalendarEvent> CalendarStore::events(const QDateTime &from, const QDateTime &to,
                                           const QStringList &calendarIds) {
    QList<CalendarEvent> out;
    if (!from.isValid() || !to.isValid())
        return out;
    const QString rootCanonical = canonicalRoot(m_root);
    for (const QFileInfo &dir : calendarFolders(m_root)) {
        // An empty list of ids stands for all calendars.
        if (!calendarIds.isEmpty() && !calendarIds.contains(dir.fileName()))
            continue;
        const QString path = dir.absoluteFilePath();
        CalendarIndex &index = revalidate(path, rootCanonical);
        for (auto it = index.files.cbegin(); it != index.files.cend(); ++it) {
            if (it->item)
                appendOccurrences(*it->item, dir.fileName(), path + QLatin1Char('/') + it.key(),
                                  from, to, out);
        }
    }
    // Equal starts are ordered by uid and then by calendar, because the index is a hash and gives
    // its files in no fixed order.
    std::sort(out.begin(), out.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.uid != b.uid)
            return a.uid < b.uid;
        return a.calendarId < b.calendarId;
    });
    return out;
}

// Matches the ids that saveEvent makes: upper-case hexadecimal digits and dashes. Such a text has
// no slash and no dot, so hintedItem can use it as a file name.
bool CalendarStore::isOwnUidForm(const QString &uid) {
    static const QRegularExpression form(QStringLiteral("^[0-9A-F-]+$"));
    return form.match(uid).hasMatch();
}

std::optional<CalendarEvent> CalendarStore::eventWithUid(const QString &uid) {
    if (uid.isEmpty())
        return std::nullopt;
    const QString rootCanonical = canonicalRoot(m_root);
    const QList<QFileInfo> dirs = calendarFolders(m_root);
    // The quick way looks at one file in each folder. If it fails, the event may still be in a
    // file of another name, so the search goes on below.
    if (isOwnUidForm(uid)) {
        for (const QFileInfo &dir : dirs) {
            const QString path = dir.absoluteFilePath();
            if (auto item = hintedItem(path, uid, rootCanonical))
                return eventFrom(item->master, dir.fileName(),
                                 path + QLatin1Char('/') + uid + QStringLiteral(".ics"));
        }
    }
    // Lists the folders one by one until the uid turns up. If two calendars hold it, the first by
    // folder name wins. The result describes the master, not a single occurrence.
    for (const QFileInfo &dir : dirs) {
        const QString path = dir.absoluteFilePath();
        CalendarIndex &index = revalidate(path, rootCanonical);
        const auto found = index.byUid.constFind(uid);
        if (found == index.byUid.cend())
            continue;
        // The value is a copy that shares the parsed item, and the reference keeps that copy alive
        // to the end of the block.
        const FileEntry &entry = index.files.value(*found);
        if (entry.item)
            return eventFrom(entry.item->master, dir.fileName(), path + QLatin1Char('/') + *found);
    }
    return std::nullopt;
}

// Meant for the time after a failed lookup. A file with the uid's own name that cannot be parsed
// gives Unreadable; otherwise it depends on whether the calendar is still there. The folder
// concerned goes to the optional pointer.
CalendarError CalendarStore::missingEventCause(const QString &uid, const QString &calendarId,
                                               QString *folder) {
    const auto concerning = [folder](const QString &path) {
        if (folder)
            *folder = path;
    };
    if (!uid.isEmpty() && isOwnUidForm(uid)) {
        const QString rootCanonical = canonicalRoot(m_root);
        const QString name = uid + QStringLiteral(".ics");
        for (const QFileInfo &dir : calendarFolders(m_root)) {
            const QString path = dir.absoluteFilePath();
            const QFileInfo file(path + QLatin1Char('/') + name);
            if (!acceptableItemFile(file, rootCanonical) || hintedItem(path, uid, rootCanonical))
                continue;
            // Checked by the lookup just made: no item at all is a file the layer cannot read.
            const CalendarIndex &index = theIndex()[path];
            // A file that parses but holds another uid has an item and is passed over here, since
            // it says nothing about the event in question.
            const auto entry = index.files.constFind(name);
            if (entry != index.files.cend() && !entry->item) {
                concerning(path);
                return CalendarError::Unreadable;
            }
        }
    }
    concerning(folderOf(calendarId));
    return calendarWithId(calendarId) ? CalendarError::NoLongerExists : CalendarError::NoCalendar;
}

bool CalendarStore::saveEvent(CalendarEvent &event, int, CalendarError *error) {
    if (error)
        *error = CalendarError::None;
    if (!event.start.isValid() || !event.end.isValid())
        return fail(error, CalendarError::InvalidTimes);
    // Equal times are accepted, so an event may have no length.
    if (event.end < event.start)
        return fail(error, CalendarError::EndBeforeStart);

    // An event without a uid or a path has not been stored yet. It gets a new uid even if the
    // caller had filled one in.
    if (event.uid.isEmpty() || event.itemPath.isEmpty()) {
        const std::optional<CalendarInfo> calendar = calendarWithId(event.calendarId);
        if (!calendar)
            return fail(error, CalendarError::NoCalendar);
        if (!calendar->writable)
            return fail(error, CalendarError::ReadOnlyCalendar);
        // Upper case without braces is the form that isOwnUidForm accepts, which lets later
        // lookups take the quick way.
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString fileName = uid + QStringLiteral(".ics");
        const QString path = calendar->path + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(path))
            return fail(error, CalendarError::WriteFailed);
        ComponentPtr root(ical().icalcomponent_new_vcalendar());
        ical().icalcomponent_add_property(root.get(), ical().icalproperty_new_version("2.0"));
        ical().icalcomponent_add_property(root.get(), ical().icalproperty_new_prodid(kProdId));
        icalcomponent *ev = ical().icalcomponent_new_vevent();
        ical().icalcomponent_add_property(ev,
                                          ical().icalproperty_new_uid(uid.toUtf8().constData()));
        // Zones first, so that readers meet the VTIMEZONE before the times that name it.
        applyFields(root.get(), ev, event);
        // The root takes the event over here. Up to this point only the raw pointer leads to it.
        ical().icalcomponent_add_component(root.get(), ev);
        stamp(root.get(), ev, true);
        if (!writeItem(path, root.get()))
            return fail(error, CalendarError::WriteFailed);
        noteWritten(calendar->path, fileName);
        // The caller's event is changed only after the write succeeded, so after a failure it
        // still counts as new and can be saved again.
        event.uid = uid;
        event.itemPath = path;
        // The alarms are in the file now; without the mark the next save would add them a second
        // time.
        for (CalendarAlarm &alarm : event.alarms)
            alarm.stored = true;
        return true;
    }

    // A stored event is rewritten from the file as it is on disk now.
    const std::optional<CalendarEvent> current = eventWithUid(event.uid);
    // The path has to match as well: if the uid is now found in another file, writing there would
    // change an event the caller never opened.
    if (!current || current->itemPath != event.itemPath)
        return fail(error, CalendarError::NoLongerExists);
    const QFileInfo file(current->itemPath);
    // Parsed separately from the item in the index. The tree is edited before the write, and if
    // that fails the index still holds the unedited event.
    std::shared_ptr<ParsedItem> item = readItem(file.absoluteFilePath(), file.size());
    if (!item || item->uid != event.uid)
        return fail(error, CalendarError::NoLongerExists);
    // Only the master is changed; overrides in the same file keep their own texts and times.
    applyFields(item->calendar.get(), item->master, event);
    stamp(item->calendar.get(), item->master, false);
    if (!writeItem(file.absoluteFilePath(), item->calendar.get()))
        return fail(error, CalendarError::WriteFailed);
    noteWritten(file.absolutePath(), file.fileName());
    for (CalendarAlarm &alarm : event.alarms)
        alarm.stored = true;
    return true;
}

bool CalendarStore::removeEvent(const CalendarEvent &event, int span, CalendarError *error) {
    if (error)
        *error = CalendarError::None;
    const std::optional<CalendarEvent> current = eventWithUid(event.uid);
    // Here the path is optional, and an event given by its uid alone can be removed. It is
    // compared only when the caller supplies one.
    if (!current || (!event.itemPath.isEmpty() && current->itemPath != event.itemPath))
        return fail(error, CalendarError::NoLongerExists);
    const QFileInfo file(current->itemPath);
    std::shared_ptr<ParsedItem> item = readItem(file.absoluteFilePath(), file.size());
    if (!item || item->uid != event.uid)
        return fail(error, CalendarError::NoLongerExists);

    // One occurrence of a series is taken out with an EXDATE and the file stays. In each other
    // case the file goes, and with it all occurrences and overrides.
    if (span == ThisEvent && isRecurring(item->master)) {
        // The exclusion has to name the slot that the rule produces, and start may differ from it.
        // start serves only when no slot is given.
        const QDateTime occurrence = event.occurrence.isValid() ? event.occurrence : event.start;
        // Taken from the stored master, because the exclusion must be of the same kind as DTSTART:
        // a date for an all-day series, a time otherwise.
        const bool allDay = ical().icalcomponent_get_dtstart(item->master).is_date;
        ical().icalcomponent_add_property(
            item->master,
            timeProperty(item->calendar.get(), ICAL_EXDATE_PROPERTY, occurrence, allDay));
        stamp(item->calendar.get(), item->master, false);
        if (!writeItem(file.absoluteFilePath(), item->calendar.get()))
            return fail(error, CalendarError::WriteFailed);
        noteWritten(file.absolutePath(), file.fileName());
        return true;
    }
    if (!QFile::remove(file.absoluteFilePath()))
        return fail(error, CalendarError::RemoveFailed);
    // Keeps the index in step without listing the folder again.
    noteRemoved(file.absolutePath(), file.fileName());
    return true;
}

// The next read parses each file anew. Parsed items that a caller still shares live on until it
// lets go of them.
void CalendarStore::dropIndex() {
    theIndex().clear();
}

}  // namespace platform
