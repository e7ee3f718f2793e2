#pragma once

#include <QString>

namespace Module1 {

// Writes the main window's status line and starts its repeating 4.5 s clearing timer anew. False,
// with nothing shown, while there is no main window: a status line never makes one.
bool ShowInfoLine(const QString &text);
// Plays "Wrong" or "Add" at Module1::PlayVolume while sounds are on; anything else plays nothing.
void SoundPlay(const QString &name);

}  // namespace Module1
