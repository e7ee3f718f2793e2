/*
 * Sends a beep to the stored handler, kept in one function-local static, or to QApplication when
 * that is empty.
 */
#include "controls/SystemBeep.h"

#include <QApplication>

namespace SystemBeep {

namespace {
std::function<void()> &handler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void beep() {
    if (handler())
        handler()();
    else
        QApplication::beep();
}

void setHandler(std::function<void()> h) {
    handler() = std::move(h);
}

}  // namespace SystemBeep
