#pragma once

#include <QString>

namespace Module1 {

// Loads the 41 settings from ~/.config/Pactilo/preferences.json (once, at start-up).
void readPrefs();
// Writes all 41 settings, synchronises and reports the result in a status line.
void writePrefs();
// ~/.config/Pactilo/preferences.json
QString PreferencesFilePath();

}  // namespace Module1
