#include "core/Logo.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "controls/media/ProjectMedia.h"
#include "core/Failure.h"
#include "core/Module1.h"

namespace PrintingModule {

namespace {

// The logo name comes from the preferences: only a plain name of a file that really lies in
// the data folder is read.
QString logoFileInside(const QDir &folder, const QString &name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")) ||
        name.contains(QChar(0)))
        return {};
    const QFileInfo file(folder.filePath(name));
    if (!file.exists())
        return {};
    const QString resolved = file.canonicalFilePath();
    const QString root = folder.canonicalPath();
    if (resolved.isEmpty() || root.isEmpty() || QFileInfo(resolved).path() != root)
        return {};
    if (!QFileInfo(resolved).isFile())
        return {};
    return resolved;
}

}  // namespace

void Check4CustomLogo() {
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (appData.isEmpty())
        throw PactiloError(QStringLiteral("No application-data folder"));
    const QDir folder(appData + QLatin1Char('/') + Module1::ApplicationName);
    if (!folder.exists())
        return;

    if (CustomLogo.isEmpty()) {
        LogoPicture = Pactilo1024();
        return;
    }
    const QString path = logoFileInside(folder, CustomLogo);
    QImage picture;
    if (!path.isEmpty())
        picture.load(path);
    // A logo that cannot be read prints as the application picture.
    LogoPicture = picture.isNull() ? Pactilo1024() : picture;
}

const QImage &CurrentLogo() {
    if (LogoPicture.isNull()) {
        QImage logo;
        if (!Module1::PictureFolder.isEmpty()) {
            const QString path = Module1::PictureFolder + QStringLiteral("/CustomLogo.png");
            if (QFileInfo(path).isFile())
                logo.load(path, "PNG");
        }
        LogoPicture = logo.isNull() ? Pactilo1024() : logo;
    }
    return LogoPicture;
}

}  // namespace PrintingModule

namespace PrintingModule {

QRectF LogoFit(const QSizeF &canvas, const QSizeF &picture) {
    const double cw = canvas.width();
    const double ch = canvas.height();
    const double pw = picture.width();
    const double ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return {};
    if (pw <= cw && ph <= ch)
        return QRectF(std::trunc((cw - pw) / 2), std::trunc((ch - ph) / 2), pw, ph);
    const double s = std::min(cw / pw, ch / ph);
    return QRectF(std::trunc((cw - pw * s) / 2), std::trunc((ch - ph * s) / 2), pw * s, ph * s);
}

QString CustomLogoPath() {
    if (Module1::PictureFolder.isEmpty())
        throw PactiloError(QStringLiteral("The data folder is not set"));
    return Module1::PictureFolder + QStringLiteral("/CustomLogo.png");
}

bool WriteCustomLogo(const QImage &picture, QString *error) {
    const QString path = CustomLogoPath();
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else {
        QImageWriter writer(&file, "png");
        if (!writer.write(rgb)) {
            reason = writer.errorString();
            file.cancelWriting();
        } else if (!file.commit()) {
            reason = file.errorString();
        }
    }
    if (reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}

}  // namespace PrintingModule
