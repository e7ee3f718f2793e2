#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The program and arguments of the desktop's default application for text/calendar: the
// desktop entry that `xdg-mime query default text/calendar` names, its Exec line split into
// arguments without field codes. Empty when there is none.
QStringList defaultCalendarCommand();
// The Exec value of a desktop entry as a program and its arguments, field codes left out.
QStringList execArguments(const QString &exec);
// Starts the default calendar application without a file; false when none is found.
bool openCalendarApplication();

}  // namespace platform
