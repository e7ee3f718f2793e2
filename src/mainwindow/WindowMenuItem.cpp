#include "mainwindow/WindowMenuItem.h"

WindowMenuItem::WindowMenuItem(QWidget *window, QObject *parent)
    : QAction(parent), mWindow(window) {
    connect(this, &QAction::triggered, this, [this] {
        if (!mWindow)
            return;
        if (mWindow->isMinimized())
            mWindow->showNormal();
        else
            mWindow->show();
        mWindow->raise();
        mWindow->activateWindow();
    });
}
