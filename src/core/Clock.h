#pragma once

#include <QDateTime>
#include <functional>

// The one source of wall-clock time and of the boot tick count, so that dates, years and ticks
// can be fixed in tests.
namespace Clock {

QDateTime now();
// Sixtieths of a second since the computer started (CLOCK_BOOTTIME).
qint64 ticks();

// Tests fix the clock; an empty function restores the system's.
void setNow(std::function<QDateTime()> now);
void setTicks(std::function<qint64()> ticks);

}  // namespace Clock
