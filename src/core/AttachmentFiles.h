#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A contract's attached files: plain files in the folder named by the contract id below the
// data folder. Everything here works without a window; WindowAttachments shows it.
namespace AttachmentFiles {

// One listed file: its bare name and its full path (absolute, as the walk met it).
struct Entry {
    QString name;
    QString path;
};

// The files below a folder, depth first in name order, and the bytes of its regular files.
struct Listing {
    QList<Entry> files;
    qint64 bytes = 0;
};

// The data folder (made when create is set and it is missing).
QString dataFolder(bool create);
// The contract's folder: the data folder's child named by the id's digits. Nothing for an id
// below 1. With create, the data folder and the contract folder are made when missing; nothing
// when that fails, with the system's reason in *reason.
std::optional<QString> contractFolder(qint64 id, bool create, QString *reason = nullptr);

// Walks the folder: every file below it (hidden ones too) except those whose path holds
// ".DS_Store" in any case; folder links are not followed. The size adds every regular file,
// listed or not.
Listing walk(const QString &folder);
// The size part of walk alone.
qint64 folderBytes(const QString &folder);

// The summary under the list: " Attachments" alone for no rows, else the count with the
// singular or plural text, then ": <MB> MB" when the folder's size is known.
QString summary(int rows, std::optional<qint64> folderBytes);

// A name that stays one entry of its folder: not empty, no "/" or NUL, not "." or "..".
bool isSafeName(const QString &name);

// The stored path, its folder resolved, when it names an entry inside the contract's folder
// (an existing one, with mustExist); "" otherwise.
QString insideContractFolder(const QString &storedPath, qint64 id, bool mustExist = true);

// What a drop refuses: an application (a desktop entry, or an executable file that starts
// with an ELF header or "#!"), a folder (links to folders included). Linux has no bundles.
bool isApplication(const QString &path);
bool isFolder(const QString &path);

enum class SaveOutcome { Saved, NameTaken, NoContract, Failed };
struct Saved {
    SaveOutcome outcome = SaveOutcome::Failed;
    QString copyPath;  // the copy in the contract folder, when Saved
    QString reason;    // why it Failed, for the user
};
// Copies the file or folder into the contract's folder under its own name, unless that name is
// taken there. A copy that fails part-way is removed again. Only regular files are copied.
Saved saveNewAttachment(const QString &source, qint64 id);

enum class RenameOutcome { Renamed, Unchanged, Unsafe, Taken, Failed };
struct Renamed {
    RenameOutcome outcome = RenameOutcome::Failed;
    QString newPath;
};
// Renames the file at the stored path (which must lie inside the contract's folder) within its
// own folder. A taken name is refused; nothing is replaced.
Renamed renameAttachment(const QString &storedPath, const QString &newName, qint64 id);

enum class DeleteOutcome { Deleted, Missing, Outside, Failed };
// Deletes the file at the stored path permanently when it lies inside the contract's folder.
DeleteOutcome deleteAttachment(const QString &storedPath, qint64 id);

}  // namespace AttachmentFiles
