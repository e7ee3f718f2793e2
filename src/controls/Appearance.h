#pragma once

class QWidget;

// Whether the widget is shown in a dark appearance: the lightness of its palette's window colour
// is below 50 %. Ask it while painting, so a change of the desktop's palette shows at the next
// repaint. Without a widget the application palette decides.
bool isDarkMode(const QWidget *widget);

#include <optional>

// The program's appearance test: isDarkMode of the application palette, unless a test decides.
bool isDarkAppearance();
void setDarkAppearanceOverride(std::optional<bool> dark);
