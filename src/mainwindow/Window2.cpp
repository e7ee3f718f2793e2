#include "mainwindow/Window2.h"

namespace {
QPointer<Window2> &theWindow() {
    static QPointer<Window2> w;
    return w;
}
}  // namespace

Window2::Window2() { setAttribute(Qt::WA_DeleteOnClose); }

Window2 *Window2::instance() {
    if (!theWindow()) theWindow() = new Window2;
    return theWindow();
}

Window2 *Window2::existing() { return theWindow(); }

void Window2::Show() {
    show();
    raise();
    activateWindow();
}

void Window2::ShowInfoLine(const QString &) {}
