#include "core/Backup.h"

#include <sqlite3.h>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <tuple>

#include "core/BackupRecord.h"
#include "core/Clock.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/MainWindowHost.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "core/StatusLine.h"
#include "platform/FileCopy.h"
#include "platform/PrefsStore.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/SingleInstance.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace fs = std::filesystem;

namespace Module1 {

namespace {

const QString DbName = QStringLiteral("contract.rsd");
// Names that earlier versions left beside the database while they replaced it.
const QString PartName = QStringLiteral("contract.rsd.part");
const QString BakName = QStringLiteral("contract.rsd.bak");
const QString KeptName = QStringLiteral("contract.rsd.before-restore");
// The preferences travel with a backup copy, not into the data folder.
const QString PrefsName = QStringLiteral("preferences.json");
// A restore writes it first into the set it puts together. Where the data folder holds it, that
// set has taken the data folder's place and the restore is not finished yet.
const QString JournalName = QStringLiteral("restore-journal.json");
// Beside the data folder, its name with these endings: the set a restore puts together, the set
// the last restore replaced, and the one kept before that while it goes.
const char StagingEnding[] = ".restoring";
const char KeptEnding[] = ".before-restore";
const char OldKeptEnding[] = ".before-restore.old";
// Beside a backup copy: the copy being written, and the earlier one while the new one takes its
// place.
const char BackupPartEnding[] = ".part";
const char BackupOldEnding[] = ".part-old";
// Of many failures a message names this many; it counts them all.
constexpr qsizetype ShownFailures = 10;
constexpr qint64 MaxJournalBytes = 1024 * 1024;

BackupTestHooks &testHooks() {
    static BackupTestHooks hooks;
    return hooks;
}

void stepDone() {
    if (testHooks().step)
        testHooks().step();
}

fs::path fsPath(const QString &path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString qPath(const fs::path &path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

fs::path withEnding(const fs::path &path, const char *ending) {
    return fs::path(path.native() + ending);
}

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QString reason(const std::error_code &ec) {
    return QString::fromLocal8Bit(ec.message().c_str());
}

QString reasonText(int error) {
    return error == platform::FileChanged ? LanguageModule::langFileChangedWhileCopied()
                                          : platform::systemErrorText(error);
}

QString withPath(const QString &text, const QString &path) {
    return Texts::fillXX(text, native(path));
}

QString notCopied(const fs::path &path, const QString &why) {
    return withPath(LanguageModule::langItemNotCopied(), qPath(path)) + why;
}

QString pathError(const fs::path &path, const QString &why) {
    return native(qPath(path)) + QStringLiteral(": ") + why;
}

// Every failure counted, the first ones kept with their reasons.
class Failures {
public:
    void add(const QString &line) {
        ++m_count;
        if (m_shown.size() < ShownFailures)
            m_shown << line;
    }
    bool isEmpty() const { return m_count == 0; }
    const QStringList &shown() const { return m_shown; }
    // The lines kept, and with more than one failure their number in the text given.
    QString text(const QString &inAll) const {
        QString out = m_shown.join(QLatin1Char('\n'));
        if (m_count > 1)
            out += QLatin1Char('\n') + Texts::fillHash(inAll, QString::number(m_count));
        return out;
    }

private:
    QStringList m_shown;
    qsizetype m_count = 0;
};

// What a backup or a restore never copies from the top of a folder: the database (copied through
// SQLite) and the files SQLite and earlier restores keep beside it (copied as plain files they
// could undo or damage the copied database), the running program's lock, the preferences
// (they travel apart), a restore's journal and a backup's record.
bool isOwnItem(const QString &name) {
    const QString lock = platform::SingleInstance::lockFileName();
    if (name == lock || name == lock + QStringLiteral(".rmlock") || name == PrefsName ||
        name == JournalName || name == BackupRecord::fileName())
        return true;
    for (const QString &own : {DbName, PartName, BakName, KeptName}) {
        if (name == own || name == own + QStringLiteral("-journal") ||
            name == own + QStringLiteral("-wal") || name == own + QStringLiteral("-shm"))
            return true;
    }
    return false;
}

bool isLockName(const fs::path &name) {
    const QString lock = platform::SingleInstance::lockFileName();
    const QString text = qPath(name);
    return text == lock || text == lock + QStringLiteral(".rmlock");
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

bool agreedToReplace(const QString &folder, const QDate &date) {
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

bool isThere(const fs::path &path) {
    return fs::exists(itemStatus(path));
}

// Removes a backup copy, or a set a restore put together, so that at no moment it looks whole:
// its database goes first, and a restore takes no folder without one.
std::error_code removeCopy(const fs::path &folder) {
    std::error_code ec;
    if (!isThere(folder))
        return ec;
    if (fs::is_regular_file(itemStatus(folder / fsPath(DbName))))
        fs::remove(folder / fsPath(DbName), ec);
    ec.clear();
    fs::remove_all(folder, ec);
    return ec;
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
    // A FIFO or device under the name would hold the read, or never end it.
    if (platform::readRegularFileHead(file, 16, platform::Links::Refuse).bytes !=
        QByteArray("SQLite format 3\0", 16))
        return {};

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

// How a tree is copied: a backup copies links as links and records every item; a restore of a
// copy without a record leaves links and other special files out and says so.
struct TreeCopy {
    bool keepLinks = false;
    Failures *failures = nullptr;
    Failures *leftOut = nullptr;
    QList<BackupRecord::Item> *items = nullptr;
};

QByteArray below(const QByteArray &relative, const fs::path &name) {
    const QByteArray bytes = QByteArray::fromStdString(name.native());
    return relative.isEmpty() ? bytes : relative + '/' + bytes;
}

void copyTree(const fs::path &from, const fs::path &to, const QByteArray &relative, TreeCopy &copy);

void copyEntry(const fs::path &from, const fs::path &to, const QByteArray &relative,
               TreeCopy &copy) {
    using Kind = BackupRecord::Item::Kind;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(from, ec);
    if (ec) {
        copy.failures->add(notCopied(from, reason(ec)));
        return;
    }
    if (fs::is_directory(status)) {
        fs::create_directory(to, ec);
        if (ec) {
            copy.failures->add(notCopied(from, reason(ec)));
            return;
        }
        if (copy.items)
            copy.items->append({Kind::Folder, relative, 0, {}, {}});
        copyTree(from, to, relative, copy);
        return;
    }
    if (fs::is_symlink(status)) {
        if (!copy.keepLinks) {
            copy.leftOut->add(withPath(LanguageModule::langItemIsLink(), qPath(from)));
            return;
        }
        const fs::path target = fs::read_symlink(from, ec);
        if (!ec)
            fs::create_symlink(target, to, ec);
        if (ec) {
            copy.failures->add(notCopied(from, reason(ec)));
            return;
        }
        if (copy.items)
            copy.items->append(
                {Kind::Link, relative, 0, {}, QByteArray::fromStdString(target.native())});
        return;
    }
    int error = ENOTSUP;
    const std::optional<platform::FileDigest> digest =
        fs::is_regular_file(status) ? platform::copyWholeFile(from, to, &error) : std::nullopt;
    if (!digest) {
        // A restore leaves out what is no file; a backup without it is not whole.
        if (copy.leftOut && !fs::is_regular_file(status))
            copy.leftOut->add(notCopied(from, reasonText(error)));
        else
            copy.failures->add(notCopied(from, reasonText(error)));
        return;
    }
    if (copy.items)
        copy.items->append({Kind::File, relative, digest->size, digest->sha256, {}});
    stepDone();
}

// Copies the folder's items into `to`; at the top, all but the program's own items.
void copyTree(const fs::path &from, const fs::path &to, const QByteArray &relative,
              TreeCopy &copy) {
    std::error_code ec;
    fs::directory_iterator it(from, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (relative.isEmpty() && isOwnItem(qPath(name)))
            continue;
        copyEntry(it->path(), to / name, below(relative, name), copy);
    }
    if (ec)
        copy.failures->add(notCopied(from, reason(ec)));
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

// ---- Backup

QString writeRecord(const fs::path &copy, const BackupRecord::Record &record) {
    const fs::path file = copy / fsPath(BackupRecord::fileName());
    QString error;
    if (!platform::writeWholeFile(qPath(file), BackupRecord::toJson(record), &error))
        return pathError(file, error);
    return {};
}

// The preferences hold the portal password key, without which the copy's passwords cannot be
// read.
void copyPreferences(const fs::path &copy, QList<BackupRecord::Item> &items, Failures &failures) {
    const QString from = PreferencesFilePath();
    if (!QFileInfo::exists(from))
        return;
    const platform::FileBytes read =
        platform::readRegularFile(from, platform::PrefsStore::MaxFileSize);
    if (!read.ok()) {
        failures.add(notCopied(fsPath(from), Texts::unreadFileReason(read.outcome, read.reason,
                                                                     platform::PrefsStore::MaxFileSize)));
        return;
    }
    const QByteArray &bytes = read.bytes;
    QString error;
    if (!platform::writeWholeFile(qPath(copy / fsPath(PrefsName)), bytes, &error,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        failures.add(notCopied(fsPath(from), error));
        return;
    }
    items.append({BackupRecord::Item::Kind::File,
                  PrefsName.toUtf8(),
                  bytes.size(),
                  QCryptographicHash::hash(bytes, QCryptographicHash::Sha256),
                  {}});
    stepDone();
}

// Clears the copy's two other names, after giving the copy's own name back to an earlier copy
// that an interrupted backup left under the other one; then makes the new copy's folder.
QString prepareBackupPlaces(const fs::path &final, const fs::path &part, const fs::path &old) {
    std::error_code ec;
    if (!isThere(final) && fs::is_directory(itemStatus(old)))
        fs::rename(old, final, ec);
    for (const fs::path &leftover : {part, old}) {
        if (const std::error_code removed = removeCopy(leftover))
            return pathError(leftover, reason(removed));
    }
    fs::create_directory(part, ec);
    if (ec)
        return withPath(LanguageModule::langFolderNotCreated(), qPath(part)) +
               QStringLiteral(": ") + reason(ec);
    return {};
}

// Puts the finished copy in the earlier one's place: in one step where the file system can swap
// two names; elsewhere the earlier copy steps aside first, whole under its other name until the
// new one has the name.
QString placeBackup(const fs::path &part, const fs::path &final, const fs::path &old) {
    const fs::path folder = final.parent_path();
    std::error_code ec;
    if (!isThere(final)) {
        fs::rename(part, final, ec);
        if (ec)
            return pathError(final, reason(ec));
        stepDone();
        platform::syncFolder(folder);
        return {};
    }
    const int exchanged = testHooks().noExchange ? EINVAL : platform::exchangeNames(part, final);
    if (exchanged != 0 && !platform::exchangeUnsupported(exchanged))
        return pathError(final, platform::systemErrorText(exchanged));
    if (exchanged == 0) {
        stepDone();
        platform::syncFolder(folder);
        // The earlier copy, now under the other name.
        removeCopy(part);
        stepDone();
        return {};
    }
    fs::rename(final, old, ec);
    if (ec)
        return pathError(final, reason(ec));
    stepDone();
    fs::rename(part, final, ec);
    if (ec) {
        std::error_code back;
        fs::rename(old, final, back);
        return pathError(final, reason(ec));
    }
    stepDone();
    platform::syncFolder(folder);
    removeCopy(old);
    stepDone();
    return {};
}

// Writes the data folder's copy under the other name, with its record first as unfinished and,
// once every item is copied and on the disk, as complete; then gives it the copy's name.
void writeBackup(const fs::path &final, Failures &failures) {
    const fs::path part = withEnding(final, BackupPartEnding);
    const fs::path old = withEnding(final, BackupOldEnding);
    if (const QString error = prepareBackupPlaces(final, part, old); !error.isEmpty()) {
        failures.add(error);
        return;
    }
    BackupRecord::Record record;
    record.created = Clock::now();
    if (const QString error = writeRecord(part, record); !error.isEmpty()) {
        failures.add(error);
        removeCopy(part);
        return;
    }
    stepDone();

    const fs::path database = part / fsPath(DbName);
    if (const QString copyError = copyDatabase(db().handle(), qPath(database));
        !copyError.isEmpty()) {
        failures.add(notCopied(fsPath(db().databaseFile()), copyError));
    } else {
        int error = 0;
        if (const auto digest = platform::digestFile(database, &error))
            record.items.append({BackupRecord::Item::Kind::File,
                                 DbName.toUtf8(),
                                 digest->size,
                                 digest->sha256,
                                 {}});
        else
            failures.add(notCopied(fsPath(db().databaseFile()), reasonText(error)));
        stepDone();
    }
    TreeCopy copy{true, &failures, nullptr, &record.items};
    copyTree(fsPath(DataFolderPath()), part, {}, copy);
    copyPreferences(part, record.items, failures);

    if (failures.isEmpty()) {
        if (const int error = platform::syncFileSystem(part))
            failures.add(pathError(part, platform::systemErrorText(error)));
    }
    if (failures.isEmpty()) {
        record.complete = true;
        if (const QString error = writeRecord(part, record); !error.isEmpty())
            failures.add(error);
        else
            stepDone();
    }
    if (failures.isEmpty()) {
        if (const QString error = placeBackup(part, final, old); !error.isEmpty())
            failures.add(error);
    }
    if (!failures.isEmpty())
        removeCopy(part);
}

// ---- Restore

struct RestoreSource {
    QString folder;  // as chosen
    fs::path path;
    bool recorded = false;
    BackupRecord::Record record;
};

// The key of the copy's preferences, when they are a regular file of a size that preferences
// have and hold one.
std::optional<QString> keyIn(const fs::path &copy) {
    const fs::path file = copy / fsPath(PrefsName);
    // The preferences store refuses a file larger than preferences are.
    if (!fs::is_regular_file(itemStatus(file)))
        return std::nullopt;
    return PortalPasswordKeyIn(qPath(file));
}

// Why the copy cannot be restored as its record describes it: unfinished, or with files missing
// or changed since ("" for a copy that matches its record, or has none). The database and the
// preferences are read whole here; the other files are checked for their size, and read as
// they are copied.
QString checkRecord(RestoreSource &source) {
    using Kind = BackupRecord::Item::Kind;
    const QString notComplete = withPath(LanguageModule::langRestoreNotComplete(), source.folder);
    switch (BackupRecord::read(source.path, source.record)) {
        case BackupRecord::Reading::None:
            return {};
        case BackupRecord::Reading::Damaged:
            return notComplete;
        case BackupRecord::Reading::Read:
            break;
    }
    if (!source.record.complete)
        return notComplete;
    Failures problems;
    bool hasDatabase = false;
    // Every item lies in a real folder of the copy: a link to a folder is never followed.
    QSet<QByteArray> folders{QByteArray()};
    for (const BackupRecord::Item &item : std::as_const(source.record.items)) {
        const fs::path from = source.path / fs::path(item.path.toStdString());
        const QString missing = withPath(LanguageModule::langBackupFileMissing(), qPath(from));
        const QString changed = withPath(LanguageModule::langBackupFileChanged(), qPath(from));
        const qsizetype slash = item.path.lastIndexOf('/');
        if (!folders.contains(slash < 0 ? QByteArray() : item.path.left(slash))) {
            problems.add(missing);
            continue;
        }
        const fs::file_status status = itemStatus(from);
        if (item.kind == Kind::Folder) {
            if (fs::is_directory(status))
                folders.insert(item.path);
            else
                problems.add(missing);
            continue;
        }
        if (item.kind == Kind::Link)
            continue;
        hasDatabase = hasDatabase || item.path == DbName.toUtf8();
        std::error_code ec;
        if (!fs::exists(status)) {
            problems.add(missing);
        } else if (!fs::is_regular_file(status) || qint64(fs::file_size(from, ec)) != item.size ||
                   ec) {
            problems.add(changed);
        } else if (item.path == DbName.toUtf8() || item.path == PrefsName.toUtf8()) {
            int error = 0;
            const std::optional<platform::FileDigest> digest = platform::digestFile(from, &error);
            if (!digest || digest->sha256 != item.sha256)
                problems.add(changed);
        }
    }
    if (!hasDatabase)
        return notComplete;
    if (!problems.isEmpty())
        return withPath(LanguageModule::langRestoreNotMatching(), source.folder) +
               QLatin1Char('\n') + problems.text(LanguageModule::langFilesNotMatchingInAll());
    source.recorded = true;
    return {};
}

// Where a restore works: the data folder (its real folder when its name is a link) and, beside
// it, the set being put together, the kept set and the one kept before.
struct RestorePlaces {
    fs::path data;
    fs::path staging;
    fs::path kept;
    fs::path oldKept;
};

RestorePlaces restorePlaces() {
    QString data = canonical(DataFolderPath());
    if (data.isEmpty())
        data = QDir::cleanPath(DataFolderPath());
    const fs::path folder = fsPath(data);
    return {folder, withEnding(folder, StagingEnding), withEnding(folder, KeptEnding),
            withEnding(folder, OldKeptEnding)};
}

// What a start needs to finish an interrupted restore.
struct Journal {
    QString source;
    QString oldKey;
    std::optional<QString> newKey;
    bool ready = false;  // the new set is whole and on the disk
};

const QString SourceKey = QStringLiteral("source");
const QString OldKeyKey = QStringLiteral("replacedKey");
const QString NewKeyKey = QStringLiteral("key");
const QString ReadyKey = QStringLiteral("ready");

QString writeJournal(const fs::path &folder, const Journal &journal) {
    QJsonObject object{
        {SourceKey, journal.source}, {OldKeyKey, journal.oldKey}, {ReadyKey, journal.ready}};
    if (journal.newKey)
        object.insert(NewKeyKey, *journal.newKey);
    const fs::path file = folder / fsPath(JournalName);
    QString error;
    // It holds the password keys.
    if (!platform::writeWholeFile(qPath(file), QJsonDocument(object).toJson(), &error,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return pathError(file, error);
    platform::syncFolder(folder);
    return {};
}

std::optional<Journal> readJournal(const fs::path &file) {
    const platform::FileBytes read = platform::readRegularFile(
        platform::pathName(file), MaxJournalBytes, platform::Links::Refuse);
    if (!read.ok())
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(read.bytes).object();
    if (!object.value(SourceKey).isString())
        return std::nullopt;
    Journal journal{object.value(SourceKey).toString(), object.value(OldKeyKey).toString(),
                    std::nullopt, object.value(ReadyKey).toBool()};
    if (object.value(NewKeyKey).isString())
        journal.newKey = object.value(NewKeyKey).toString();
    return journal;
}

// The running program's lock goes along into the new set: the same file under a second name,
// so that the data folder stays locked once the sets have swapped.
void takeLockAlong(const fs::path &data, const fs::path &staging) {
    const fs::path name = fsPath(platform::SingleInstance::lockFileName());
    if (!fs::is_regular_file(itemStatus(data / name)))
        return;
    std::error_code ec;
    fs::create_hard_link(data / name, staging / name, ec);
    // Without hard links a copy names the same running program.
    int error = 0;
    if (ec)
        platform::copyWholeFile(data / name, staging / name, &error);
}

// The items of a copy with a record, as the record has them; each file is checked against its
// size and digest as it is copied.
void stageRecorded(const RestoreSource &source, const fs::path &staging, Failures &failures,
                   Failures &leftOut) {
    using Kind = BackupRecord::Item::Kind;
    for (const BackupRecord::Item &item : source.record.items) {
        const qsizetype slash = item.path.indexOf('/');
        if (isOwnItem(QFile::decodeName(slash < 0 ? item.path : item.path.left(slash))))
            continue;
        const fs::path relative(item.path.toStdString());
        const fs::path from = source.path / relative;
        const fs::path to = staging / relative;
        std::error_code ec;
        if (item.kind == Kind::Folder) {
            fs::create_directories(to, ec);
            if (ec)
                failures.add(notCopied(from, reason(ec)));
            continue;
        }
        if (item.kind == Kind::Link) {
            leftOut.add(withPath(LanguageModule::langItemIsLink(), qPath(from)));
            continue;
        }
        fs::create_directories(to.parent_path(), ec);
        int error = 0;
        const std::optional<platform::FileDigest> digest =
            ec ? std::nullopt : platform::copyWholeFile(from, to, &error);
        if (!digest)
            failures.add(notCopied(from, ec ? reason(ec) : reasonText(error)));
        else if (digest->size != item.size || digest->sha256 != item.sha256)
            failures.add(withPath(LanguageModule::langBackupFileChanged(), qPath(from)));
        else
            stepDone();
    }
}

// Puts the new set together beside the data folder: the journal first, then the database, the
// other items and the running program's lock; once every byte is on the disk, the journal says
// the set is ready.
bool stageRestore(const RestoreSource &source, sqlite3 *sourceDb, const RestorePlaces &at,
                  const Journal &journal, Failures &failures, Failures &leftOut) {
    if (const std::error_code ec = removeCopy(at.staging)) {
        failures.add(pathError(at.staging, reason(ec)));
        return false;
    }
    std::error_code ec;
    fs::create_directory(at.staging, ec);
    if (ec) {
        failures.add(withPath(LanguageModule::langFolderNotCreated(), qPath(at.staging)) +
                     QStringLiteral(": ") + reason(ec));
        return false;
    }
    if (const QString error = writeJournal(at.staging, journal); !error.isEmpty()) {
        failures.add(error);
        return false;
    }
    stepDone();
    if (const QString error = copyDatabase(sourceDb, qPath(at.staging / fsPath(DbName)));
        !error.isEmpty()) {
        failures.add(notCopied(source.path / fsPath(DbName), error));
        return false;
    }
    stepDone();
    if (source.recorded) {
        stageRecorded(source, at.staging, failures, leftOut);
    } else {
        TreeCopy copy{false, &failures, &leftOut, nullptr};
        copyTree(source.path, at.staging, {}, copy);
    }
    if (!failures.isEmpty())
        return false;
    takeLockAlong(at.data, at.staging);
    if (const int error = platform::syncFileSystem(at.staging)) {
        failures.add(pathError(at.staging, platform::systemErrorText(error)));
        return false;
    }
    Journal ready = journal;
    ready.ready = true;
    if (const QString error = writeJournal(at.staging, ready); !error.isEmpty()) {
        failures.add(error);
        return false;
    }
    stepDone();
    return true;
}

// The set the last restore kept steps aside for the one this restore replaces.
QString stepAsideKept(const RestorePlaces &at) {
    if (!isThere(at.kept))
        return {};
    if (const std::error_code removed = removeCopy(at.oldKept))
        return pathError(at.oldKept, reason(removed));
    std::error_code ec;
    fs::rename(at.kept, at.oldKept, ec);
    return ec ? pathError(at.kept, reason(ec)) : QString();
}

void putBackKept(const RestorePlaces &at) {
    std::error_code ec;
    if (!isThere(at.kept) && fs::is_directory(itemStatus(at.oldKept)))
        fs::rename(at.oldKept, at.kept, ec);
}

enum class Swapped { No, Exchanged, Renamed };

// Gives the new set the data folder's name. Where the file system can, the two sets swap names in
// one step. Elsewhere the data folder's set first takes the kept name, and for a moment the new
// set has only its own: a start then finds it ready there and finishes the restore.
Swapped swapIn(const RestorePlaces &at, QString *error) {
    const int exchanged =
        testHooks().noExchange ? EINVAL : platform::exchangeNames(at.staging, at.data);
    if (exchanged == 0) {
        stepDone();
        platform::syncFolder(at.data.parent_path());
        return Swapped::Exchanged;
    }
    if (!platform::exchangeUnsupported(exchanged)) {
        *error = pathError(at.data, platform::systemErrorText(exchanged));
        return Swapped::No;
    }
    if (const QString aside = stepAsideKept(at); !aside.isEmpty()) {
        *error = aside;
        return Swapped::No;
    }
    std::error_code ec;
    fs::rename(at.data, at.kept, ec);
    if (ec) {
        *error = pathError(at.data, reason(ec));
        putBackKept(at);
        return Swapped::No;
    }
    stepDone();
    fs::rename(at.staging, at.data, ec);
    if (ec) {
        *error = pathError(at.data, reason(ec));
        std::error_code back;
        fs::rename(at.kept, at.data, back);
        putBackKept(at);
        return Swapped::No;
    }
    stepDone();
    platform::syncFolder(at.data.parent_path());
    return Swapped::Renamed;
}

// Puts the replaced set back in the data folder's place; the new set is under its own name again.
bool swapBack(const RestorePlaces &at, Swapped how) {
    std::error_code ec;
    if (how == Swapped::Exchanged)
        return platform::exchangeNames(at.staging, at.data) == 0;
    fs::rename(at.data, at.staging, ec);
    if (!ec)
        fs::rename(at.kept, at.data, ec);
    if (ec)
        return false;
    putBackKept(at);
    return true;
}

// Once the new set has the data folder's name: the set it replaced takes the kept name with the
// password key its passwords were enciphered under, the new set's key comes into force, and the
// journal goes. A kill anywhere here leaves it for the next start to finish. Gives the folder
// that keeps the replaced set, or nothing when that set held nothing.
fs::path completeRestore(const RestorePlaces &at, const Journal &journal, QStringList &problems) {
    fs::path kept = at.kept;
    std::error_code ec;
    if (fs::is_directory(itemStatus(at.staging))) {
        if (const QString error = stepAsideKept(at); !error.isEmpty()) {
            problems << error;
            kept = at.staging;
        } else {
            fs::rename(at.staging, at.kept, ec);
            if (ec) {
                problems << pathError(at.kept, reason(ec));
                kept = at.staging;
            }
        }
        stepDone();
    }
    // The replaced run's lock: a second name of the file that locks the data folder now.
    const QString lock = platform::SingleInstance::lockFileName();
    for (const QString &name : {lock, QString(lock + QStringLiteral(".rmlock"))}) {
        if (!kept.empty())
            fs::remove(kept / fsPath(name), ec);
    }
    if (!fs::is_directory(itemStatus(kept))) {
        kept.clear();
    } else if (fs::is_empty(kept, ec) && !ec) {
        fs::remove(kept, ec);
        kept.clear();
    } else if (!journal.oldKey.isEmpty() && !isThere(kept / fsPath(PrefsName))) {
        if (!WritePortalPasswordKeyTo(qPath(kept / fsPath(PrefsName)), journal.oldKey))
            problems << LanguageModule::langCannotWriteSettings() + QStringLiteral(": ") +
                            native(qPath(kept / fsPath(PrefsName)));
        stepDone();
    }
    if (journal.newKey && *journal.newKey != PortalPasswordKey()) {
        if (!SavePortalPasswordKey(*journal.newKey))
            problems << LanguageModule::langCannotWriteSettings() + QStringLiteral(": ") +
                            native(PreferencesFilePath());
        stepDone();
    }
    if (isThere(at.oldKept)) {
        removeCopy(at.oldKept);
        stepDone();
    }
    fs::remove(at.data / fsPath(JournalName), ec);
    platform::syncFolder(at.data);
    stepDone();
    return kept;
}

// True when the folder holds nothing but a lock (or is not there).
bool holdsOnlyLock(const fs::path &folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!isLockName(it->path().filename()))
            return false;
    }
    return true;
}

// The new set's items take their places in the data folder, which holds only this start's lock.
QString moveIntoData(const RestorePlaces &at) {
    std::error_code ec;
    if (!isThere(at.data)) {
        fs::rename(at.staging, at.data, ec);
        return ec ? pathError(at.data, reason(ec)) : QString();
    }
    fs::directory_iterator it(at.staging, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (isLockName(name))
            continue;
        std::error_code moved;
        fs::rename(it->path(), at.data / name, moved);
        if (moved)
            return pathError(at.data / name, reason(moved));
    }
    if (ec)
        return pathError(at.staging, reason(ec));
    removeCopy(at.staging);
    return {};
}

QString finishedText(const QString &source, const fs::path &kept, const QStringList &problems) {
    QString text = withPath(LanguageModule::langRestoreInterruptedFinished(), source);
    if (!kept.empty())
        text += QLatin1Char('\n') + withPath(LanguageModule::langRestoreKeptOld(), qPath(kept));
    for (const QString &problem : problems)
        text += QLatin1Char('\n') + problem;
    return text;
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

void setBackupTestHooks(BackupTestHooks hooks) {
    testHooks() = std::move(hooks);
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

    Failures failures;
    if (canonicalChosen.isEmpty())
        failures.add(withPath(LanguageModule::langFolderNotCreated(), copyPath));
    else
        writeBackup(fsPath(copyPath), failures);
    if (!failures.isEmpty()) {
        Dialogs::showMessage(LanguageModule::langBackupFailed() + QLatin1Char('\n') +
                             failures.text(LanguageModule::langItemsNotCopiedInAll()));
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
    // What an interrupted restore put together is no backup, and the restore would remove it.
    const RestorePlaces at = restorePlaces();
    if (canonicalChosen == qPath(at.staging) || canonicalChosen == qPath(at.oldKept)) {
        Dialogs::showMessage(withPath(LanguageModule::langRestoreNotComplete(), chosen));
        return;
    }
    RestoreSource source{chosen, fsPath(chosen), false, {}};
    if (const QString refusal = checkRecord(source); !refusal.isEmpty()) {
        Dialogs::showMessage(refusal);
        return;
    }
    const QString sourceFile = chosen + QLatin1Char('/') + DbName;
    SqliteHandle sourceDb = openValidSource(sourceFile);
    if (!sourceDb) {
        Dialogs::showMessage(withPath(LanguageModule::langRestoreInvalid(), sourceFile));
        return;
    }
    const QDate date = source.recorded && source.record.created.isValid()
                           ? source.record.created.toLocalTime().date()
                           : dateInName(chosen);
    if (!agreedToReplace(chosen, date))
        return;

    WaitCursor wait;
    const Journal journal{native(chosen), PortalPasswordKey(), keyIn(source.path), false};
    Failures failures;
    Failures leftOut;
    const bool staged = stageRestore(source, sourceDb.get(), at, journal, failures, leftOut);
    sourceDb.reset();
    if (!staged) {
        removeCopy(at.staging);
        wait.release();
        Dialogs::showMessage(LanguageModule::langRestoreFailed() + QLatin1Char('\n') +
                             failures.text(LanguageModule::langItemsNotCopiedInAll()));
        return;
    }

    if (MyDB)
        MyDB->close();
    MyDB.reset();
    // The data folder's set again, after a failure.
    auto reconnectOld = [&wait](const QString &message) {
        if (MyDB)
            MyDB->close();
        MyDB.reset();
        DataLoaded = false;
        ReConnectDatabase();
        wait.release();
        reloadMainWindow();
        Dialogs::showMessage(message);
    };
    QString swapError;
    const Swapped swapped = swapIn(at, &swapError);
    if (swapped == Swapped::No) {
        removeCopy(at.staging);
        reconnectOld(LanguageModule::langRestoreFailed() + QLatin1Char('\n') + swapError);
        return;
    }
    DataLoaded = false;
    if (!ReConnectDatabase()) {
        const QString detail =
            pathError(at.data / fsPath(DbName), MyDB ? MyDB->errorMessage() : QString());
        if (MyDB)
            MyDB->close();
        MyDB.reset();
        if (!swapBack(at, swapped)) {
            reconnectOld(withPath(LanguageModule::langRestoreNotPutBack(),
                                  qPath(swapped == Swapped::Exchanged ? at.staging : at.kept)) +
                         QLatin1Char('\n') + detail);
            return;
        }
        removeCopy(at.staging);
        reconnectOld(LanguageModule::langRestoreFailed() + QLatin1Char('\n') + detail);
        return;
    }

    QStringList problems;
    const fs::path kept = completeRestore(at, journal, problems);
    // The attachment folders that just arrived count for the next contract id.
    LoadContractIdFloor();
    wait.release();
    reloadMainWindow();
    const QString keptLine =
        kept.empty()
            ? QString()
            : QLatin1Char('\n') + withPath(LanguageModule::langRestoreKeptOld(), qPath(kept));
    if (!leftOut.isEmpty() || !problems.isEmpty()) {
        QStringList lines;
        if (!leftOut.isEmpty())
            lines << leftOut.text(LanguageModule::langItemsNotCopiedInAll());
        lines << problems;
        Dialogs::showMessage(LanguageModule::langRestoreIncomplete() + QLatin1Char('\n') +
                             lines.join(QLatin1Char('\n')) + keptLine);
        return;
    }
    const QString text = LanguageModule::langRestoreComplete() + native(data);
    ShowInfoLine(text);
    Dialogs::showMessage(text + keptLine);
}

void FinishInterruptedRestore() {
    const RestorePlaces at = restorePlaces();
    const fs::path inData = at.data / fsPath(JournalName);
    if (isThere(inData)) {
        // The new set has the data folder's place.
        const Journal journal = readJournal(inData).value_or(Journal{});
        QStringList problems;
        const fs::path kept = completeRestore(at, journal, problems);
        Dialogs::showMessage(finishedText(journal.source, kept, problems));
        return;
    }
    if (!isThere(at.staging)) {
        putBackKept(at);
        return;
    }
    const std::optional<Journal> journal = readJournal(at.staging / fsPath(JournalName));
    if (!journal && FindDBFile(qPath(at.staging))) {
        // The set a restore replaced, left under this name where it could not take the kept
        // one: kept, as the restore said, until the next restore.
        putBackKept(at);
        return;
    }
    if (journal && journal->ready && holdsOnlyLock(at.data)) {
        // Interrupted between the two renames where the sets cannot swap names in one step: the
        // data folder's set has the kept name, the new one is whole under its own.
        QStringList problems;
        if (const QString error = moveIntoData(at); !error.isEmpty()) {
            Dialogs::showMessage(error);
            return;
        }
        const fs::path kept = completeRestore(at, *journal, problems);
        Dialogs::showMessage(finishedText(journal->source, kept, problems));
        return;
    }
    // Interrupted before the swap: the data folder holds its set as it was.
    removeCopy(at.staging);
    putBackKept(at);
    if (journal)
        Dialogs::showMessage(withPath(LanguageModule::langRestoreInterrupted(), journal->source));
}

}  // namespace Module1
