#pragma once

#include <functional>

// The desktop's beep for a refused action. Offscreen it is silent, so tests listen through a
// handler of their own.
namespace SystemBeep {

void beep();
// Replaces the beep; an empty handler restores the desktop's.
void setHandler(std::function<void()> handler);

}  // namespace SystemBeep
