#pragma once

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

#include "support/Timing.h"

namespace benchsupport {

// Runs the event loop until the widget has painted once: what the user sees of an opening.
inline void waitForPaint(QWidget *widget) {
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    while (!watch.painted && timer.elapsed() < 10000)
        QCoreApplication::processEvents();
    widget->removeEventFilter(&watch);
}

// The work and its baseline run in turn, so that a busy machine slows both alike: the median
// of each. What follows each run of the work (closing its window) is not timed.
struct Paired {
    double ms = 0;
    double baseline = 0;
};
inline Paired pairedMs(const std::function<void()> &work, const std::function<void()> &baseline,
                       const std::function<void()> &after = {}, int runs = 7) {
    std::vector<double> times, baselines;
    const auto timed = [](const std::function<void()> &f) {
        QElapsedTimer timer;
        timer.start();
        f();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    for (int i = 0; i < runs; ++i) {
        baselines.push_back(timed(baseline));
        times.push_back(timed(work));
        if (after)
            after();
    }
    return {median(std::move(times)), median(std::move(baselines))};
}

// Openings, each from the request to the first paint of its list, against the baseline; the
// window is closed and deleted after each.
inline Paired openingMs(const std::function<QWidget *()> &open, const std::function<void()> &close,
                        const std::function<void()> &baseline) {
    return pairedMs([&] { waitForPaint(open()); }, baseline, [&] {
        close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    });
}

// The statements the work prepares and runs on the connection.
inline int statementsOf(sqlite3 *db, const std::function<void()> &work) {
    static int count = 0;
    count = 0;
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT, [](unsigned, void *, void *, void *) { return ++count, 0; },
        nullptr);
    work();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return count;
}

}  // namespace benchsupport
