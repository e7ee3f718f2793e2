/*
 * Tells dark from light by a palette's window colour. One process-wide override is asked first by
 * isDarkAppearance, while isDarkMode ignores it.
 */
#include "controls/Appearance.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

bool isDarkMode(const QWidget *widget) {
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

namespace {
std::optional<bool> &darkOverride() {
    static std::optional<bool> dark;
    return dark;
}
}  // namespace

bool isDarkAppearance() {
    if (darkOverride())
        return *darkOverride();
    return isDarkMode(nullptr);
}

void setDarkAppearanceOverride(std::optional<bool> dark) {
    darkOverride() = dark;
    // The override changes no palette, so nothing else would prompt the widgets to repaint.
    for (QWidget *w : QApplication::allWidgets())
        w->update();
}
