#include "core/Logo.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "core/Failure.h"
#include "core/Module1.h"
#include "core/media/ProjectMedia.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/ScaledPng.h"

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
        picture = ReadLogoPicture(path);
    // A logo that cannot be read prints as the application picture.
    LogoPicture = picture.isNull() ? Pactilo1024() : picture;
}

const QImage &CurrentLogo() {
    if (LogoPicture.isNull()) {
        QImage logo;
        if (!Module1::PictureFolder.isEmpty()) {
            const QString path = Module1::PictureFolder + QStringLiteral("/CustomLogo.png");
            if (QFileInfo(path).isFile())
                logo = ReadLogoPicture(path, "PNG");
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

namespace {

QSize logoSizeFor(const QSize &picture) {
    if (picture.width() <= LogoMaxSide && picture.height() <= LogoMaxSide)
        return picture;
    const QSize fitted = picture.scaled(LogoMaxSide, LogoMaxSide, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

}  // namespace

QImage LogoSized(const QImage &picture) {
    const QSize size = logoSizeFor(picture.size());
    if (picture.isNull() || size == picture.size())
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ReadLogoPicture(const QString &path, const char *format, bool *tooLarge) {
    const platform::FileBytes file = platform::readRegularFile(path, LogoFileLimit);
    if (file.ok())
        return ReadLogoPicture(file.bytes, format, tooLarge);
    if (tooLarge)
        *tooLarge = file.outcome == platform::FileRead::TooLarge;
    return {};
}

QImage ReadLogoPicture(const QByteArray &bytes, const char *format, bool *tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file, format);
    reader.setDecideFormatFromContent(format == nullptr);
    const QSize size = reader.size();
    const QSize target = logoSizeFor(size);
    if (size.isValid() && target != size) {
        // Qt decodes a PNG whole; libpng gives one that is not interlaced row by row.
        if (const QImage scaled = platform::readPngScaledDown(bytes, target); !scaled.isNull())
            return scaled;
        if (reader.format() == "jpeg") {
            // The decoder scales while it decodes.
            reader.setScaledSize(target);
        } else {
            // Decoded whole, and scaled as pixels of at least 32 bits.
            const int bits =
                std::max(32, int(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()));
            const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
            if (limit > 0 && qint64(size.width()) * size.height() * (bits / 8) > limit) {
                if (tooLarge)
                    *tooLarge = true;
                return {};
            }
        }
    }
    return LogoSized(reader.read());
}

QString CustomLogoPath() {
    if (Module1::PictureFolder.isEmpty())
        throw PactiloError(QStringLiteral("The data folder is not set"));
    return Module1::PictureFolder + QStringLiteral("/CustomLogo.png");
}

namespace {

// The picture as QImage::convertToFormat(Format_RGB888) has it, for the PNG writer. ARGB32 and
// RGB32 keep unpremultiplied colours in 32-bit words, so a view of their pixels as RGB32 drops
// the alpha the same way and the writer stores the same bytes, without a copy: the copy of a
// large logo is mostly the cost of fresh memory (72 MB at 6000 x 4000).
QImage opaqueView(const QImage &picture) {
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32)
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage view(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                QImage::Format_RGB32);
    view.setDotsPerMeterX(picture.dotsPerMeterX());
    view.setDotsPerMeterY(picture.dotsPerMeterY());
    view.setOffset(picture.offset());
    view.setColorSpace(picture.colorSpace());
    for (const QString &key : picture.textKeys())
        view.setText(key, picture.text(key));
    return view;
}

}  // namespace

bool WriteCustomLogo(const QImage &picture, QString *error) {
    const QString path = CustomLogoPath();
    // Scaled as the opaque view the file keeps: scaling the picture with its alpha would give a
    // premultiplied copy, and the writer a second one without alpha.
    const QImage logo = LogoSized(opaqueView(picture));
    const QImage rgb = opaqueView(logo);
    platform::SaveFile file(path);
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
