/*
 * Holds an ordered list of paths for a preview and decides from a file's name and first bytes how
 * it can be shown. LoadSingleFile fills the list and the index lookup reads it back; kindOf is
 * static and uses none of it.
 */
#include "platform/preview/MyPreviewPanel.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include "platform/RegularFile.h"

bool MyPreviewPanel::LoadSingleFile(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    if (!file.isHidden() && !file.isDir())
        files.append(path);
    // Also true for a hidden file or folder that was skipped, so the result does not tell whether
    // the list grew.
    return true;
}

QString MyPreviewPanel::Event_previewItemAtIndex(int index) const {
    return index >= 0 && index < files.size() ? files.at(index) : QString();
}

std::optional<QRect> MyPreviewPanel::Event_sourceFrameOnScreenForPreviewItem(const QString &) const {
    return std::nullopt;
}

bool MyPreviewPanel::Event_handleEvent(QEvent *) const {
    return false;
}

MyPreviewPanel::Kind MyPreviewPanel::kindOf(const QString &path) {
    // The first bytes by the bounded reader: a name that is no regular file is never opened, one
    // that is not UTF-8 is reached by its bytes.
    const platform::FileBytes head = platform::readRegularFileHead(path, 16 * 1024);
    if (!head.ok())
        return Kind::Missing;
    const QMimeType type =
        QMimeDatabase().mimeTypeForFileNameAndData(QFileInfo(path).fileName(), head.bytes);
    if (type.inherits(QStringLiteral("application/pdf")))
        return Kind::Pdf;
    QBuffer bytes;
    bytes.setData(head.bytes);
    bytes.open(QIODevice::ReadOnly);
    // An image type is not enough: unless Qt recognises a picture format in the bytes, the file
    // falls through to Text or Other.
    if (type.name().startsWith(QLatin1String("image/")) &&
        !QImageReader::imageFormat(&bytes).isEmpty())
        return Kind::Picture;
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::Text;
    return Kind::Other;
}
