/*
 * Routes calendar change notices to one handler per kind and turns changes of events into a debug
 * line. The constructor calls watchChanges; changeSeen then takes each notice and hands its flag
 * and id lists on unaltered. Only the events handler has a visible effect: it logs the text of
 * eventsLogLine, which is built on changeList.
 */
#include "contracts/MyCalCalendarStoreMBS.h"

#include <QDebug>

MyCalCalendarStoreMBS::MyCalCalendarStoreMBS(QObject *parent) : platform::CalendarStore(parent) {
    watchChanges();
}

void MyCalCalendarStoreMBS::changeSeen(Change change, bool all, const QStringList &inserted,
                                       const QStringList &updated, const QStringList &deleted) {
    // There is no default case: a kind of change without a case here is dropped silently, so a new
    // one needs its own.
    switch (change) {
        case Change::Calendars:
            Event_CalendarsChanged(all, inserted, updated, deleted);
            break;
        case Change::Events:
            Event_EventsChanged(all, inserted, updated, deleted);
            break;
        case Change::Tasks:
            Event_TasksChanged(all, inserted, updated, deleted);
            break;
    }
}

QStringList MyCalCalendarStoreMBS::changeList(const QStringList &inserted,
                                              const QStringList &updated,
                                              const QStringList &deleted) {
    // Inserted {a}, updated {b, c} and nothing deleted give "insert a", "update b", "update c"; an
    // id that is in two lists appears twice.
    QStringList out;
    for (const QString &id : inserted)
        out << QStringLiteral("insert ") + id;
    for (const QString &id : updated)
        out << QStringLiteral("update ") + id;
    for (const QString &id : deleted)
        out << QStringLiteral("delete ") + id;
    return out;
}

QString MyCalCalendarStoreMBS::eventsLogLine(const QStringList &inserted,
                                             const QStringList &updated,
                                             const QStringList &deleted) {
    const QStringList changes = changeList(inserted, updated, deleted);
    // Three empty lists alone select this text, as the flag isn't passed in. Inserted {7} and
    // deleted {9} give "Calendar: insert 7, delete 9".
    if (changes.isEmpty())
        return QStringLiteral("Calendar: all changed");
    return QStringLiteral("Calendar: ") + changes.join(QStringLiteral(", "));
}

void MyCalCalendarStoreMBS::Event_CalendarsChanged(bool, const QStringList &inserted,
                                                   const QStringList &updated,
                                                   const QStringList &deleted) {
    // Built and dropped: nothing in the program acts on a change of calendars.
    (void)changeList(inserted, updated, deleted);
}

void MyCalCalendarStoreMBS::Event_EventsChanged(bool, const QStringList &inserted,
                                                const QStringList &updated,
                                                const QStringList &deleted) {
    // Without noquote, QDebug would put the line in quotation marks and escape special characters
    // in it.
    qDebug().noquote() << eventsLogLine(inserted, updated, deleted);
}

void MyCalCalendarStoreMBS::Event_TasksChanged(bool, const QStringList &, const QStringList &,
                                               const QStringList &) {}
