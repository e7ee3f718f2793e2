#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QtTest/QtTest>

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

long minorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The page faults of writing a new block of that size.
long faultsToWrite(size_t bytes) {
    const long before = minorFaults();
    auto *block = static_cast<char *>(malloc(bytes));
    memset(block, 1, bytes);
    const long faults = minorFaults() - before;
    free(block);
    return faults;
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

    // While the start's settings hold, the heap's next pages can be made resident ahead: a
    // block written there afterwards takes few page faults.
    void prefaultMakesTheHeapsNextPagesResident() {
        StartMemory::hold();
        const auto released = qScopeGuard([] { StartMemory::release(); });
        const long pages = long(Block / size_t(sysconf(_SC_PAGESIZE)));
        malloc_trim(0);
        const long fresh = faultsToWrite(Block);
        QVERIFY2(fresh > pages / 2, qPrintable(QString::number(fresh)));
        malloc_trim(0);
        QCOMPARE(StartMemory::prefault(Block, [] { return false; }), Block);
        const long ahead = faultsToWrite(Block);
        QVERIFY2(ahead < pages / 8, qPrintable(QString::number(ahead)));
    }

    // It stops when told, a few pages after, and does nothing outside the start.
    void prefaultStopsWhenTold_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("looks");  // the answers "go on" before "stop"
        QTest::addColumn<bool>("some");
        QTest::newRow("stopped at once") << true << 0 << false;
        QTest::newRow("stopped after two looks") << true << 2 << true;
        QTest::newRow("outside the start") << false << 1000000 << false;
    }
    void prefaultStopsWhenTold() {
        QFETCH(bool, held);
        QFETCH(int, looks);
        QFETCH(bool, some);
        if (held)
            StartMemory::hold();
        const auto released = qScopeGuard([] { StartMemory::release(); });
        int asked = 0;
        const size_t done = StartMemory::prefault(Block, [&] { return asked++ >= looks; });
        QCOMPARE(done > 0, some);
        QVERIFY(done < Block);
        QCOMPARE(done % size_t(sysconf(_SC_PAGESIZE)), size_t(0));
    }
};

PACTILO_TEST_CLASS(StartMemoryTest)
#include "StartMemoryTest.moc"
