#include "core/DatabaseMessages.h"

#include <sqlite3.h>
#include <QDir>

#include "core/Paths.h"
#include "platform/Database.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace Module1 {

namespace {

// A menu text as the menu shows it: a single "&" marks the mnemonic, "&&" is one "&".
QString shownMenuText(const QString &text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

}  // namespace

QString RestoreMenuPath() {
    return shownMenuText(LanguageModule::langMnuAblage()) + QStringLiteral(" > ") +
           shownMenuText(LanguageModule::langRestore());
}

bool FileIsDamaged(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_IOERR:
            return true;
        default:
            return false;
    }
}

QString DatabaseFailureText(const platform::Database &db, bool atStart) {
    QString what;
    if (FileIsDamaged(db.errorCode())) {
        // SQLite's own words ("database disk image is malformed") say less than this.
        what = atStart ? LanguageModule::langDBDamagedAtStart()
                       : Texts::fillXX(LanguageModule::langDBDamaged(), RestoreMenuPath());
    } else if (db.errorCode() == SQLITE_READONLY) {
        what = ReadOnlyText(db.databaseFile());
    } else {
        what = db.errorMessage();
    }
    return LanguageModule::langDBError() + QLatin1Char('\n') + ShellPath(db.databaseFile()) +
           QLatin1Char('\n') + what;
}

QString ReadFailureText(const platform::Database &db, const QString &otherwise) {
    return FileIsDamaged(db.errorCode()) ? DatabaseFailureText(db, false) : otherwise;
}

QString ReadOnlyText(const QString &path) {
    return Texts::fillXX(LanguageModule::langDBReadOnly(), QDir::toNativeSeparators(path));
}

}  // namespace Module1
