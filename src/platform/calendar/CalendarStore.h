#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

namespace detail {
class ChangeWatcher;
}

// One calendar: a direct, non-hidden sub-folder of the calendars folder.
struct CalendarInfo {
    QString id;     // the folder's name
    QString title;  // first line of its "displayname" file, else the id
    QColor color;   // its "color" file (#RRGGBB), else grey
    QString path;
    bool writable = false;
};

struct CalendarAlarm {
    QString action = QStringLiteral("DISPLAY");
    // Seconds relative to the start (negative before it); unset for an absolute trigger.
    std::optional<qint64> relativeTrigger;
    QDateTime absoluteTrigger;
    QString description;
    bool stored = false;  // read from the file; alarms not stored are added on save
};

struct CalendarEvent {
    enum class Recurrence { None, Yearly, Other };

    QString uid;  // empty until first saved
    QString calendarId;
    QString title;
    QString notes;
    QString url;
    QString location;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    Recurrence recurrence = Recurrence::None;
    QList<CalendarAlarm> alarms;
    // The .ics file the event was found in; empty for an event not yet saved.
    QString itemPath;
    // The start of this occurrence as the series gives it (the start for a single event).
    QDateTime occurrence;
};

// What a refused store operation reports; the program words it.
enum class CalendarError {
    None,
    NoCalendar,        // the calendar does not exist (or none was named)
    ReadOnlyCalendar,  // the calendar cannot be written
    EndBeforeStart,
    InvalidTimes,
    NoLongerExists,  // the event's file is gone or no longer holds it
    Unreadable,      // the event's file is there but holds nothing the layer reads
    WriteFailed,
    RemoveFailed,
};

// Spans of saving and removing: this occurrence, this and later ones, all of them.
enum CalendarSpan { ThisEvent = 0, FutureEvents = 1, AllEvents = 2 };

// The calendars as a folder of folders of .ics files. Making a store opens nothing; every
// call re-checks the folders against one index per process that keeps each parsed file by
// path, time and size, so a file is parsed again only when it changed.
class CalendarStore : public QObject {
    Q_OBJECT
public:
    explicit CalendarStore(QObject *parent = nullptr);
    ~CalendarStore() override;

    // PACTILO_CALENDARS_DIR when set, else the setting CalendarsFolder of the preference
    // file, else $XDG_DATA_HOME/calendars.
    static QString calendarsFolder();
    QString root() const;

    // Ordered by title ignoring case, then id.
    QList<CalendarInfo> calendars();
    // None unless the id is one plain path component naming a calendar folder.
    std::optional<CalendarInfo> calendarWithId(const QString &id);
    // The folder a calendar of this id has or would have; the root for an id that is no plain
    // name.
    QString folderOf(const QString &id) const;
    // Makes the calendar folder with its "displayname" and "color" files (#RRGGBB), creating
    // the root as needed. None, with the reason in *error, when it cannot be written.
    std::optional<CalendarInfo> makeCalendar(const QString &id, const QString &title,
                                             const QColor &color, CalendarError *error);

    // The occurrences that start at or before `to` and end after `from`, in the calendars
    // named (all when the list is empty), ordered by start, uid and calendar.
    QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to,
                                const QStringList &calendarIds = {});
    // The event with exactly this uid in any calendar, a series at its first occurrence.
    std::optional<CalendarEvent> eventWithUid(const QString &uid);
    // Why eventWithUid finds no event of this uid, and the calendar folder concerned: its own
    // file unreadable (in whichever calendar), else the calendar named gone, else the event.
    CalendarError missingEventCause(const QString &uid, const QString &calendarId, QString *folder);

    // Writes a new event into its calendar (the event gets its uid and file) or rewrites a
    // stored one in its file. False with the reason in *error.
    bool saveEvent(CalendarEvent &event, int span, CalendarError *error);
    // All occurrences (span 1 or 2) delete the file; span 0 on a series excludes the one
    // occurrence.
    bool removeEvent(const CalendarEvent &event, int span, CalendarError *error);

    // Forgets the parsed files (tests, benchmarks measuring a cold start).
    static void dropIndex();
    // Uids the layer makes: upper-case hexadecimal digits and hyphens.
    static bool isOwnUidForm(const QString &uid);

    // How many stores watch for changes, and the folders the one watcher of the process holds
    // (tests, benchmarks).
    static int changeWatchers();
    static QStringList watchedFolders();

Q_SIGNALS:
    // Raised only for stores that watch (watchChanges). `all` with empty lists: everything may
    // have changed (the root was replaced). Calendars are named by id, events by uid, each list
    // ordered by calendar, then file name.
    void calendarsChanged(bool all, const QStringList &inserted, const QStringList &updated,
                          const QStringList &deleted);
    void eventsChanged(bool all, const QStringList &inserted, const QStringList &updated,
                       const QStringList &deleted);
    // Never raised: the store keeps no tasks.
    void tasksChanged(bool all, const QStringList &inserted, const QStringList &updated,
                      const QStringList &deleted);

protected:
    // Subscribes this store to the process's one folder watcher, armed by the first subscriber;
    // the store leaves it when it goes.
    void watchChanges();

    enum class Change { Calendars, Events, Tasks };
    // Runs for a watching store just before each of its change signals, with the same values:
    // a subclass answers its own changes here, which is cheaper than connecting to itself in
    // every store it makes.
    virtual void changeSeen(Change change, bool all, const QStringList &inserted,
                            const QStringList &updated, const QStringList &deleted);

private:
    friend class detail::ChangeWatcher;

    QString m_root;
    bool m_watching = false;
};

}  // namespace platform
