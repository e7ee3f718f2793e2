#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class QSoundEffect;

// The application picture, loaded once from the resources.
QImage Pactilo1024();
// The window icon: the application picture drawn at each size a window manager asks for, so that
// no window makes its icon by scaling the 1024-pixel picture.
QIcon PactiloIcon();
// The sizes PactiloIcon() holds (square, in pixels).
QList<int> PactiloIconSizes();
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
