#pragma once

#include <QString>
#include <functional>

// Lines for the operating system's log (syslog). Nothing in the program reads them back; tests
// catch them instead.
namespace SystemLog {

enum Severity { Error = 3, Info = 6, Debug = 7 };

void write(Severity severity, const QString &line);

// Tests catch the lines; an empty catcher restores syslog.
using Catcher = std::function<void(Severity severity, const QString &line)>;
void setCatcher(Catcher catcher);

}  // namespace SystemLog
