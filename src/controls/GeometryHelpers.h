#pragma once

class QObject;
class QWidget;

// A control's rectangle; made anew by every TrueBoundary call.
struct BoundaryRect {
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
};

// Position and size of any object of a window, whatever its kind. Widgets (windows included)
// report their own geometry, relative to their parent as Qt keeps it (group boxes too); any
// other object (a timer) and null read 0 and ignore writes.
namespace ExtendObject {

int ObjectLeft(const QObject *o);
int ObjectTop(const QObject *o);
int ObjectWidth(const QObject *o);
int ObjectHeight(const QObject *o);
int ObjectRight(const QObject *o);
int ObjectBottom(const QObject *o);
// The enclosing widget; null for a window, for a widget lying directly on its window and for
// other objects.
QWidget *ObjectParent(const QObject *o);

void SetObjectLeft(QObject *o, int v);
void SetObjectTop(QObject *o, int v);
void SetObjectWidth(QObject *o, int v);
void SetObjectHeight(QObject *o, int v);

}  // namespace ExtendObject

namespace GUIUtilities {

// The control's size, with its left and top in the coordinates of its window. Null gives an
// empty rectangle.
BoundaryRect TrueBoundary(const QWidget *c);

}  // namespace GUIUtilities
