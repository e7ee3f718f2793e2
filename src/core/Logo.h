#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace PrintingModule {

// Chooses LogoPicture: the custom logo file named by CustomLogo in the data folder, else the
// application picture. A missing data folder keeps the current logo. UseDefaultLogo is the
// caller's business.
void Check4CustomLogo();

// The logo the reports print and the print settings show: LogoPicture once something chose it,
// else the one of the start (CustomLogo.png in the picture folder, else the application
// picture), read on this first use so that the start does not decode it.
const QImage &CurrentLogo();

}  // namespace PrintingModule

namespace PrintingModule {

// Where a logo is drawn on a canvas: at its own size when it fits, else scaled down to fit with
// its aspect kept; centred, the origin cut toward zero, the size kept unrounded.
QRectF LogoFit(const QSizeF &canvas, const QSizeF &picture);

// The longest side of a custom logo: a larger picture is kept scaled down to it, so that the
// reports can read it back within Qt's allocation limit.
inline constexpr int LogoMaxSide = 4096;
// The picture, smoothly scaled down with its aspect kept when a side is above LogoMaxSide.
QImage LogoSized(const QImage &picture);
// The largest picture file read as a logo; it is read whole before it is decoded.
inline constexpr qint64 LogoFileLimit = 256 * 1024 * 1024;
// A picture file read as a logo, already scaled down as LogoSized does, without decoding it whole
// where the format allows (a PNG that is not interlaced, a JPEG). A null picture when it cannot
// be read (also when it is no regular file of at most LogoFileLimit bytes); *tooLarge then tells
// whether its size, or its picture's, was the reason.
QImage ReadLogoPicture(const QString &path, const char *format = nullptr, bool *tooLarge = nullptr);
// The same for the bytes of a picture file.
QImage ReadLogoPicture(const QByteArray &bytes, const char *format, bool *tooLarge);

// The custom logo's file in the data folder; a failure when the data folder is not set.
QString CustomLogoPath();
// Writes the picture as the custom logo: RGB, 8 bits per sample, no alpha, not interlaced, its
// own size up to LogoMaxSide (LogoSized). Through a temporary file, so a failed write leaves the
// old file whole. False and the reason in *error on failure.
bool WriteCustomLogo(const QImage &picture, QString *error);

}  // namespace PrintingModule
