#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace Module1 {

// Loads the 41 settings from ~/.config/Pactilo/preferences.json (once, at start-up). A key that
// is missing or holds a value of another JSON type leaves its property as it is.
void readPrefs();
// Writes all 41 settings, synchronises and reports the result in a status line: the settings
// window's while Module1::WindowSettingsOpen, else the main window's.
void writePrefs();
// ~/.config/Pactilo/preferences.json
QString PreferencesFilePath();

// The settings window registers its status line here while it exists.
void setSettingsInfoLine(std::function<void(const QString &)> showInfoLine);

// Colour text as written: "&h00RRGGBB".
QString ColorToPrefText(quint32 color);
// The colour a stored text names: "&h" hex or a leading decimal number (none gives 0, a
// fraction is dropped); nothing when the number lies outside 0..0x7FFFFFFF.
std::optional<quint32> ColorFromPrefText(const QString &text);

}  // namespace Module1
