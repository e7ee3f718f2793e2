#pragma once

#include <QSize>
#include <QString>

class QMainWindow;
class QWidget;

// What every window of its own shares: deleted when closed, named (the name keys its saved
// frame and its tests), titled, carrying the shared menu bar, freely resizable down to
// `minimum`, and holding a content area of the designed size. Returns that content area.
QWidget *setUpWindowFrame(QMainWindow *window, const QString &name, const QString &title,
                          QSize contentSize, QSize minimum = {64, 64});
