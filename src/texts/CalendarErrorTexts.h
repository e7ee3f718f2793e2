#pragma once

#include <QString>

#include "platform/calendar/CalendarStore.h"

namespace Texts {

// The user's words for a refused calendar operation; empty for no error.
QString calendarError(platform::CalendarError error);

}  // namespace Texts
