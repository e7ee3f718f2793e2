#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace benchsupport {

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
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace benchsupport
