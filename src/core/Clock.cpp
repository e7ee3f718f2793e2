/*
 * Answers from an installed source if there is one, otherwise from the system.
 */
#include "core/Clock.h"

#include <time.h>

namespace Clock {

namespace {
std::function<QDateTime()> &nowSource() {
    static std::function<QDateTime()> source;
    return source;
}
std::function<qint64()> &tickSource() {
    static std::function<qint64()> source;
    return source;
}
}  // namespace

QDateTime now() {
    return nowSource() ? nowSource()() : QDateTime::currentDateTime();
}

qint64 ticks() {
    if (tickSource())
        return tickSource()();
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        return 0;
    // The seconds are widened before multiplying. 2 s and 500000000 ns give 120 + 500000000 /
    // 16666666 = 150.
    return qint64(ts.tv_sec) * 60 + qint64(ts.tv_nsec) / (1000000000 / 60);
}

void setNow(std::function<QDateTime()> source) {
    nowSource() = std::move(source);
}

void setTicks(std::function<qint64()> source) {
    tickSource() = std::move(source);
}

}  // namespace Clock
