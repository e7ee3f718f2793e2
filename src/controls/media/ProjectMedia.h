#pragma once

#include <QImage>
#include <QString>
#include <functional>

class QSoundEffect;

// The application picture, loaded once from the resources.
QImage Pactilo1024();
// The two feedback sounds, SoundWrong.wav and sound_Add.wav. Each is opened on its first request
// and kept; nullptr when its file is missing or no WAV file (the first request is the only
// attempt in a run).
QSoundEffect *SoundWrong();
QSoundEffect *sound_Add();

namespace ProjectMedia {

// Folder the sounds are opened from (":/sounds"); only a change before the first request counts.
void setSoundFolder(const QString &folder);

// Plays a loaded sound. Tests replace the player to hear what would play; an empty player
// restores the real one.
using SoundPlayer = std::function<void(QSoundEffect &sound)>;
void setSoundPlayer(SoundPlayer player);
void play(QSoundEffect &sound);

}  // namespace ProjectMedia
