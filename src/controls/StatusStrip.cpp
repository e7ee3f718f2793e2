/*
 * Paints the parts of a status area: a canvas that draws its backdrop and then lets a callback
 * paint over it, a label that draws its own single line of text, and the strip behind them. The
 * canvas also passes left presses and drags to callbacks, and the label picks its text colour by
 * the window's appearance at each paint.
 */
#include "controls/StatusStrip.h"

#include <QMouseEvent>
#include <QPainter>

#include "mainwindow/Window2.h"

namespace {
// The rows from y = 25 up to y = 1.
constexpr QRgb StripColours[] = {
    0xB8B7B8, 0xB8B7B8, 0xB9B9B9, 0xB9B9B9, 0xBDBDBD, 0xBDBDBD, 0xBDBDBD, 0xBEBEBE, 0xBEBEBE,
    0xC3C3C3, 0xC5C5C5, 0xC8C8C8, 0xC8C8C8, 0xCFCFCF, 0xD2D2D2, 0xD3D3D3, 0xD6D6D6, 0xD7D7D7,
    0xDBDBDB, 0xDCDCDC, 0xDDDDDD, 0xE1E1E1, 0xE2E2E2, 0xE6E6E6, 0xF1F1F1};

}  // namespace

void Canvas::paintEvent(QPaintEvent *) {
    if (!Paint && Backdrop.isNull())
        return;
    QPainter g(this);
    if (!Backdrop.isNull())
        g.drawPixmap(0, 0, Backdrop);
    if (Paint)
        Paint(g);
}

void Canvas::mousePressEvent(QMouseEvent *event) {
    // Remembers whether MouseDown took the press, since only then do later moves count as drags.
    // Each press sets it anew, so a right click during a drag ends the drag.
    m_pressed = MouseDown && event->button() == Qt::LeftButton && MouseDown(event);
    if (!m_pressed)
        QWidget::mousePressEvent(event);
}

void Canvas::mouseMoveEvent(QMouseEvent *event) {
    if (m_pressed && (event->buttons() & Qt::LeftButton) && MouseDrag)
        MouseDrag(event);
    else
        QWidget::mouseMoveEvent(event);
}

StatusLabel::StatusLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
}

void StatusLabel::paintEvent(QPaintEvent *) {
    QPainter g(this);
    g.setFont(font());
    g.setPen(Window2::isDarkAppearance() ? QColor(0xE6E6E6) : QColor(Qt::black));
    g.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}

namespace StatusStrip {

void paint(QPainter &g, const QRect &strip, bool dark) {
    const int width = strip.width();
    g.setRenderHint(QPainter::Antialiasing, false);
    if (dark) {
        g.fillRect(strip, QColor(0x252525));
        g.fillRect(0, 0, width, 1, QColor(0x3E3E3E));
        return;
    }
    g.fillRect(0, 0, width, 1, QColor(0x686868));
    // The colours run bottom up: the first is drawn at y = Height and each next one a row higher.
    int y = Height;
    for (const QRgb colour : StripColours)
        g.fillRect(0, y--, width, 1, QColor(colour));
}

}  // namespace StatusStrip
