/*
 * Plays a beep through a replaceable function kept in one static, or through QApplication when
 * that is empty.
 */
#include "controls/Beep.h"

#include <QApplication>

namespace ProjectMedia {

namespace {
Beeper &beeper() {
    static Beeper b;
    return b;
}
}  // namespace

void setBeeper(Beeper b) {
    beeper() = std::move(b);
}

void beep() {
    if (beeper())
        beeper()();
    else
        QApplication::beep();
}

}  // namespace ProjectMedia
