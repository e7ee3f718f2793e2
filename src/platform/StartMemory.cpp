#include "platform/StartMemory.h"

#include <malloc.h>

namespace platform::StartMemory {

namespace {

// Blocks up to this size come from the heaps while the start runs: the list's arrays and the
// window's first images are smaller.
constexpr int StartMapThreshold = 32 * 1024 * 1024;
// Free memory at the end of a heap that the start keeps rather than gives back.
constexpr int StartTrimThreshold = 512 * 1024 * 1024;
// The allocator's documented defaults for both.
constexpr int UsualMapThreshold = 128 * 1024;
constexpr int UsualTrimThreshold = 128 * 1024;

bool &heldFlag() {
    static bool flag = false;
    return flag;
}

}  // namespace

void hold() {
    if (heldFlag())
        return;
    heldFlag() = mallopt(M_MMAP_THRESHOLD, StartMapThreshold) == 1 &&
                 mallopt(M_TRIM_THRESHOLD, StartTrimThreshold) == 1;
}

void release() {
    if (!heldFlag())
        return;
    heldFlag() = false;
    mallopt(M_MMAP_THRESHOLD, UsualMapThreshold);
    mallopt(M_TRIM_THRESHOLD, UsualTrimThreshold);
}

bool held() {
    return heldFlag();
}

}  // namespace platform::StartMemory
