#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>

// A Window-menu entry that stands for one open window and brings it to the front.
class WindowMenuItem : public QAction {
    Q_OBJECT
public:
    explicit WindowMenuItem(QWidget *window, QObject *parent = nullptr);

    // True when w is the very window this entry holds.
    bool IsWindow(QWidget *w) const { return w && mWindow == w; }

    QPointer<QWidget> mWindow;
};
