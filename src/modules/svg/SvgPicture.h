#pragma once

#include <QImage>
#include <QString>

// One of our SVG pictures drawn `pixels` wide and high: premultiplied ARGB32, transparent where
// the drawing leaves it so; null when the file is missing or no SVG. The program draws its
// pictures so at screen ratios other than 1 and 2; for those two the build drew them so ahead
// (core/media/DrawnPictures.h), with this very code.
QImage drawSvgPicture(const QString &path, int pixels);
