#include "core/Backup.h"

#include <sqlite3.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <filesystem>
#include <memory>
#include <system_error>
#include <tuple>

#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/MainWindowHost.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "core/StatusLine.h"
#include "platform/SaveFile.h"
#include "platform/SingleInstance.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace fs = std::filesystem;

namespace Module1 {

namespace {

const QString DbName = QStringLiteral("contract.rsd");
// The new database is written under this name first and renamed over the old one.
const QString PartName = QStringLiteral("contract.rsd.part");
// The old database while a restore puts the new one in place.
const QString BakName = QStringLiteral("contract.rsd.bak");
// The database the last restore replaced.
const QString KeptName = QStringLiteral("contract.rsd.before-restore");
// The preferences travel with a backup copy, not into the data folder.
const QString PrefsName = QStringLiteral("preferences.json");

fs::path fsPath(const QString &path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString qPath(const fs::path &path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QString reason(const std::error_code &ec) {
    return QString::fromLocal8Bit(ec.message().c_str());
}

QString withPath(const QString &text, const QString &path) {
    return Texts::fillXX(text, native(path));
}

QString notCopied(const fs::path &path, const QString &why) {
    return withPath(LanguageModule::langItemNotCopied(), qPath(path)) + why;
}

// The database file and the files SQLite and the restore keep beside it. Copied as plain
// files they could undo or damage the copied database (a journal beside it is rolled back).
bool isDatabaseItem(const QString &name) {
    // The running program's lock belongs to this run alone, not to a copy.
    if (name == platform::SingleInstance::lockFileName() ||
        name == platform::SingleInstance::lockFileName() + QStringLiteral(".rmlock"))
        return true;
    for (const QString &own : {DbName, PartName, BakName, KeptName}) {
        if (name == own || name == own + QStringLiteral("-journal") ||
            name == own + QStringLiteral("-wal") || name == own + QStringLiteral("-shm"))
            return true;
    }
    return false;
}

QString canonical(const QString &path) {
    return QFileInfo(path).canonicalFilePath();
}

// Both canonical; an empty path is inside nothing.
bool isSameOrInside(const QString &path, const QString &base) {
    if (path.isEmpty() || base.isEmpty())
        return false;
    return path == base || path.startsWith(base.endsWith(QLatin1Char('/')) ? base : base + '/');
}

QString dialogStartFolder() {
    const QString remembered = UnshellPath(BackupPfad);
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString chooseBackupFolder(const QString &title, const QString &filter) {
    return Dialogs::chooseFolder({title, dialogStartFolder(), filter});
}

// The date a folder's name shows, as 2024-05-01 or 01.05.2024; invalid when it shows none.
QDate dateInName(const QString &folder) {
    static const QRegularExpression iso(
        QStringLiteral("(?<!\\d)(\\d{4})-(\\d{2})-(\\d{2})(?!\\d)"));
    static const QRegularExpression dotted(
        QStringLiteral("(?<!\\d)(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?!\\d)"));
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    for (const auto &[pattern, year, day] : {std::tuple{&iso, 1, 3}, std::tuple{&dotted, 3, 1}}) {
        for (auto it = pattern->globalMatch(name); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QDate date(m.captured(year).toInt(), m.captured(2).toInt(),
                             m.captured(day).toInt());
            if (date.isValid())
                return date;
        }
    }
    return {};
}

bool agreedToReplace(const QString &folder) {
    const QDate date = dateInName(folder);
    Dialogs::Question question;
    // The date goes in first: it never holds "XX", a path may hold "##".
    question.text = date.isValid() ? withPath(Texts::fillHash(LanguageModule::langRestoreAskDated(),
                                                              Texts::shortDate(date)),
                                              folder)
                                   : withPath(LanguageModule::langRestoreAsk(), folder);
    question.defaultAnswer = Dialogs::Answer::No;
    // The data in use goes.
    question.icon = Dialogs::Question::Icon::Warning;
    return Dialogs::ask(question) == Dialogs::Answer::Yes;
}

// The item's own type, a link not followed; not_found when there is none, none when it
// cannot be read.
fs::file_status itemStatus(const fs::path &path) {
    std::error_code ec;
    return fs::symlink_status(path, ec);
}

// Removes a leftover file or link (with its journal) at one of our temporary names; a folder
// there is left alone, so the copy that needs the name fails and says so.
void removeLeftover(const fs::path &path) {
    for (const fs::path &item : {path, fs::path(path.native() + "-journal")}) {
        const fs::file_status status = itemStatus(item);
        std::error_code ec;
        if (fs::exists(status) && !fs::is_directory(status))
            fs::remove(item, ec);
    }
}

struct SqliteCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openFile(const QString &path, int flags, QString *error) {
    sqlite3 *raw = nullptr;
    const int rc =
        platform::Database::openHandle(QFile::encodeName(path), flags | SQLITE_OPEN_NOFOLLOW, &raw);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        *error =
            raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        db.reset();
    }
    return db;
}

// Writes the database behind source into a new file at path; "" on success, else why not.
QString copyDatabase(sqlite3 *source, const QString &path) {
    QString error;
    SqliteHandle dest = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error);
    if (!dest)
        return error;
    sqlite3_backup *backup = sqlite3_backup_init(dest.get(), "main", source, "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(dest.get()));
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(step));
    if (finish != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(dest.get()));
    return {};
}

// Opens a restore source read-only when it is a sound database that holds contracts.
SqliteHandle openValidSource(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
        return {};
    f.close();

    QString error;
    SqliteHandle db = openFile(file, SQLITE_OPEN_READONLY, &error);
    if (!db)
        return {};
    auto firstText = [&db](const char *sql) -> QByteArray {
        sqlite3_stmt *st = nullptr;
        QByteArray result;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return result;
    };
    if (firstText("PRAGMA quick_check") != "ok")
        return {};
    if (firstText(Module1::OwnVertragQuery) != "1")
        return {};
    return db;
}

// Copies one item to dst, replacing what dst holds. Links are never followed: with copyLinks
// they are copied as links, else they are left out and reported. Failures are appended.
void copyItem(const fs::path &src, const fs::path &dst, bool copyLinks, QStringList &failures) {
    const fs::file_status status = itemStatus(src);
    if (!fs::exists(status)) {
        failures << notCopied(src,
                              reason(std::make_error_code(std::errc::no_such_file_or_directory)));
        return;
    }
    const fs::file_status old = itemStatus(dst);
    std::error_code ec;
    const bool oldIsFolder = fs::is_directory(old);

    if (fs::is_directory(status)) {
        if (fs::exists(old) && !oldIsFolder && !fs::remove(dst, ec)) {
            failures << notCopied(src, reason(ec));
            return;
        }
        if (!oldIsFolder) {
            fs::create_directory(dst, ec);
            if (ec) {
                failures << notCopied(src, reason(ec));
                return;
            }
        }
        fs::directory_iterator it(src, ec);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec))
            copyItem(it->path(), dst / it->path().filename(), copyLinks, failures);
        if (ec)
            failures << notCopied(src, reason(ec));
        return;
    }
    if (fs::is_symlink(status) && !copyLinks) {
        failures << withPath(LanguageModule::langItemIsLink(), qPath(src));
        return;
    }
    if (!fs::is_symlink(status) && !fs::is_regular_file(status)) {
        failures << notCopied(src, reason(std::make_error_code(std::errc::not_supported)));
        return;
    }
    if (fs::exists(old)) {
        fs::remove_all(dst, ec);
        if (ec) {
            failures << notCopied(src, reason(ec));
            return;
        }
    }
    if (fs::is_symlink(status))
        fs::copy_symlink(src, dst, ec);
    else
        fs::copy_file(src, dst, ec);
    if (ec)
        failures << notCopied(src, reason(ec));
}

// Copies the folder's own items into target, except the database and its companions and the
// preferences.
void copyFolderItems(const QString &folder, const QString &target, bool copyLinks,
                     QStringList &failures) {
    std::error_code ec;
    const fs::path to = fsPath(target);
    fs::directory_iterator it(fsPath(folder), ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const QString name = qPath(it->path().filename());
        if (isDatabaseItem(name) || name == PrefsName)
            continue;
        copyItem(it->path(), to / it->path().filename(), copyLinks, failures);
    }
    if (ec)
        failures << notCopied(fsPath(folder), reason(ec));
}

// The preferences hold the portal password key, without which the copy's passwords cannot be
// read. Without preferences an older copy's file goes: it may name another key.
void copyPreferences(const QString &copyFolder, QStringList &failures) {
    const QString from = PreferencesFilePath();
    const fs::path to = fsPath(copyFolder + QLatin1Char('/') + PrefsName);
    const bool present = QFileInfo::exists(from);
    // Written in place of a link, never through it.
    if (const fs::file_status old = itemStatus(to);
        fs::is_symlink(old) || (!present && fs::is_regular_file(old))) {
        std::error_code ec;
        fs::remove(to, ec);
        if (ec) {
            failures << notCopied(to, reason(ec));
            return;
        }
    }
    if (!present)
        return;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        failures << notCopied(fsPath(from), in.errorString());
        return;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        failures << notCopied(fsPath(from), in.errorString());
        return;
    }
    QString error;
    if (!platform::writeWholeFile(qPath(to), bytes, &error,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        failures << notCopied(fsPath(from), error);
}

// The restored passwords are enciphered under the key of the backup's preferences; the other
// settings stay those of this machine.
void takePortalPasswordKey(const QString &folder, QStringList &failures) {
    const QString file = folder + QLatin1Char('/') + PrefsName;
    if (!fs::is_regular_file(itemStatus(fsPath(file))))
        return;
    const std::optional<QString> key = PortalPasswordKeyIn(file);
    if (!key || *key == PortalPasswordKey())
        return;
    if (!SavePortalPasswordKey(*key))
        failures << LanguageModule::langCannotWriteSettings() + QStringLiteral(": ") +
                        native(PreferencesFilePath());
}

// The backup copy's own folder: a real folder at path, replacing a file or link of that name.
QString makeCopyFolder(const QString &path) {
    const fs::path dir = fsPath(path);
    const fs::file_status status = itemStatus(dir);
    std::error_code ec;
    if (fs::is_directory(status))
        return {};
    if (fs::exists(status))
        fs::remove(dir, ec);
    if (!ec)
        fs::create_directory(dir, ec);
    if (!ec)
        return {};
    return withPath(LanguageModule::langFolderNotCreated(), path) + QStringLiteral(": ") +
           reason(ec);
}

// Renames the finished temporary database over the file of its final name.
QString renameOver(const QString &from, const QString &to) {
    const fs::path target = fsPath(to);
    const fs::file_status status = itemStatus(target);
    std::error_code ec;
    if (fs::exists(status) && !fs::is_regular_file(status))
        fs::remove_all(target, ec);
    if (!ec)
        fs::rename(fsPath(from), target, ec);
    return ec ? native(to) + QStringLiteral(": ") + reason(ec) : QString();
}

// The main window's wait cursor while the restore works, back to the pointer on every way out.
class WaitCursor {
public:
    WaitCursor() { mainWindow().setWaitCursor(true); }
    ~WaitCursor() {
        try {
            release();
        } catch (...) {
        }
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
    void release() {
        if (!m_active)
            return;
        m_active = false;
        mainWindow().setWaitCursor(false);
    }

private:
    bool m_active = true;
};

void reloadMainWindow() {
    MainWindowHost &window = mainWindow();
    window.ClearAllFields();
    window.InitAll();
}

}  // namespace

bool FindDBFile(const QString &folder) {
    if (folder.isEmpty())
        return false;
    return fs::is_regular_file(itemStatus(fsPath(folder) / fsPath(DbName)));
}

bool ReConnectDatabase() {
    MyDB = std::make_shared<platform::Database>();
    const QString data = DataFolderPath();
    QDir().mkpath(data);
    GetCurrentCountry();
    const QString file = DatabaseFilePath();
    MyDB->setDatabaseFile(file);
    if (!QFileInfo::exists(file)) {
        Dialogs::showMessage(QStringLiteral("Database not exists: ") + native(data));
        return false;
    }
    if (!MyDB->connect()) {
        Dialogs::showMessage(QStringLiteral("DB Error: ") + MyDB->errorMessage());
        return false;
    }
    RunMigrations();
    LoadContractIdFloor();
    return true;
}

void OneClickBackup() {
    const QString source = DataFolderPath();
    const QString chosen =
        chooseBackupFolder(LanguageModule::langNewZipArchive(), QStringLiteral("application/zip"));
    if (chosen.isEmpty())
        return;

    const QString copyPath = QDir::cleanPath(chosen + QLatin1Char('/') + ApplicationName);
    // A copy in the data folder would copy itself without end; one onto it would replace it.
    const QString canonicalChosen = canonical(chosen);
    if (isSameOrInside(canonicalChosen + QLatin1Char('/') + ApplicationName, canonical(source))) {
        Dialogs::showMessage(withPath(LanguageModule::langBackupTargetRefused(), chosen));
        return;
    }
    if (!CheckConnection())
        return;

    QStringList failures;
    if (canonicalChosen.isEmpty()) {
        failures << withPath(LanguageModule::langFolderNotCreated(), copyPath);
    } else if (const QString error = makeCopyFolder(copyPath); !error.isEmpty()) {
        failures << error;
    } else {
        const QString part = copyPath + QLatin1Char('/') + PartName;
        removeLeftover(fsPath(part));
        const QString copyError = copyDatabase(db().handle(), part);
        if (!copyError.isEmpty()) {
            removeLeftover(fsPath(part));
            failures << notCopied(fsPath(db().databaseFile()), copyError);
        } else if (const QString renameError =
                       renameOver(part, copyPath + QLatin1Char('/') + DbName);
                   !renameError.isEmpty()) {
            removeLeftover(fsPath(part));
            failures << renameError;
        }
        copyFolderItems(source, copyPath, true, failures);
        copyPreferences(copyPath, failures);
    }
    if (!failures.isEmpty()) {
        Dialogs::showMessage(LanguageModule::langBackupFailed() + QLatin1Char('\n') +
                             failures.join(QLatin1Char('\n')));
        return;
    }

    const QString text = withPath(LanguageModule::langBackupCreated(), copyPath);
    ShowInfoLine(text);
    BackupPfad = ShellPath(copyPath);
    writePrefs();
    Dialogs::showMessage(text);
}

void OneClickRestore() {
    const QString data = DataFolderPath();
    if (!QDir().mkpath(data)) {
        Dialogs::showMessage(LanguageModule::langRestoreFailed() + QLatin1Char('\n') +
                             withPath(LanguageModule::langFolderNotCreated(), data));
        return;
    }
    const QString chosen =
        chooseBackupFolder(LanguageModule::langRestoreTitle(), QStringLiteral("special/any"));
    if (chosen.isEmpty())
        return;

    if (QFileInfo(QDir::cleanPath(chosen)).fileName() == QLatin1String("Applications") ||
        !FindDBFile(chosen)) {
        Dialogs::showMessage(withPath(LanguageModule::langRestoreError(), chosen));
        return;
    }
    // Copying the data folder into itself, or a folder that holds it, would never end.
    const QString canonicalChosen = canonical(chosen);
    const QString canonicalData = canonical(data);
    if (isSameOrInside(canonicalChosen, canonicalData) ||
        isSameOrInside(canonicalData, canonicalChosen)) {
        Dialogs::showMessage(withPath(LanguageModule::langRestoreSourceRefused(), chosen));
        return;
    }
    const QString sourceFile = chosen + QLatin1Char('/') + DbName;
    SqliteHandle source = openValidSource(sourceFile);
    if (!source) {
        Dialogs::showMessage(withPath(LanguageModule::langRestoreInvalid(), sourceFile));
        return;
    }
    if (!agreedToReplace(chosen))
        return;

    WaitCursor wait;
    const QString dbFile = data + QLatin1Char('/') + DbName;
    const QString part = data + QLatin1Char('/') + PartName;
    const QString bak = data + QLatin1Char('/') + BakName;

    // The new database is written beside the old one while that one is still open.
    removeLeftover(fsPath(part));
    const QString copyError = copyDatabase(source.get(), part);
    source.reset();
    if (!copyError.isEmpty()) {
        removeLeftover(fsPath(part));
        wait.release();
        Dialogs::showMessage(LanguageModule::langRestoreFailed() + QLatin1Char('\n') +
                             notCopied(fsPath(sourceFile), copyError));
        return;
    }

    if (MyDB)
        MyDB->close();
    MyDB.reset();

    const bool hadOld = fs::exists(itemStatus(fsPath(dbFile)));
    std::error_code ec;
    bool movedOld = false;
    // Puts the old database back where it was and connects it again.
    auto rollBack = [&](const QString &detail) {
        if (MyDB)
            MyDB->close();
        MyDB.reset();
        std::error_code err;
        QString message = LanguageModule::langRestoreFailed() + QLatin1Char('\n') + detail;
        if (movedOld) {
            fs::rename(fsPath(bak), fsPath(dbFile), err);
            if (err)
                message = withPath(LanguageModule::langRestoreNotPutBack(), bak) +
                          QLatin1Char('\n') + detail;
        } else if (!hadOld) {
            fs::remove(fsPath(dbFile), err);
        }
        removeLeftover(fsPath(part));
        DataLoaded = false;
        ReConnectDatabase();
        wait.release();
        reloadMainWindow();
        Dialogs::showMessage(message);
    };

    if (hadOld) {
        fs::rename(fsPath(dbFile), fsPath(bak), ec);
        if (ec) {
            rollBack(native(bak) + QStringLiteral(": ") + reason(ec));
            return;
        }
        movedOld = true;
    }
    if (const QString error = renameOver(part, dbFile); !error.isEmpty()) {
        rollBack(error);
        return;
    }
    DataLoaded = false;
    if (!ReConnectDatabase()) {
        rollBack(native(dbFile) + QStringLiteral(": ") + (MyDB ? MyDB->errorMessage() : QString()));
        return;
    }
    // The replaced database stays until the next restore; where it could not be renamed, it
    // stays under its temporary name.
    QString keptLine;
    if (hadOld) {
        const QString kept = data + QLatin1Char('/') + KeptName;
        fs::rename(fsPath(bak), fsPath(kept), ec);
        keptLine =
            QLatin1Char('\n') + withPath(LanguageModule::langRestoreKeptOld(), ec ? bak : kept);
    }

    QStringList failures;
    copyFolderItems(chosen, data, false, failures);
    takePortalPasswordKey(chosen, failures);
    // The attachment folders that just arrived count for the next contract id.
    LoadContractIdFloor();
    wait.release();
    reloadMainWindow();
    if (!failures.isEmpty()) {
        Dialogs::showMessage(LanguageModule::langRestoreIncomplete() + QLatin1Char('\n') +
                             failures.join(QLatin1Char('\n')) + keptLine);
        return;
    }
    const QString text = LanguageModule::langRestoreComplete() + native(data);
    ShowInfoLine(text);
    Dialogs::showMessage(text + keptLine);
}

}  // namespace Module1
