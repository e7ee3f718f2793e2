#pragma once

#include <QRect>
#include <QString>
#include <optional>

class QWidget;

// For tests that run on a desktop of their own (tests/support/on-desktop.sh: an X server whose
// window manager frames the windows, as a user's desktop does). What they check is read off the
// X server and the window manager (xwininfo, xprop), not off Qt's idea of them.
namespace testsupport {

// True on an X server, which the tests reach only through on-desktop.sh, with its window
// manager; offscreen there is neither.
bool onDesktop();
// The screen's free area as the window manager gives it (_NET_WORKAREA), in the screen's pixels.
QRect workArea();
// The window's frame in the screen's pixels: its native window's place on the screen, grown by
// the frame extents the window manager set on it (_NET_FRAME_EXTENTS); none while it has set
// none, before it has framed the window.
std::optional<QRect> managedFrame(const QWidget *window);
// Waits until the window manager has framed the shown window, its frame lies inside the free
// area and Qt has the window's place and size that the server has (so that its controls are laid
// out at that size). "" then; else what was last seen.
QString awaitFrameInsideWorkArea(const QWidget *window);
// A rectangle as "x,y wxh".
QString rectText(const QRect &r);

}  // namespace testsupport
