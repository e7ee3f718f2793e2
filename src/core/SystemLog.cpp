#include "core/SystemLog.h"

#include <syslog.h>

namespace SystemLog {

namespace {
Catcher &catcher() {
    static Catcher current;
    return current;
}
}  // namespace

void write(Severity severity, const QString &line) {
    if (catcher()) {
        catcher()(severity, line);
        return;
    }
    // The line is data, never a format.
    syslog(int(severity), "%s", line.toUtf8().constData());
}

void setCatcher(Catcher newCatcher) {
    catcher() = std::move(newCatcher);
}

}  // namespace SystemLog
