#pragma once

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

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

// The median of several openings, each timed from the request to the first paint of its list;
// the window is closed and deleted between them, outside the time.
inline double openingMs(const std::function<QWidget *()> &open,
                        const std::function<void()> &close, int runs = 5) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        waitForPaint(open());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
