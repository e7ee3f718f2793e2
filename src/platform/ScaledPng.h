#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace platform {

// Reads the bytes of a PNG file that is not interlaced row by row through libpng and averages
// each block of its pixels into one pixel of `target`, which is no larger than the picture: memory
// and time follow the rows, never the whole picture. RGB888, any alpha dropped with the colours
// under it kept. A null picture for any other file, when libpng is missing or when the file
// cannot be decoded.
QImage readPngScaledDown(const QByteArray &png, QSize target);

}  // namespace platform
