/*
 * Draws a pixmap and turns mouse, hover and context menu events into signals for its owner. The
 * painter and the menu that the signals carry live only as long as the handler that emits them, so
 * a slot must use them during the emit and not keep the pointers.
 */
#include "controls/IconCanvas.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

IconCanvas::IconCanvas(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void IconCanvas::setPicture(const QPixmap &picture) {
    m_picture = picture;
    update();
}

void IconCanvas::paintEvent(QPaintEvent *) {
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull()) {
        // Centred at its size in points, shrunk to fit when the canvas is smaller.
        QSizeF size = m_picture.deviceIndependentSize();
        // Bounding by the picture's own size means it is never enlarged. A 32 x 32 picture in a 16
        // x 24 canvas is bounded to 16 x 24, scaled to 16 x 16 and drawn 4 points from the top.
        size.scale(size.boundedTo(QSizeF(this->size())), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                            size);
        g.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
    }
    Q_EMIT paint(&g);
}

void IconCanvas::mousePressEvent(QMouseEvent *event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        Q_EMIT mouseDown(at.x(), at.y());
    }
}

void IconCanvas::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    Q_EMIT mouseEnter();
}

void IconCanvas::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    Q_EMIT mouseExit();
}

void IconCanvas::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    Q_EMIT constructContextualMenu(&menu, event->pos().x(), event->pos().y());
    if (menu.actions().isEmpty())
        return;
    if (QAction *chosen = menu.exec(event->globalPos()))
        Q_EMIT contextualMenuAction(chosen);
}
