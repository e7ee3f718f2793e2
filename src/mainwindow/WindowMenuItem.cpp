#include "mainwindow/WindowMenuItem.h"

#include "mainwindow/Window2.h"

WindowMenuItem::WindowMenuItem(QWidget *window, QObject *parent)
    : QAction(parent), mWindow(window) {
    connect(this, &QAction::triggered, this, [this] {
        // Another window comes to the front: the field being edited is stored first.
        if (!mWindow)
            return;
        if (Window2 *main = Window2::existing(); main && main != mWindow && !main->commitEdit())
            return;
        if (mWindow->isMinimized())
            mWindow->showNormal();
        else
            mWindow->show();
        mWindow->raise();
        mWindow->activateWindow();
    });
}
