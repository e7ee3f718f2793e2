#include "core/StatusLine.h"

#include "core/MainWindowHost.h"

namespace Module1 {

void ShowInfoLine(const QString &text) { mainWindow().ShowInfoLine(text); }

void SoundPlay(const QString &name) { Q_UNUSED(name); }

}  // namespace Module1
