#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

// Walks the shown controls of `window` in their own fonts and names each that does not show its
// text whole: a label, button, check box or group box whose text with the style's margins needs
// more width than it has; a popup whose shown row, a field (a date field's too) whose value, a
// status line whose message as shown needs more than its text area. Names too each control
// whose text or body reaches out of the parent that places it by hand, and each two shown
// controls placed by hand that lie over each other where they show something (a label's text,
// not the rest of its place), in one row or well into each other; those named in laidOver lie
// over others as laid out. Empty when every text shows whole.
QStringList textRoomFaults(QWidget *window, const QStringList &laidOver = {});

}  // namespace testsupport
