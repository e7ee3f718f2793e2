#pragma once

#include "platform/calendar/CalendarStore.h"

// The program's calendar store: answers every calendar call; its change handlers do nothing.
class MyCalCalendarStoreMBS : public platform::CalendarStore {
    Q_OBJECT
public:
    explicit MyCalCalendarStoreMBS(QObject *parent = nullptr);

    void CalendarsChanged() {}
    void EventsChanged() {}
    void TasksChanged() {}
};
