#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QMainWindow;
class QWidget;

// What every window of its own shares: deleted when closed, named (the name keys its saved
// frame and its tests), titled, carrying the shared menu bar, freely resizable down to
// `minimum`, and holding a content area of the designed size. Returns that content area.
QWidget *setUpWindowFrame(QMainWindow *window, const QString &name, const QString &title,
                          QSize contentSize, QSize minimum = {64, 64});

// Every window of the program lies on its screen's free area whenever it is shown, as the
// desktop places windows: frame and all, one larger than that area is made to fit it, and where
// that leaves its content less room than the content needs, the content scrolls. The frame is
// the one the window manager gave the window, or until it has framed it, the one it last gave a
// window of that kind. Tests of the laid-out geometry on a small offscreen screen turn it off.
void setKeepWindowsInsideScreen(bool keep);

// Puts a window not yet shown with its frame centred on `over` (in screen coordinates), at the
// size it will have on that screen and all of it on the screen's free area. A window is made
// where it was put before its showing fits it, and a window manager may report that place late
// and keep the window there.
void placeCentred(QWidget *window, const QRect &over);
