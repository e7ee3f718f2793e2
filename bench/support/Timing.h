#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchsupport {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median wall time of several runs of the work, in milliseconds; after, untimed, follows
// each run.
inline double medianMs(const std::function<void()> &work, int runs = 5,
                       const std::function<void()> &after = {}) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (after)
            after();
    }
    return median(std::move(times));
}

struct Run {
    double totalMs = 0;
    double stallMs = 0;
};

// The work timed whole, with the longest gap between two ticks of a 10 ms timer on the main
// thread: how long the windows stood still.
inline Run timed(const std::function<void()> &work) {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    clock.start();
    work();
    const qint64 end = clock.nsecsElapsed();
    longest = std::max(longest, end - last);
    return {double(end) / 1e6, double(longest) / 1e6};
}

// Prints a step run as the user starts it against the same work done bare (`bareName`): the
// medians of their totals and their longest stalls; true when the ratio and the stall keep their
// limits.
inline bool reportAgainstBare(const char *what, const char *bareName,
                              const std::vector<double> &ours, double stall,
                              const std::vector<double> &bare, double bareStall, double mostRatio,
                              double mostStallMs) {
    const double total = median(ours);
    const double baseline = median(bare);
    const double ratio = total / baseline;
    const bool ok = ratio <= mostRatio && stall <= mostStallMs;
    std::printf(
        "%-22s total %8.1f ms, longest stall %6.1f ms (limit %.0f) | %s %8.1f ms, "
        "longest stall %8.1f ms | ratio %4.2f (limit %.1f)  %s\n",
        what, total, stall, mostStallMs, bareName, baseline, bareStall, ratio, mostRatio,
        ok ? "ok" : "OVER");
    return ok;
}

}  // namespace benchsupport
