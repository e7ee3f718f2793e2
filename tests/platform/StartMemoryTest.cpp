#include <QtTest/QtTest>
#include <malloc.h>

#include "platform/StartMemory.h"
#include "support/TestSupport.h"

namespace StartMemory = platform::StartMemory;

namespace {

// A block well above the allocator's usual map threshold and well below the start's.
constexpr size_t Block = 4 * 1024 * 1024;

struct Footprint {
    size_t mapped;     // bytes in blocks of their own mapping
    size_t keptAtTop;  // free bytes the main heap keeps at its end
};

Footprint footprint() {
    const struct mallinfo2 info = mallinfo2();
    return {info.hblkhd, info.keepcost};
}

// Allocates the block, writes it, and frees it again; what the allocator did with it.
struct BlockFate {
    bool mapped;
    bool keptAfterFree;
};

BlockFate allocateAndFree() {
    const Footprint before = footprint();
    auto *block = static_cast<char *>(malloc(Block));
    memset(block, 1, Block);
    const Footprint held = footprint();
    free(block);
    const Footprint after = footprint();
    return {held.mapped >= before.mapped + Block, after.keptAtTop >= Block};
}

}  // namespace

class StartMemoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // During the start a large block comes from the heap and stays there once freed; after the
    // release the allocator maps it on its own and gives it back when freed, as usual.
    void largeBlocksStayInTheHeapOnlyDuringTheStart() {
        QVERIFY(!StartMemory::held());
        BlockFate usual = allocateAndFree();
        QVERIFY(usual.mapped);
        QVERIFY(!usual.keptAfterFree);

        StartMemory::hold();
        QVERIFY(StartMemory::held());
        const BlockFate start = allocateAndFree();
        QVERIFY(!start.mapped);
        QVERIFY(start.keptAfterFree);

        StartMemory::release();
        QVERIFY(!StartMemory::held());
        // The next free at the heap's end gives back what the start kept there.
        free(malloc(100 * 1024));
        QVERIFY(footprint().keptAtTop < Block);
        usual = allocateAndFree();
        QVERIFY(usual.mapped);
        QVERIFY(!usual.keptAfterFree);

        // Released twice, or without a hold: nothing changes.
        StartMemory::release();
        QVERIFY(!StartMemory::held());
        QVERIFY(allocateAndFree().mapped);
    }
};

PACTILO_TEST_CLASS(StartMemoryTest)
#include "StartMemoryTest.moc"
