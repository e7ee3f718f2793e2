/*
 * Builds the data folder and database paths, converts paths to and from a backslash-escaped form,
 * and connects the database, showing a message on failure.
 */
#include "core/Paths.h"

#include <QStandardPaths>

#include "core/Dialogs.h"
#include "core/Module1.h"
#include "texts/Texts.h"

namespace Module1 {

QString DataFolderPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + ApplicationName;
}

QString DatabaseFilePath() {
    return DataFolderPath() + QStringLiteral("/contract.rsd");
}

QString ShellPath(const QString &path) {
    static const QString special = QStringLiteral(" \t\n\\'\"`$&|;<>()[]{}*?!#~=%^,");
    QString out;
    out.reserve(path.size() + 8);
    for (const QChar c : path) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString UnshellPath(const QString &shellPath) {
    QString out;
    out.reserve(shellPath.size());
    for (int i = 0; i < shellPath.size(); ++i) {
        // Skips the escaping backslash and takes the next character literally; a lone backslash at
        // the end is kept.
        if (shellPath.at(i) == QLatin1Char('\\') && i + 1 < shellPath.size())
            ++i;
        out += shellPath.at(i);
    }
    return out;
}

bool CheckConnection() {
    if (db().connect())
        return true;
    Dialogs::showMessage(LanguageModule::langDBError() + QLatin1Char('\n') +
                         ShellPath(db().databaseFile()));
    return false;
}

}  // namespace Module1
