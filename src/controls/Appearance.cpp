#include "controls/Appearance.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

bool isDarkMode(const QWidget *widget) {
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}
