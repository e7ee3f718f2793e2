#pragma once

#include <QStringList>

#include "platform/calendar/CalendarStore.h"

// The details pane's calendar store: answers every calendar call and writes one debug line per
// change of calendar events.
class MyCalCalendarStoreMBS : public platform::CalendarStore {
    Q_OBJECT
public:
    explicit MyCalCalendarStoreMBS(QObject *parent = nullptr);

    // "insert id" for each inserted, then "update id", then "delete id", each in list order.
    static QStringList changeList(const QStringList &inserted, const QStringList &updated,
                                  const QStringList &deleted);
    // "Calendar: " and the change list joined by ", ", or "Calendar: all changed" when it is
    // empty, whatever the flag says.
    static QString eventsLogLine(const QStringList &inserted, const QStringList &updated,
                                 const QStringList &deleted);

    void Event_CalendarsChanged(bool all, const QStringList &inserted,
                                const QStringList &updated, const QStringList &deleted);
    void Event_EventsChanged(bool all, const QStringList &inserted, const QStringList &updated,
                             const QStringList &deleted);
    void Event_TasksChanged(bool all, const QStringList &inserted, const QStringList &updated,
                            const QStringList &deleted);

protected:
    void changeSeen(Change change, bool all, const QStringList &inserted,
                    const QStringList &updated, const QStringList &deleted) override;
};
