/*
 * Handles drags that carry a file's contents instead of a path to a local file. The name and the
 * bytes are found separately in the mime data, and both must be there before anything counts as
 * promised. promisedFilesAtDestination then checks the name, looks for a file already there and
 * writes through SaveFile, reporting the outcome as a status.
 */
#include "platform/filepromises/FilePromises.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QObject>
#include <QUrl>

#include "platform/SaveFile.h"

namespace filePromises {

namespace {

const QString NameType = QStringLiteral("application/x-moz-file-promise-dest-filename");

// The first format that carries file data rather than text or Qt's own bookkeeping.
QString dataFormat(const QMimeData *data) {
    for (const QString &format : data->formats()) {
        if (format.startsWith(QLatin1String("text/")) ||
            format.startsWith(QLatin1String("application/x-qt-")) || format == NameType ||
            format.startsWith(QLatin1String("application/x-moz-")) ||
            format == QLatin1String("chromium/x-renderer-taint"))
            continue;
        return format;
    }
    return QString();
}

// One local file among the URLs is enough to make the drag an ordinary file drop, which is not
// treated as a promise.
bool hasLocalFile(const QMimeData *data) {
    if (!data->hasUrls())
        return false;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

}  // namespace

void acceptPromisedFiles(QObject *control) {
    if (control)
        control->setProperty("acceptDrops", true);
}

QString promisedName(const QMimeData *data) {
    if (!data)
        return QString();
    if (data->hasFormat(NameType)) {
        // A zero second byte marks two-byte text: "a.txt" then starts with 61 00.
        const QByteArray bytes = data->data(NameType);
        // Mozilla sends the name as UTF-16; others as UTF-8.
        QString name = bytes.size() > 1 && bytes.at(1) == '\0'
                           ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                                bytes.size() / 2)
                           : QString::fromUtf8(bytes);
        // Cuts at a terminating zero. A name left empty falls through to the URL.
        name = name.section(QChar(0), 0, 0).trimmed();
        if (!name.isEmpty())
            return name;
    }
    // Takes the last path component of the first URL, which is empty when its path ends in a
    // slash.
    if (data->hasUrls() && !data->urls().isEmpty())
        return data->urls().constFirst().fileName();
    return QString();
}

bool promisedFilesAvailable(const QMimeData *data) {
    if (!data || hasLocalFile(data))
        return false;
    return !dataFormat(data).isEmpty() && !promisedName(data).isEmpty();
}

// Gives at most one entry, and an empty list when the data promises nothing.
QList<Written> promisedFilesAtDestination(const QMimeData *data, const QString &destination) {
    QList<Written> result;
    if (!promisedFilesAvailable(data))
        return result;
    Written file;
    file.name = promisedName(data);
    file.path = QDir(destination).filePath(file.name);
    // The name comes from the drag's source and must be a single path component; one like "../x"
    // would otherwise lead out of the destination.
    if (file.name.isEmpty() || file.name == QLatin1String(".") || file.name == QLatin1String("..") ||
        file.name.contains(QLatin1Char('/')) || file.name.contains(QChar(0))) {
        file.status = Written::Status::Unsafe;
        // exists follows links and is false for a dangling one, so links are asked for separately.
        file.path.clear();
    } else if (QFileInfo::exists(file.path) || QFileInfo(file.path).isSymLink()) {
        file.status = Written::Status::Taken;
    } else {
        platform::SaveFile out(file.path);
        const QByteArray bytes = data->data(dataFormat(data));
        // The last look: the name may have been taken while the data was read.
        const bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() &&
                        !QFileInfo::exists(file.path) && out.commit();
        file.status = ok ? Written::Status::Written : Written::Status::Failed;
        if (!ok)
            file.reason = out.errorString();
    }
    result.append(file);
    return result;
}

}  // namespace filePromises
