#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

// The application picture, loaded once from the resources.
QImage Pactilo1024();
// The window icon: the application picture drawn at each size a window manager asks for, so that
// no window makes its icon by scaling the 1024-pixel picture.
QIcon PactiloIcon();
// The sizes PactiloIcon() holds (square, in pixels), each a file :/icons/Pactilo<size>.png.
inline constexpr int PactiloIconSizeList[] = {16, 24, 32, 48, 64, 128, 256};
QList<int> PactiloIconSizes();
// A feedback sound: its WAV file and the volume it plays at. The sound effect that plays it is
// made on its first play, through the sound module (SoundModule.h).
class ProjectSound {
public:
    explicit ProjectSound(QString path) : m_path(std::move(path)) {}
    QString path() const { return m_path; }
    QString fileName() const;
    float volume() const { return m_volume; }
    void setVolume(float volume) { m_volume = volume; }
    void play();
    // The module's sound effect once played; nullptr before, or when the module is missing.
    QObject *effect() const { return m_effect; }

private:
    QString m_path;
    float m_volume = 1.0f;
    QPointer<QObject> m_effect;
};

// The two feedback sounds, SoundWrong.wav and sound_Add.wav. Each is opened on its first request
// and kept; nullptr when its file is missing or no WAV file (the first request is the only
// attempt in a run).
ProjectSound *SoundWrong();
ProjectSound *sound_Add();

namespace ProjectMedia {

// Folder the sounds are opened from (":/sounds"); only a change before the first request counts.
void setSoundFolder(const QString &folder);

// Plays a loaded sound. Tests replace the player to hear what would play; an empty player
// restores the real one.
using SoundPlayer = std::function<void(ProjectSound &sound)>;
void setSoundPlayer(SoundPlayer player);
void play(ProjectSound &sound);

}  // namespace ProjectMedia
