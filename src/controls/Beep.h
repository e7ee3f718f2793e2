#pragma once

#include <functional>

namespace ProjectMedia {

// The system beep of a refused action. Tests replace it to count the beeps; an empty beeper
// restores the real one.
using Beeper = std::function<void()>;
void setBeeper(Beeper beeper);
void beep();

}  // namespace ProjectMedia
