#pragma once

#include <QList>
#include <QStyle>

// Qt's own icons that widgets take when they are made (the menu bar's and a tool bar's extension
// button, a line edit's clear button, the arrows of a calendar, the buttons of a dock's title)
// come from PNG files, and the first PNG file a run reads opens every image plugin there is. The
// application style becomes the desktop's own style behind a proxy that hands out those icons
// made from the desktop style's own when they are first drawn or measured. Fusion's group box
// frame, another PNG file, is drawn from the build's copy of its pixels. Everything else, the
// style's name, palette, metrics and drawing included, is the desktop style's.
// Call once, after the QApplication and before the first widget.
void deferStandardIcons();

// The standard icons deferred so; QCommonStyle backs each of them with a file of its own, so
// none is null and the deferred icon may say so without being made.
const QList<QStyle::StandardPixmap> &deferredStandardIcons();
