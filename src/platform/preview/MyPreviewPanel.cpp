#include "platform/preview/MyPreviewPanel.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

bool MyPreviewPanel::LoadSingleFile(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    if (!file.isHidden() && !file.isDir())
        files.append(path);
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
    const QFileInfo file(path);
    if (!file.isFile())
        return Kind::Missing;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    if (type.inherits(QStringLiteral("application/pdf")))
        return Kind::Pdf;
    if (type.name().startsWith(QLatin1String("image/")) && !QImageReader::imageFormat(path).isEmpty())
        return Kind::Picture;
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::Text;
    return Kind::Other;
}
