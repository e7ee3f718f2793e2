/*
 * Draws Backdrop first and Paint's output over it, and offers a left press to MouseDown, whose
 * answer decides whether the moves that follow go to MouseDrag or to the base widget.
 */
#include "controls/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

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
