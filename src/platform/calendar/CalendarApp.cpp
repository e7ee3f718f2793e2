/*
 * Finds the desktop's handler for calendar files and starts it. The default entry's name comes
 * from xdg-mime; that entry is then located, its Exec line read and split into words, and the
 * result started detached. A failure at an early step is passed on as an empty string or list, so
 * the last step only has to look for an empty command.
 */
#include "platform/calendar/CalendarApp.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

QString desktopEntryFile(const QString &name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !name.endsWith(QLatin1String(".desktop")))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, name);
}

// Only the main group counts: an "Exec=" under "[Desktop Action new]" would start an action and
// not the application, so the flag drops again at the next group header.
QString execLine(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return {};
}

}  // namespace

QStringList execArguments(const QString &exec) {
    // Desktop entries quote and escape their Exec arguments this way.
    QStringList args;
    QString current;
    bool quoted = false;
    // Remembers that quotes were seen, so that "" yields an empty argument and not none.
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c.isSpace()) {
            if (any || !current.isEmpty())
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        args << current;

    QStringList out;
    // With "app %U 100%%" the list becomes "app", "100%".
    for (QString arg : std::as_const(args)) {
        // A field code alone is dropped; "%%" is a per-cent sign.
        if (arg.size() == 2 && arg.startsWith(QLatin1Char('%')) && arg != QLatin1String("%%"))
            continue;
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
        out << arg;
    }
    return out;
}

QStringList defaultCalendarCommand() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("text/calendar")});
    // The caller is blocked here for at most five seconds.
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return {};
    // Where the answer is a list separated by semicolons, its first name is taken.
    const QString name = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    const QString entry = desktopEntryFile(name.section(QLatin1Char(';'), 0, 0));
    if (entry.isEmpty())
        return {};
    return execArguments(execLine(entry));
}

bool openCalendarApplication() {
    QStringList command = defaultCalendarCommand();
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}

}  // namespace platform
