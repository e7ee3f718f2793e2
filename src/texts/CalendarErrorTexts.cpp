/*
 * Maps each calendar error to its translated message, with an empty string for None so that a
 * caller can test the text itself.
 */
#include "texts/CalendarErrorTexts.h"

#include "texts/Texts.h"

namespace Texts {

QString calendarError(platform::CalendarError error) {
    using platform::CalendarError;
    // Without a default label the compiler can warn when a new error has no case here.
    switch (error) {
    case CalendarError::None:
        return {};
    case CalendarError::NoCalendar:
        return LanguageModule::langCalendarNoCalendar();
    case CalendarError::ReadOnlyCalendar:
        return LanguageModule::langCalendarReadOnly();
    case CalendarError::EndBeforeStart:
        return LanguageModule::langCalendarEndBeforeStart();
    case CalendarError::InvalidTimes:
        return LanguageModule::langCalendarInvalidTimes();
    case CalendarError::NoLongerExists:
        return LanguageModule::langCalendarEventGone();
    case CalendarError::Unreadable:
        return LanguageModule::langCalendarEventUnreadable();
    case CalendarError::WriteFailed:
        return LanguageModule::langCalendarWriteFailed();
    case CalendarError::RemoveFailed:
        return LanguageModule::langCalendarRemoveFailed();
    }
    // Reached only by a value that matches no case; it gets the general text for a failed write.
    return LanguageModule::langCalendarWriteFailed();
}

}  // namespace Texts
