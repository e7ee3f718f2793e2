#include "contracts/MyCalCalendarStoreMBS.h"

MyCalCalendarStoreMBS::MyCalCalendarStoreMBS(QObject *parent) : platform::CalendarStore(parent) {
    connect(this, &CalendarStore::calendarsChanged, this, &MyCalCalendarStoreMBS::CalendarsChanged);
    connect(this, &CalendarStore::eventsChanged, this, &MyCalCalendarStoreMBS::EventsChanged);
    connect(this, &CalendarStore::tasksChanged, this, &MyCalCalendarStoreMBS::TasksChanged);
}
