#include "core/StatusLine.h"

#include "core/MainWindowHost.h"
#include "core/Module1.h"
#include "core/media/ProjectMedia.h"

namespace Module1 {

bool ShowInfoLine(const QString &text) {
    MainWindowHost *main = existingMainWindow();
    if (main)
        main->ShowInfoLine(text);
    return main != nullptr;
}

void SoundPlay(const QString &name) {
    if (!PlaySound)
        return;
    ProjectSound *sound = nullptr;
    if (name == QLatin1String("Wrong"))
        sound = SoundWrong();
    else if (name == QLatin1String("Add"))
        sound = sound_Add();
    if (!sound)
        return;
    // Set anew each time, so a changed setting counts from the next sound on.
    sound->setVolume(float(PlayVolume / 100.0));
    ProjectMedia::play(*sound);
}

}  // namespace Module1
