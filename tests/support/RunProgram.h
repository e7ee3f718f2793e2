#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace testsupport {

// What a program a test ran printed, and whether it ended well: in time, with status 0.
struct ProgramRun {
    bool ok = false;
    QByteArray output;  // its standard output
    QString error;      // "" when ok; else the program, how it ended and its standard error

    // The output as UTF-8 when ok; else "<failed> " and the error, which matches no reader's
    // output and which a failing comparison shows.
    QString text() const;
    // The output read as JSON when ok; else a null document.
    QJsonDocument json() const;
};

// Runs a program with its arguments (no shell); a failure is logged too.
ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000);
// Debian's Python 3, with the readers the tests use (csv, openpyxl, Pillow, icalendar), running
// the code `script` on `arguments` (its sys.argv[1:]).
ProgramRun runPython(const QString &script, const QStringList &arguments = {},
                     int timeoutMs = 60000);
// The same for a script file (tests/fixtures/*.py).
ProgramRun runPythonFile(const QString &path, const QStringList &arguments = {},
                         int timeoutMs = 60000);
// Pillow's reading of a picture file: `statements` run with the file opened as `im`, and what
// they print, trimmed.
QString readWithPillow(const QString &path, const QString &statements);
// What khal, a calendar program of the desktop, prints for `command` over the calendars found in
// the folder `root` (a fresh configuration, dates as 2027-03-14, times as 12:00); none without
// khal.
std::optional<QString> readWithKhal(const QString &root, const QStringList &command);
// An exported list as Python's csv module (";" and double quotes) or openpyxl reads it: "rows",
// the number of rows with the heading, "first" and "last", the first row under the heading and
// the last row; {"error": what failed} when the reader failed.
QJsonObject readExportRows(const QString &path, bool csv, int timeoutMs = 120000);

}  // namespace testsupport
