#pragma once

#include <QImage>
#include <QString>

namespace platform {

// Whether the file starts like a JPEG 2000 file (JP2 box or bare code stream).
bool isJpeg2000File(const QString &path);
// Decodes a JPEG 2000 file through libopenjp2: grey, grey with alpha, RGB and RGBA images of
// any precision, scaled to 8 bits. A null picture when the file cannot be decoded.
QImage readJpeg2000(const QString &path);

}  // namespace platform
