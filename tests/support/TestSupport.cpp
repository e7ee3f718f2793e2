/*
 * Gives tests scratch folders, replacements for the desktop and the user's answers, a database in
 * a known state, and disk and database faults made on purpose. Folders are built from HOME, so it
 * must point at the test's home before these helpers run. The catchers and the file size cap act
 * through process-wide hooks, set on construction and cleared or put back on destruction, so their
 * scope is the span in which they work. The database helpers share the program's connection in
 * Module1::MyDB, and those that replace or damage its file drop that connection first.
 */
#include "support/TestSupport.h"

#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SupportMail.h"
#include "core/WebLinks.h"
#include "mainwindow/Window2.h"
#include "platform/Database.h"
#include "platform/FileNames.h"
#include "texts/Texts.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <QtTest/QtTest>
#include <cerrno>
#include <cstring>

namespace testsupport {

QString homeDir() {
    return qEnvironmentVariable("HOME");
}

// A second call with the same name empties the folder the first one returned, so two folders in
// use at once need different names.
QString freshDir(const QString &name) {
    QDir dir(homeDir() + QStringLiteral("/scratch/") + name);
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

QString documentsDir() {
    const QString dir = homeDir() + QStringLiteral("/Documents");
    QDir().mkpath(dir);
    return dir;
}

QString picturesDir() {
    const QString dir = homeDir() + QStringLiteral("/Pictures");
    QDir().mkpath(dir);
    return dir;
}

QString shownToolTip(QWidget *widget) {
    // A tip put up first is replaced by the widget's own; left standing, the widget has none.
    const QString none = QStringLiteral("(none)");
    const QPoint at = widget->mapToGlobal(QPoint(1, 1));
    QToolTip::showText(at, none, widget);
    // sendEvent delivers the event before it returns, so the tip can be read straight after it
    // without waiting for a hover delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), at);
    QApplication::sendEvent(widget, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    return shown == none ? QString() : shown;
}

void writeFile(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(data);
}

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
}

// The folders are made one level at a time from the encoded bytes: for "/a/b/f" the search starts
// behind the leading slash and makes "/a", then "/a/b". The results of mkdir are not looked at,
// since a folder already there fails too; a folder truly missing shows when the open fails. A
// short write ends the test process as well.
void writeRawNamedFile(const QString &path, const QByteArray &data) {
    const QByteArray name = platform::encodeFileName(path);
    for (qsizetype slash = name.indexOf('/', 1); slash > 0; slash = name.indexOf('/', slash + 1))
        ::mkdir(name.left(slash).constData(), 0777);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data.constData(), size_t(data.size())) != ssize_t(data.size()))
        qFatal("cannot write %s", name.constData());
    ::close(fd);
}

QByteArray rawNamedFileBytes(const QString &path) {
    const int fd = ::open(platform::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArrayLiteral("<missing>");
    QByteArray bytes;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, got);
    ::close(fd);
    return bytes;
}

// Both openers append to the one list, so web and mail links stand in the order they came. They
// capture this, which is why the catcher cannot be copied and has to clear them before it goes.
UrlCatcher::UrlCatcher() {
    Module1::setUrlOpener([this](const QUrl &url) {
        urls << url;
        return true;
    });
    SupportMail::setUrlOpener([this](const QUrl &url) { urls << url; });
}

UrlCatcher::~UrlCatcher() {
    Module1::setUrlOpener({});
    SupportMail::setUrlOpener({});
}

// A window that deletes on close is only marked by close() and stays valid during the loop. The
// deferred deletes are then sent by hand, because a test function may not return to an event loop
// that would do it.
void closeAllWindows() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && !qobject_cast<QMenu *>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DialogCatcher::DialogCatcher() {
    // Each catcher starts as a new run: every save kind in its default folder.
    Dialogs::forgetSaveFolders();
    Dialogs::setDetailedMessageHandler([this](const QString &text, const QString &detail) {
        messages << text;
        details << detail;
        if (onMessage)
            onMessage(text);
    });
    // The question is recorded and onQuestion run before an answer is taken, so the hook can look
    // at the question and still add the answer to it.
    Dialogs::setQuestionHandler([this](const Dialogs::Question &question) {
        questions << question.text;
        askedQuestions << question;
        if (onQuestion)
            onQuestion(question);
        return answers.isEmpty() ? Dialogs::Answer::No : answers.takeFirst();
    });
    Dialogs::setFolderChooser([this](const Dialogs::FolderRequest &request) {
        folderRequests << request;
        return folderAnswer;
    });
    // An answer "a.pdf\nb.pdf" becomes two paths when several files are asked for; for any other
    // kind it stays one path, line break included.
    Dialogs::setFileChooser([this](const Dialogs::FileRequest &request) {
        fileRequests << request;
        const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        if (answer.isEmpty())
            return QStringList();
        return request.kind == Dialogs::FileRequest::Kind::OpenSeveral
                   ? answer.split(QLatin1Char('\n'))
                   : QStringList{answer};
    });
}

DialogCatcher::~DialogCatcher() {
    Dialogs::setMessageHandler({});
    Dialogs::setQuestionHandler({});
    Dialogs::setFolderChooser({});
    Dialogs::setFileChooser({});
}

// The program's connection is let go before its file and data folder are removed, so that
// StartupDatabase starts from nothing. The statements stop at the first failure, and those before
// it stay in effect.
bool freshDatabase(const QStringList &statements) {
    Module1::MyDB.reset();
    QFile::remove(Module1::DatabaseFilePath());
    QDir(Module1::DataFolderPath()).removeRecursively();
    if (!Module1::StartupDatabase())
        return false;
    platform::Database &db = Module1::db();
    for (const QString &sql : statements) {
        if (!db.execute(sql)) {
            qWarning("fixture statement failed: %s", qPrintable(sql));
            return false;
        }
    }
    return true;
}

namespace {
// Numbers the folders "failing-1", "failing-2" and so on, so that a new target does not empty the
// folder of one still in use.
int failingTargets = 0;
}

// The fixture is written with no size limit in force, as the earlier file is 50 bytes long and
// would not fit under the 16 that save() allows. The snapshot in before comes last, so that it
// includes what the switch made.
FailingTarget::FailingTarget(Fault fault, const QString &fileName)
    : fault(fault), folder(freshDir(QStringLiteral("failing-%1").arg(++failingTargets))) {
    switch (fault) {
        case Fault::DiskFull:
            path = folder + QLatin1Char('/') + fileName;
            earlier = QByteArrayLiteral("an earlier file that the save must leave as it is\n");
            writeFile(path, earlier);
            break;
        case Fault::MissingFolder:
            path = folder + QStringLiteral("/missing/") + fileName;
            break;
        // The path itself becomes a folder, and the file inside keeps it from being removed as an
        // empty one.
        case Fault::NameOfAFolder:
            path = folder + QLatin1Char('/') + fileName;
            writeFile(path + QStringLiteral("/inside.txt"), "kept");
            break;
    }
    before = contents();
}

// Only the full disk needs something in force during the save; the other faults already lie in the
// folder.
void FailingTarget::save(const std::function<void()> &save) const {
    if (fault == Fault::DiskFull)
        withFileSizeLimit(16, save);
    else
        save();
}

// Only the soft limit is lowered: an ordinary process may not raise a hard limit again, and the
// destructor has to. The signal is ignored before the limit drops, so no write can meet the limit
// while SIGXFSZ still ends the process. With a cap of 16, a 40-byte write to a new file stores 16
// bytes and the next one fails. The limit counts for every thread.
FileSizeCap::FileSizeCap(qint64 bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_old = limit.rlim_cur;
    limit.rlim_cur = rlim_t(bytes);
    m_oldSignal = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Undoes the constructor in reverse, the limit first and then the signal. Caps may be nested if
// the inner one goes first, as each puts back what it found.
FileSizeCap::~FileSizeCap() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_old);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, m_oldSignal);
}

void withFileSizeLimit(qint64 bytes, const std::function<void()> &work) {
    const FileSizeCap cap(bytes);
    work();
}

// The full disk is played by a size limit, so the system's reason is EFBIG and not ENOSPC.
QString FailingTarget::diskFullReason() {
    return QString::fromLocal8Bit(strerror(EFBIG));
}

QStringList FailingTarget::contents() const {
    return folderContents(folder);
}

QStringList folderContents(const QString &folder, const QStringList &leaveOut) {
    QStringList out;
    // The System flag brings in FIFOs, devices and broken links, which would otherwise be left out
    // without notice. Links to folders are listed but not entered.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        // Only the first part of the path is compared: leaving out "a" drops "a/b.txt" too, but
        // not "c/a".
        if (leaveOut.contains(name.section(QLatin1Char('/'), 0, 0)))
            continue;
        // Links are handled before folders and files, because isDir() and isFile() answer for the
        // link's target.
        if (entry.isSymLink()) {
            out << name + QStringLiteral(" -> ") + entry.symLinkTarget();
            continue;
        }
        if (entry.isDir()) {
            out << name + QLatin1Char('/');
            continue;
        }
        // A FIFO or device is never opened: reading it may wait or never end.
        if (!entry.isFile()) {
            out << name + QStringLiteral(" (special)");
            continue;
        }
        QFile file(entry.filePath());
        file.open(QIODevice::ReadOnly);
        out << name + QLatin1Char(' ') +
                   QString::fromLatin1(
                       QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
    }
    // The iterator promises no order, so two listings can only be compared once sorted.
    out.sort();
    return out;
}

// A column name cannot be bound as a parameter, so it is put into the SQL as it stands and must
// come from the test itself. The second connection sees only what has been committed.
QVariant storedColumn(qint64 id, const QString &name) {
    platform::Database other;
    other.setDatabaseFile(Module1::DatabaseFilePath());
    if (!other.connect())
        return QStringLiteral("<no connection>");
    return other.scalar(QStringLiteral("SELECT %1 FROM vertrag WHERE vID = ?").arg(name), {id});
}

namespace {

QStringList namesFrom(platform::Statement statement) {
    QStringList names;
    while (statement.step())
        names << statement.text(0);
    return names;
}

const QString NamesInOrder = QStringLiteral("SELECT vbezeichnung FROM vertrag ORDER BY vID");

}  // namespace

QStringList contractNames(const QString &path) {
    platform::Database db(path);
    if (!db.connect())
        return {QStringLiteral("<cannot open>")};
    return namesFrom(db.prepare(NamesInOrder));
}

QStringList contractNames() {
    return namesFrom(Module1::db().prepare(NamesInOrder));
}

// The connection is closed first, as pages in its cache could hide the damage. If the page cannot
// be damaged, MyDB stays empty.
bool damageOpenDatabase(const QString &table, bool root) {
    const QString file = Module1::DatabaseFilePath();
    Module1::MyDB.reset();
    if (!damageTablePage(file, table, root))
        return false;
    Module1::MyDB = std::make_shared<platform::Database>(file);
    return Module1::db().connect();
}

QString damagedDatabaseMessage() {
    return LanguageModule::langDBError() + QLatin1Char('\n') +
           Module1::ShellPath(Module1::DatabaseFilePath()) +
           QStringLiteral("\nThe file is damaged. Restore a backup with File > Restore all data.");
}

// These are process-wide settings that nothing here puts back, so they also hold for later tests
// in the same process.
void setUpMainWindowTests() {
    Window2::registerAsMainWindow();
    Window2::setModalRunner([](QWidget *window) { window->close(); });
    Module1::AllowCalendarAccess = false;
    Module1::AllowContactsAccess = false;
    Module1::UsemacOSContacts = false;
    Module1::CreateTerminAuto = false;
    Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
}

// The inner block closes the connection before the file is written directly. The leaf is picked in
// page number order: of 5 leaves, 5 / 2 = 2 are skipped and the third is taken. A table of a
// single page has its root as its only leaf. The dbstat table exists only where SQLite was built
// with it.
bool damageTablePage(const QString &path, const QString &table, bool root) {
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        platform::Database db(path);
        if (!db.connect())
            return false;
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        page = root ? db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                                {table})
                          .toLongLong()
                    : db.scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?1 AND "
                                               "pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET "
                                               "(SELECT count(*) / 2 FROM dbstat WHERE name = ?1 "
                                               "AND pagetype = 'leaf')"),
                                {table})
                          .toLongLong();
    }
    QFile f(path);
    // Pages count from 1, so page 5 of 4096 bytes starts at 16384. Page 1 is refused because it
    // holds the file header and the schema, and 0 means that no page was found.
    if (page < 2 || pageSize <= 0 || !f.open(QIODevice::ReadWrite) ||
        !f.seek((page - 1) * pageSize))
        return false;
    // The four bytes fill the page exactly, 1024 times for 4096 bytes. The first, 0xde, is no
    // b-tree page type, so SQLite reports the page as corrupt when it reads it.
    return f.write(QByteArray("\xde\xad\xbe\xef", 4).repeated(int(pageSize / 4))) == pageSize;
}

}  // namespace testsupport
