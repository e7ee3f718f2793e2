/*
 * Reads and writes widget geometry through plain object pointers. Reads go through geometryOf and
 * writes through changeGeometry; both cast first, so a timer or null drops out before any geometry
 * is touched. TrueBoundary instead measures a child from its window's top left corner.
 */
#include "controls/GeometryHelpers.h"

#include <QRect>
#include <QWidget>

namespace {

const QWidget *widgetOf(const QObject *o) {
    return qobject_cast<const QWidget *>(o);
}

// Not a widget: an empty rectangle, which reads as 0 everywhere.
QRect geometryOf(const QObject *o) {
    const QWidget *w = widgetOf(o);
    return w ? w->geometry() : QRect();
}

template <typename Change>
void changeGeometry(QObject *o, Change change) {
    QWidget *w = qobject_cast<QWidget *>(o);
    if (!w)
        return;
    QRect r = w->geometry();
    change(r);
    w->setGeometry(r);
}

}  // namespace

namespace ExtendObject {

int ObjectLeft(const QObject *o) {
    return geometryOf(o).x();
}
int ObjectTop(const QObject *o) {
    return geometryOf(o).y();
}
int ObjectWidth(const QObject *o) {
    return geometryOf(o).width();
}
int ObjectHeight(const QObject *o) {
    return geometryOf(o).height();
}
// One past the last column, unlike QRect::right(): left 10 and width 20 give 30, not 29.
int ObjectRight(const QObject *o) {
    return ObjectLeft(o) + ObjectWidth(o);
}
int ObjectBottom(const QObject *o) {
    return ObjectTop(o) + ObjectHeight(o);
}

QWidget *ObjectParent(const QObject *o) {
    const QWidget *w = widgetOf(o);
    if (!w || w->isWindow())
        return nullptr;
    QWidget *parent = w->parentWidget();
    return parent && !parent->isWindow() ? parent : nullptr;
}

// moveLeft keeps the width, where setLeft would shift only the left edge and so resize the widget.
void SetObjectLeft(QObject *o, int v) {
    changeGeometry(o, [v](QRect &r) { r.moveLeft(v); });
}
void SetObjectTop(QObject *o, int v) {
    changeGeometry(o, [v](QRect &r) { r.moveTop(v); });
}
void SetObjectWidth(QObject *o, int v) {
    changeGeometry(o, [v](QRect &r) { r.setWidth(v); });
}
void SetObjectHeight(QObject *o, int v) {
    changeGeometry(o, [v](QRect &r) { r.setHeight(v); });
}

}  // namespace ExtendObject

namespace GUIUtilities {

BoundaryRect TrueBoundary(const QWidget *c) {
    BoundaryRect rect;
    if (!c)
        return rect;
    rect.Width = c->width();
    rect.Height = c->height();
    // A window mapped to itself would give 0, 0, so its own position is used instead.
    const QPoint origin = c->isWindow() ? c->geometry().topLeft() : c->mapTo(c->window(), QPoint());
    rect.Left = origin.x();
    rect.Top = origin.y();
    return rect;
}

}  // namespace GUIUtilities
