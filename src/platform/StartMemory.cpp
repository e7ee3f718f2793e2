#include "platform/StartMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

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

std::size_t prefault(std::size_t bytes, const std::function<bool()> &stop) {
    // Beyond the threshold a block is mapped apart and goes back when freed.
    if (!heldFlag() || bytes == 0 || bytes > std::size_t(StartMapThreshold))
        return 0;
    // Stores to a block that is only freed could be left out.
    auto *block = static_cast<volatile char *>(std::malloc(bytes));
    if (!block)
        return 0;
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    // A look at stop() between a few pages: it costs less than a page.
    constexpr int PagesPerLook = 8;
    std::size_t done = 0;
    while (done < bytes && !stop()) {
        for (int i = 0; i < PagesPerLook && done < bytes; ++i, done += page)
            block[done] = 0;
    }
    std::free(const_cast<char *>(block));
    return std::min(done, bytes);
}

}  // namespace platform::StartMemory
