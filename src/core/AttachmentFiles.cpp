/*
 * Finds, measures, adds, renames and deletes the files attached to a contract, which live in a
 * folder named by the contract's id below the data folder. contractFolder turns an id into that
 * folder, and insideContractFolder builds on it to decide whether a stored path belongs to the
 * contract. Renaming and deleting act only on the path it hands back, so a stored path that leads
 * elsewhere is left alone. Nothing is remembered between calls; results come back as outcome
 * values for the caller to show.
 */
#include "core/AttachmentFiles.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

#include "core/ContractEditing.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/FileNames.h"
#include "platform/RegularFile.h"
#include "texts/Texts.h"

namespace AttachmentFiles {

namespace {

// By the system's calls: a name that is not UTF-8 is listed and reached by its own bytes.
void walkInto(const QString &folder, Listing &listing, bool withFiles) {
    for (const QString &name : platform::folderEntries(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        const platform::PathStatus entry = platform::pathStatus(path);
        // A link to a folder is not entered: it could lead back up the tree, and the recursion
        // would not end.
        if (entry.link && entry.folder)
            continue;
        if (entry.folder) {
            walkInto(path, listing, withFiles);
            continue;
        }
        if (!entry.link && entry.regular)
            listing.bytes += entry.size;
        if (!withFiles || !entry.regular)
            continue;
        // The whole path is tested, so a folder with this text in its name hides the files below
        // it too. Their bytes are already counted above.
        if (path.contains(QLatin1String(".DS_Store"), Qt::CaseInsensitive))
            continue;
        listing.files.append({name, path});
    }
}

bool isInside(const QString &canonical, const QString &folderCanonical) {
    // The added slash keeps siblings apart: "/data/123" is not inside "/data/12". The folder
    // itself does not count as inside. With an empty folder the prefix would be "/" and match any
    // absolute path.
    return !folderCanonical.isEmpty() && canonical.startsWith(folderCanonical + QLatin1Char('/'));
}

}  // namespace

QString dataFolder(bool create) {
    const QString root =
        Module1::AttachmentFolder.isEmpty() ? Module1::DataFolderPath() : Module1::AttachmentFolder;
    if (create)
        QDir().mkpath(root);
    return root;
}

std::optional<QString> contractFolder(qint64 id, bool create, QString *reason) {
    const QString root = dataFolder(create);
    if (id < 1)
        return std::nullopt;
    const QString folder = QDir(root).filePath(QString::number(id));
    if (create && !QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        // The reason names the first folder that is missing: the data folder, or the contract's
        // folder when the data folder is there.
        if (reason)
            *reason = ContractEditing::folderNotMade(QFileInfo(root).isDir() ? folder : root);
        return std::nullopt;
    }
    return folder;
}

Listing walk(const QString &folder) {
    Listing listing;
    walkInto(folder, listing, true);
    return listing;
}

qint64 folderBytes(const QString &folder) {
    Listing listing;
    walkInto(folder, listing, false);
    return listing.bytes;
}

QString summary(int rows, std::optional<qint64> bytes) {
    if (rows <= 0)
        return LanguageModule::langAnlagen();
    QString text = QString::number(rows) +
                   (rows == 1 ? LanguageModule::langAnlage() : LanguageModule::langAnlagen());
    // A known size of 0 is still shown; only a missing one is left off. 1572864 bytes become 1.5
    // before the mask is applied.
    if (bytes)
        text += QStringLiteral(": ") +
                Module1::FormatMask(double(*bytes) / 1024.0 / 1024.0, u"###,###.##") +
                QStringLiteral(" MB");
    return text;
}

bool isSafeName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString insideContractFolder(const QString &storedPath, qint64 id, bool mustExist) {
    const std::optional<QString> folder = contractFolder(id, false);
    if (!folder || storedPath.isEmpty())
        return QString();
    const QFileInfo entry(storedPath);
    // The entry itself may be a link: its own place counts, not where it points.
    const QString parent = platform::canonicalPath(entry.absolutePath());
    const QString root = platform::canonicalPath(*folder);
    if (mustExist && !platform::pathStatus(storedPath).exists)
        return QString();
    // Must come before the comparison with root: two folders that both fail to resolve would be
    // equal as empty strings.
    if (parent.isEmpty())
        return QString();
    const QString placed = parent + QLatin1Char('/') + entry.fileName();
    if (parent != root && !isInside(parent, root))
        return QString();
    // A stored path such as "/data/12/.." has the parent "/data/12" and passes the test above;
    // only its last part shows that it leads out.
    return isSafeName(entry.fileName()) ? placed : QString();
}

bool isApplication(const QString &path) {
    const platform::PathStatus status = platform::pathStatus(path);
    if (!status.regular)
        return false;
    if (QFileInfo(path).suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    // The x bit alone says nothing: vfat and network mounts set it on every file.
    if (::access(platform::encodeFileName(path).constData(), X_OK) != 0)
        return false;
    const QByteArray head = platform::readRegularFileHead(path, 4).bytes;
    // The literal is split because "E" would otherwise be read as a further hex digit of \x7f.
    return head == QByteArray("\x7f" "ELF", 4) || head.startsWith("#!");
}

bool isFolder(const QString &path) {
    return platform::pathStatus(path).folder;
}

Saved saveNewAttachment(const QString &source, qint64 id) {
    QString reason;
    const std::optional<QString> folder = contractFolder(id, true, &reason);
    // contractFolder gives nothing both for an id below 1 and for a folder it could not make, so
    // the id is tested first to tell the two apart.
    if (id < 1)
        return {SaveOutcome::NoContract, {}, {}};
    if (!folder)
        return {SaveOutcome::Failed, {}, reason};
    const QFileInfo item(source);
    const QString target = QDir(*folder).filePath(item.fileName());
    // This also protects the cleanup below, which deletes the target after a failed copy: without
    // the check it could delete an attachment that was there before.
    if (platform::pathStatus(target).exists)
        return {SaveOutcome::NameTaken, {}, {}};
    if (!ContractEditing::copyFileOrFolder(source, *folder, &reason)) {
        ContractEditing::deleteAnything(target);
        return {SaveOutcome::Failed, {}, reason};
    }
    return {SaveOutcome::Saved, target, {}};
}

Renamed renameAttachment(const QString &storedPath, const QString &newName, qint64 id) {
    const QString path = insideContractFolder(storedPath, id);
    if (path.isEmpty())
        return {RenameOutcome::Failed, {}};
    const QFileInfo entry(path);
    // A name that is not UTF-8 shows replacement characters: left as shown, it stays as it is.
    if (newName == entry.fileName() || newName == platform::shownFileName(entry.fileName()))
        return {RenameOutcome::Unchanged, path};
    if (!isSafeName(newName))
        return {RenameOutcome::Unsafe, {}};
    const QString target = entry.path() + QLatin1Char('/') + newName;
    if (platform::pathStatus(target).exists)
        return {RenameOutcome::Taken, {}};
    int error = 0;
    // The name can be taken between the check above and this call, so EEXIST is reported as Taken
    // as well.
    if (!platform::renameWithoutReplacing(path, target, &error))
        return {error == EEXIST ? RenameOutcome::Taken : RenameOutcome::Failed, {}};
    return {RenameOutcome::Renamed, target};
}

DeleteOutcome deleteAttachment(const QString &storedPath, qint64 id) {
    // Tested first so that a vanished file is reported as Missing; insideContractFolder gives ""
    // for that case too, which would read as Outside.
    if (!platform::pathStatus(storedPath).exists)
        return DeleteOutcome::Missing;
    const QString path = insideContractFolder(storedPath, id);
    if (path.isEmpty())
        return DeleteOutcome::Outside;
    return ContractEditing::deleteAnything(path) ? DeleteOutcome::Deleted : DeleteOutcome::Failed;
}

}  // namespace AttachmentFiles
