#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/Dialogs.h"

namespace testsupport {

using Factory = std::function<std::unique_ptr<QObject>()>;

struct Registrar {
    Registrar(const char *name, Factory factory);
};

// How long a test waits for work of another thread, process or the file system to show (a
// report built, a dictionary loaded, a change seen): what a slow machine, loaded on both its
// cores, may need, many times over. A wait by condition ends as soon as the condition holds.
constexpr int WorkTimeoutMs = 30000;

// The temporary home of this test process (set before the application object exists).
QString homeDir();
// A fresh, empty folder below the temporary home.
QString freshDir(const QString &name);
// The desktop's Documents and Pictures folders of the temporary home, made when missing.
QString documentsDir();
QString picturesDir();
// The tooltip that a shown widget shows when the pointer rests on it; "" when it shows none.
QString shownToolTip(QWidget *widget);
// Closes every top-level window (menus aside) and deletes those that delete on close.
void closeAllWindows();
// Writes bytes into a file, creating its folder.
void writeFile(const QString &path, const QByteArray &data);
// The bytes of a file; "<missing>" when it cannot be read, which no file a test compares holds.
QByteArray fileBytes(const QString &path);
// The same for a path that may hold names that are not UTF-8, kept as platform::decodeFileName
// keeps them, which QFile cannot reach.
void writeRawNamedFile(const QString &path, const QByteArray &data);
QByteArray rawNamedFileBytes(const QString &path);
// Every file, folder and link below the folder, sorted: "name/" for a folder, "name -> target"
// for a link, "name <digest of its bytes>" for a file; the top-level names in leaveOut are left
// out.
QStringList folderContents(const QString &folder, const QStringList &leaveOut = {});
// A new database in an emptied data folder, with its sample rows, then these statements run in
// order. False, with the failing statement in the log, when any step fails.
bool freshDatabase(const QStringList &statements = {});
// One column of a stored contract, read over a connection of its own, as the file holds it.
QVariant storedColumn(qint64 id, const QString &name);
// The names of the contracts in the order of their ids: in the database file at `path`, read
// over a connection of its own ("<cannot open>" when it does not open), or in the program's
// open database.
QStringList contractNames(const QString &path);
QStringList contractNames();
// Writes noise over one page of `table` in the database file at `path`, which no connection
// holds open, as a failing disk would: its root page, or else the leaf halfway along it. The
// schema still reads. False when the table has no such page.
bool damageTablePage(const QString &path, const QString &table, bool root);
// The same under the running program: its database closed, one page of `table` damaged, and the
// file opened again as the program's database. False when a step fails.
bool damageOpenDatabase(const QString &table, bool root = false);
// What the program says of its database file with damaged pages.
QString damagedDatabaseMessage();

// For tests of the main window over contracts of their own: it is registered as the program's
// main window, a modal window closes as it opens, and neither calendars nor contacts are reached
// nor events made by themselves; the list is in the order of the names.
void setUpMainWindowTests();

// While it lives no file of this process grows past `bytes`: a write beyond fails with EFBIG,
// as on a full disk, where the signal would end the process.
class FileSizeCap {
public:
    explicit FileSizeCap(qint64 bytes);
    ~FileSizeCap();
    FileSizeCap(const FileSizeCap &) = delete;
    FileSizeCap &operator=(const FileSizeCap &) = delete;

private:
    unsigned long long m_old = 0;
    void (*m_oldSignal)(int) = nullptr;
};
// Runs work under a FileSizeCap of `bytes`.
void withFileSizeLimit(qint64 bytes, const std::function<void()> &work);

// A file that a save cannot write, in a fresh folder: a disk that fills after a few bytes under
// a file already there, a folder that is not there, or the name of a folder. Each holds for root
// too, who may write where permissions forbid it.
class FailingTarget {
public:
    enum class Fault { DiskFull, MissingFolder, NameOfAFolder };
    FailingTarget(Fault fault, const QString &fileName);
    // Runs the save with the fault in force: on a full disk no file of this process grows past a
    // few bytes until it returns.
    void save(const std::function<void()> &save) const;
    // Every file and folder in the fresh folder with a digest of its bytes.
    QStringList contents() const;
    // What the system says of a write that the full disk refuses.
    static QString diskFullReason();

    const Fault fault;
    const QString folder;
    QString path;
    QByteArray earlier;  // the file already there; empty when there is none
    QStringList before;  // contents() once the target was made
};

// Catches every web and mail link handed to the desktop while it lives.
class UrlCatcher {
public:
    UrlCatcher();
    ~UrlCatcher();
    UrlCatcher(const UrlCatcher &) = delete;
    UrlCatcher &operator=(const UrlCatcher &) = delete;
    QList<QUrl> urls;
};

// Catches every message box and answers questions and folder dialogs while it lives. Its save
// dialogs start as in a new run: each kind in its default folder.
class DialogCatcher {
public:
    DialogCatcher();
    ~DialogCatcher();
    QStringList messages;
    QStringList details;  // the explanation under each message, "" where there is none
    QStringList questions;
    QList<Dialogs::Question> askedQuestions;  // with titles and default answers
    QList<Dialogs::FolderRequest> folderRequests;
    QList<Dialogs::Answer> answers;  // taken in order; No when empty
    // Run as each message or question arrives, before it is answered: what the user would do
    // while the box is open (another program lets go of the database, say).
    std::function<void(const QString &text)> onMessage;
    std::function<void(const Dialogs::Question &question)> onQuestion;
    QString folderAnswer;            // "" cancels
    QList<Dialogs::FileRequest> fileRequests;
    // Taken in order; "" (or none left) cancels. For a choice of several files, the files of
    // one answer are separated by "\n".
    QStringList fileAnswers;
};

}  // namespace testsupport

// Registers a QtTest class; each registered class runs as its own ctest entry.
#define PACTILO_TEST_CLASS(Class)                    \
    static testsupport::Registrar registrar_##Class( \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });
