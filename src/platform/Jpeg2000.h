#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// Whether a file's bytes start like a JPEG 2000 file (JP2 box or bare code stream).
bool isJpeg2000(const QByteArray &bytes);
// Decodes the bytes of a JPEG 2000 file through libopenjp2: grey, grey with alpha, RGB and RGBA
// images of any precision, scaled to 8 bits. A null picture when they cannot be decoded.
QImage readJpeg2000(const QByteArray &bytes);

}  // namespace platform
