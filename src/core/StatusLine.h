#pragma once

#include <QString>

namespace Module1 {

// Writes the main window's status line (creating the window when needed) and starts its
// repeating 4.5 s clearing timer anew.
void ShowInfoLine(const QString &text);
// Plays "Wrong" or "Add" at Module1::PlayVolume while sounds are on; anything else plays nothing.
void SoundPlay(const QString &name);

}  // namespace Module1
