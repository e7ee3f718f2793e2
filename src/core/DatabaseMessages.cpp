/*
 * Chooses the words for a database or folder failure from the SQLite result code or the system's
 * errno. DatabaseFailureText puts a heading and the file's path above the cause from
 * DatabaseCauseText, and ReadFailureText uses it only for damaged files. The connection's last
 * error is read, so call these before another statement replaces it.
 */
#include "core/DatabaseMessages.h"

#include <sqlite3.h>
#include <QDir>
#include <cerrno>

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
        // Skips the marker and takes the next character as it is: "&File" gives "File", "A && B"
        // gives "A & B". An "&" at the very end has nothing to mark and stays.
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
    // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_IOERR:
            return true;
        default:
            return false;
    }
}

QString DatabaseCauseText(const platform::Database &db, bool atStart) {
    // Reduced to the primary code so that the comparisons below also catch extended codes such as
    // SQLITE_BUSY_SNAPSHOT.
    const int code = db.errorCode() & 0xff;
    if (FileIsDamaged(code)) {
        // SQLite's own words ("database disk image is malformed") say less than this.
        return atStart ? LanguageModule::langDBDamagedAtStart()
                       : Texts::fillXX(LanguageModule::langDBDamaged(), RestoreMenuPath());
    }
    if (code == SQLITE_READONLY)
        return ReadOnlyText(db.databaseFile());
    // These two say what to do about them; SQLite's words follow for whoever looks further.
    if (code == SQLITE_FULL)
        return LanguageModule::langDBFull() + QStringLiteral(" (") + db.errorMessage() +
               QLatin1Char(')');
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return LanguageModule::langDBLocked() + QStringLiteral(" (") + db.errorMessage() +
               QLatin1Char(')');
    return db.errorMessage();
}

QString DatabaseFailureText(const platform::Database &db, bool atStart) {
    return LanguageModule::langDBError() + QLatin1Char('\n') + ShellPath(db.databaseFile()) +
           QLatin1Char('\n') + DatabaseCauseText(db, atStart);
}

QString ReadFailureText(const platform::Database &db, const QString &otherwise) {
    return FileIsDamaged(db.errorCode()) ? DatabaseFailureText(db, false) : otherwise;
}

QString ReadOnlyText(const QString &path) {
    return Texts::fillXX(LanguageModule::langDBReadOnly(), QDir::toNativeSeparators(path));
}

QString FolderNotWritableText(const QString &path, int systemError) {
    // EDQUOT is a used-up quota, which to the user is a full disk; any other value, 0 included,
    // gets the read-only text.
    if (systemError == ENOSPC || systemError == EDQUOT)
        return Texts::fillXX(LanguageModule::langFolderFull(), QDir::toNativeSeparators(path));
    return ReadOnlyText(path);
}

}  // namespace Module1
