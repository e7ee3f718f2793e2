/*
 * Draws an SVG file into a square image, stretching a drawing that is not square.
 */
#include "modules/svg/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

QImage drawSvgPicture(const QString &path, int pixels) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage canvas(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until filled.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    return canvas;
}
