/*
 * Runs external programs as child processes and hands their output back to tests as text or JSON.
 * Every start goes through runProgram, which blocks until the child ends or its time is up and
 * sorts the outcome into a ProgramRun; the Python, Pillow, khal and export readers only build the
 * script, configuration or arguments for it. Failures travel as values, so a caller has to compare
 * the text or check ok.
 */
#include "support/RunProgram.h"

#include <QDebug>
#include <QProcess>
#include <QStandardPaths>

#include "support/TestSupport.h"

namespace testsupport {

QString ProgramRun::text() const {
    return ok ? QString::fromUtf8(output) : QStringLiteral("<failed> ") + error;
}

QJsonDocument ProgramRun::json() const {
    return ok ? QJsonDocument::fromJson(output) : QJsonDocument();
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    // False both for a program that could not be started and for one still running after
    // timeoutMs; process.error() tells the two apart below.
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished)
        process.kill();
    // Read after a kill as well, so a run that timed out keeps what it had printed until then.
    run.output = process.readAllStandardOutput();
    if (!finished)
        run.error = process.error() == QProcess::FailedToStart
                        ? QStringLiteral("%1 did not start").arg(program)
                        : QStringLiteral("%1 did not end within %2 ms").arg(program).arg(timeoutMs);
    else if (process.exitStatus() != QProcess::NormalExit)
        run.error = QStringLiteral("%1 crashed").arg(program);
    else if (process.exitCode() != 0)
        run.error = QStringLiteral("%1 ended with status %2").arg(program).arg(process.exitCode());
    // An empty error is the only mark of success, so each way of failing has to set a text above.
    run.ok = run.error.isEmpty();
    if (!run.ok) {
        run.error += QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError());
        qWarning().noquote() << run.error;
    }
    return run;
}

ProgramRun runPython(const QString &script, const QStringList &arguments, int timeoutMs) {
    return runProgram(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral("-c"), script} + arguments, timeoutMs);
}

ProgramRun runPythonFile(const QString &path, const QStringList &arguments, int timeoutMs) {
    return runProgram(QStringLiteral("/usr/bin/python3"), QStringList{path} + arguments, timeoutMs);
}

QString readWithPillow(const QString &path, const QString &statements) {
    // The path is passed as sys.argv[1] instead of being pasted into the code, so quotes or
    // backslashes in it cannot break the script.
    const QString open =
        QStringLiteral("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n");
    return runPython(open + statements, {path}, 30000).text().trimmed();
}

// No value means khal is not installed; an installed khal that fails still gives a value, the
// "<failed> " text.
std::optional<QString> readWithKhal(const QString &root, const QStringList &command) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("khal"));
    if (program.isEmpty())
        return std::nullopt;
    const QString dir = freshDir(QStringLiteral("khal"));
    writeFile(dir + "/config",
              QStringLiteral("[calendars]\n[[found]]\npath = %1/*\ntype = discover\n"
                             "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                             "longdateformat = %Y-%m-%d\n"
                             "datetimeformat = %Y-%m-%d %H:%M\n"
                             "longdatetimeformat = %Y-%m-%d %H:%M\n"
                             "[sqlite]\npath = %2/khal.db\n")
                  .arg(root, dir)
                  .toUtf8());
    return runProgram(program, QStringList{QStringLiteral("-c"), dir + "/config"} + command).text();
}

QJsonObject readExportRows(const QString &path, bool csv, int timeoutMs) {
    const QString read =
        csv ? QStringLiteral(
                  "import csv\n"
                  "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
                  "    rows = list(csv.reader(f, delimiter=';', quotechar='\"'))\n")
            : QStringLiteral(
                  "import openpyxl\n"
                  "ws = openpyxl.load_workbook(sys.argv[1], read_only=True)"
                  ".worksheets[0]\n"
                  "rows = [list(r) for r in ws.iter_rows(values_only=True)]\n");
    // An export with only its heading has no rows[1], so Python ends with an IndexError and the
    // caller gets "error". With one row below the heading, "rows" is 2 and "first" equals "last".
    const ProgramRun python =
        runPython(QStringLiteral("import json, sys\n") + read +
                      QStringLiteral("print(json.dumps({'rows': len(rows), 'first': rows[1], "
                                     "'last': rows[-1]}))\n"),
                  {path}, timeoutMs);
    if (!python.ok)
        return {{QStringLiteral("error"), python.error}};
    return python.json().object();
}

}  // namespace testsupport
