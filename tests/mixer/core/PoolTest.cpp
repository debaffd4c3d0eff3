// The page-locked pool: best fit, alignment, exhaustion, reset; the NT
// working-set set-up; the page-lock driver path against a scripted driver.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakePoolSystem.h"
#include "mixer/VGlobal.h"

using namespace mixertest;

namespace {

// Exercises CVGlobal through its life cycle: construct, reserve, allocate, then reset or free.
// Results are judged by block addresses, chunk lists and remaining bytes, and by the calls and
// message boxes the fake system records. A pool settles its memory mode in its constructor, so the
// platform and failure flags are set on the fake before the pool is declared. This fixture selects
// NT, while the derived one further down selects the page-lock driver.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { system.nt = true; }
    // Declared ahead of the scope object that holds its address, so it is built first and
    // destroyed last. Pools are locals of the test bodies and are gone before either.
    FakePoolSystem system;
    ScopedPoolSystem scoped{&system};
};

// Distance from the start of the pool, so that expectations do not depend on where the block was
// placed.
DWORD_PTR Offset(const CVGlobal& pool, const void* p)
{
    return static_cast<const BYTE*>(p) - pool.GetFirstByte();
}

size_t FreeChunks(const CVGlobal& pool)
{
    const auto& c = pool.GetChunks();
    return std::count_if(c.begin(), c.end(), [](const CPoolChunk& k) { return k.IsFree(); });
}

TEST_F(PoolTest, AllocationsSplitTheBestFittingChunkOnSixteenByteBoundaries)
{
    CVGlobal pool;
    ASSERT_FALSE(pool.IsGlobalMemoryMode());
    ASSERT_TRUE(pool.ReserveMemoryPool(100));
    void* first = pool.VAlloc(5);
    EXPECT_EQ(first, pool.GetFirstByte());
    ASSERT_EQ(pool.GetChunks().size(), 2u);
    // The chunk records the 5 bytes asked for, while the next one starts at the following 16-byte
    // boundary. The 11 bytes between them belong to no free chunk: 100 - 16 = 84.
    EXPECT_EQ(pool.GetChunks()[0].GetNumBytes(), 5u);
    EXPECT_TRUE(pool.GetChunks()[0].IsUsed());
    EXPECT_EQ(Offset(pool, pool.GetChunks()[1].GetFirstByte()), 16u);
    EXPECT_EQ(pool.GetChunks()[1].GetNumBytes(), 84u);
    EXPECT_EQ(pool.GetRemaining(), 84u);

    void* rest = pool.VAlloc(84);  // exactly the free chunk
    EXPECT_EQ(Offset(pool, rest), 16u);
    EXPECT_EQ(FreeChunks(pool), 0u);
    pool.SetQuiet(TRUE);
    EXPECT_EQ(pool.VAlloc(1), nullptr);
    EXPECT_TRUE(system.boxes.empty());  // quiet: no out-of-memory box
}

TEST_F(PoolTest, BestFitTakesTheFirstOfTheSmallestFittingChunks)
{
    CVGlobal pool;
    ASSERT_TRUE(pool.ReserveMemoryPool(160));
    void* a = pool.VAlloc(40);   // 0
    pool.VAlloc(16);             // 48
    void* b = pool.VAlloc(24);   // 64
    pool.VAlloc(8);              // 96
    void* c = pool.VAlloc(24);   // 112; 16 bytes left at 144
    // Leaves free chunks at 0, 64, 112 and 144. The used blocks at 48 and 96 keep them apart, so
    // they cannot be joined into larger ones.
    for (void* p : {a, b, c})
        EXPECT_TRUE(pool.VFree(p));
    // The chunks at 64 and 112 are equally good fits, and the earlier one wins. The larger chunk
    // at 0 is passed over although it comes first.
    EXPECT_EQ(pool.VAlloc(20), b);
    EXPECT_EQ(pool.VAlloc(10), pool.GetFirstByte() + 144);  // the 16-byte rest
    EXPECT_EQ(pool.VAlloc(24), c);
    // By now only the chunk at 0 is still free, and it was first allocated with 40 bytes.
    EXPECT_EQ(pool.VAlloc(33), a);
    for (const CPoolChunk& chunk : pool.GetChunks())
        EXPECT_EQ(reinterpret_cast<DWORD_PTR>(chunk.GetFirstByte()) % 16, 0u);
}

TEST_F(PoolTest, ExhaustionFreeingAndReset)
{
    CVGlobal pool;
    ASSERT_TRUE(pool.ReserveMemoryPool(4096));
    EXPECT_NE(pool.VAlloc(4000), nullptr);
    // 4000 is a multiple of 16, so 96 bytes remain and 200 cannot fit. The pool is not quiet here,
    // which is why a box appears.
    EXPECT_EQ(pool.VAlloc(200), nullptr);
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].first,
              "Not enough physical memory to load this mix.\nQuit other applications and try again. (VAlloc)");
    const size_t chunks = pool.GetChunks().size();
    // The address lies inside a used chunk. VFree accepts only the start of a block and otherwise
    // leaves the list as it was.
    EXPECT_FALSE(pool.VFree(pool.GetFirstByte() + 8));  // starts no chunk
    EXPECT_EQ(pool.GetChunks().size(), chunks);

    pool.ResetPool();
    ASSERT_EQ(pool.GetChunks().size(), 1u);
    EXPECT_EQ(pool.GetRemaining(), 4096u);
    EXPECT_EQ(pool.VAlloc(4000), pool.GetFirstByte());
    void* empty1 = pool.VAlloc(0);
    void* empty2 = pool.VAlloc(0);
    EXPECT_NE(empty1, nullptr);
    EXPECT_NE(empty1, empty2) << "zero-byte requests still get their own address";
}

// A pool of heap blocks has no chunks at any time: a reset frees every
// block and leaves the whole size to take again, block by block.
TEST_F(PoolTest, HeapBlockPoolResetFreesEveryBlockAndDescribesNoChunk)
{
    CVGlobal pool;
    ASSERT_TRUE(pool.UseHeapBlocks(TRUE));
    ASSERT_TRUE(pool.ReserveMemoryPool(4096));
    EXPECT_FALSE(pool.UseHeapBlocks(FALSE)) << "the mode is chosen before reserving";
    void* a = pool.VAlloc(1000);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(pool.VAlloc(3000), nullptr);
    EXPECT_EQ(pool.VAlloc(200), nullptr) << "held to the reserved size";
    // Heap blocks are charged at their requested size, without rounding to 16: 4096 - 1000 - 3000
    // = 96.
    EXPECT_EQ(pool.GetRemaining(), 96u);

    pool.ResetPool();
    EXPECT_TRUE(pool.GetChunks().empty());
    EXPECT_EQ(pool.GetRemaining(), 4096u);
    EXPECT_FALSE(pool.VFree(a)) << "freed by the reset";
    // A request for the full size succeeds only if the reset gave back both earlier blocks.
    EXPECT_NE(pool.VAlloc(4096), nullptr);
    EXPECT_TRUE(pool.GetChunks().empty());
    EXPECT_TRUE(pool.FreeMemoryPool());  // LeakSanitizer sees a block left behind
}

TEST_F(PoolTest, ReserveTwiceAndFree)
{
    CVGlobal pool;
    ASSERT_TRUE(pool.ReserveMemoryPool(10000));
    // A pool that already holds memory refuses a second reserve; it has to be freed first.
    EXPECT_FALSE(pool.ReserveMemoryPool(10000));
    EXPECT_EQ(pool.GetLockablePages(), 0xFFFFFFFu);
    EXPECT_TRUE(pool.FreeMemoryPool());
    EXPECT_EQ(pool.GetFirstByte(), nullptr);
    EXPECT_EQ(pool.GetNumBytes(), 0u);
    // Freeing an empty pool counts as success, so a repeated free is harmless.
    EXPECT_TRUE(pool.FreeMemoryPool());
}

// A movable pool asked for outside global-memory mode is freed whole, and
// the pool can be taken again afterwards (LeakSanitizer catches a leak here).
TEST_F(PoolTest, MovablePoolIsFreedOutsideGlobalMemoryMode)
{
    CVGlobal pool;
    ASSERT_FALSE(pool.IsGlobalMemoryMode());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(pool.GAllocMemoryPool(4096));
        // This block is still in use when the pool is freed; blocks need not be returned one by
        // one beforehand.
        ASSERT_NE(pool.VAlloc(64), nullptr);
        EXPECT_TRUE(pool.FreeMemoryPool());
        EXPECT_EQ(pool.GetFirstByte(), nullptr);
        EXPECT_EQ(pool.GetNumBytes(), 0u);
    }
}

// Eight DWORDs make 32 bytes, a multiple of 16, so consecutive objects lie back to back in the
// pool.
struct Pooled {
    DECLARE_VALLOC_OPERATORS()
    DWORD value[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

TEST_F(PoolTest, PoolAllocatedClassesComeFromTheCurrentPool)
{
    CVGlobal pool;
    // Room for two objects and 16 spare bytes: 80 - 2 * 32 = 16, too little for a third.
    ASSERT_TRUE(pool.ReserveMemoryPool(80));
    pool.SetQuiet(TRUE);
    CVGlobal* saved = g_pCurrentPool;
    // The global must not keep pointing at this local pool, so it is restored before the checks.
    // An ASSERT between the switch and the restore could return early and leave it dangling.
    g_pCurrentPool = &pool;
    Pooled* one = new Pooled;
    Pooled* two = new Pooled;
    Pooled* three = new Pooled;  // no room: null, no exception
    g_pCurrentPool = saved;
    EXPECT_EQ(reinterpret_cast<BYTE*>(one), pool.GetFirstByte());
    EXPECT_EQ(reinterpret_cast<BYTE*>(two), pool.GetFirstByte() + 32);
    EXPECT_EQ(three, nullptr);
    // Shows that the constructor ran on the pool memory. For the null result above, it has to be
    // skipped.
    EXPECT_EQ(two->value[7], 8u);
    delete one;  // VAllocDelete: nothing happens
    EXPECT_TRUE(pool.GetChunks()[0].IsUsed());
}

TEST_F(PoolTest, NtWorkingSetNeedsThePrivilegeOrFallsBackToGlobalMemory)
{
    system.workingSetOk = false;
    system.privilegeOk = true;
    CVGlobal fallback;  // the retry fails too: global memory
    EXPECT_TRUE(fallback.IsGlobalMemoryMode());
    // One call fails, the privilege is obtained, and the second call fails as well.
    EXPECT_EQ(system.workingSetCalls, 2);
    ASSERT_TRUE(fallback.ReserveMemoryPool(256));
    EXPECT_EQ(fallback.VAlloc(10), fallback.GetFirstByte());
    system.privilegeOk = false;
    // This pool fails at an earlier step than the first, at the privilege, yet adds no second box.
    CVGlobal again;
    EXPECT_TRUE(again.IsGlobalMemoryMode());
    // The first failure shows its warning, the second none: once per process.
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].first, "SetProcessWorkingSetSize failed.");
    EXPECT_EQ(system.boxes[0].second, "CVGlobal");
    EXPECT_TRUE(fallback.FreeMemoryPool());
}

// Without the privilege the other warning is the one shown.
TEST_F(PoolTest, NtWithoutThePrivilegeWarnsOnce)
{
    system.workingSetOk = false;
    system.privilegeOk = false;
    CVGlobal first;
    CVGlobal second;
    EXPECT_TRUE(first.IsGlobalMemoryMode());
    EXPECT_TRUE(second.IsGlobalMemoryMode());
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].first, "Couldn't change your privileges.  You cannot lock Korvel memory.");
}

// Replaces the base SetUp instead of extending it, so the pools in these tests take the driver
// path.
class DriverPoolTest : public PoolTest {
protected:
    void SetUp() override { system.nt = false; }
};

TEST_F(DriverPoolTest, DefaultDriverSuppliesAndUnlocksTheBlock)
{
    // The page count is a global shared by all pools, so the test compares against its starting
    // value rather than zero.
    const DWORD lockedBefore = g_TotalLockedPages;
    CVGlobal pool;
    EXPECT_FALSE(pool.IsGlobalMemoryMode());
    ASSERT_TRUE(pool.ReserveMemoryPool(10000));
    EXPECT_EQ(system.openedPath, "\\\\.\\C:\\PROGRA~1\\VELMARO\\PGLOCK.VXD");
    ASSERT_EQ(system.calls.size(), 1u);
    EXPECT_EQ(system.calls[0].code, PAGELOCK_LOCK);
    EXPECT_EQ(system.calls[0].in.first, 3u);  // 10000 / 4096 + 1 pages
    EXPECT_EQ(system.calls[0].in.second, 0u);
    EXPECT_EQ(pool.GetFirstByte(), system.blocks.at(0));
    EXPECT_EQ(pool.GetLockablePages(), 5000u);
    EXPECT_EQ(g_TotalLockedPages, lockedBefore + 3);
    EXPECT_EQ(pool.VAlloc(100), pool.GetFirstByte());

    // Saved now because the pool forgets its address when freed, and the unlock call is checked
    // against it.
    BYTE* block = pool.GetFirstByte();
    EXPECT_TRUE(pool.FreeMemoryPool());
    ASSERT_EQ(system.calls.size(), 2u);
    EXPECT_EQ(system.calls[1].code, PAGELOCK_UNLOCK);
    EXPECT_EQ(system.calls[1].in.first, reinterpret_cast<DWORD_PTR>(block));
    EXPECT_EQ(system.calls[1].in.second, 3u);
    EXPECT_FALSE(system.driverOpen);
    EXPECT_EQ(g_TotalLockedPages, lockedBefore);
}

TEST_F(DriverPoolTest, DriverFailuresLeaveThePoolEmpty)
{
    // Each row breaks a later stage: opening the driver, the control call itself, and finally a
    // call that works but whose answer is a refusal. The request is always 10000 bytes, hence the
    // 3 pages in the texts.
    struct Case {
        const char* name;
        bool present, controlOk, refused;
        const char* caption;
        const char* text;
    } cases[] = {
        {"driver file missing", false, true, false, "CVGlobal::LoadVxD Error", "Couldn't load \\\\.\\PGLOCK.VXD."},
        {"control call fails", true, false, false, "Korvel Internal Error: Bad call to VXD.", "Trying to Lock 3 pages."},
        {"not enough lockable RAM", true, true, true, "CVGlobal::PageLock Error",
         "Out of memory (RAM)\nCouldn't Lock 3 Pages \nOnly 5000 are Lockable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake is shared by all rows, so old boxes must go for boxes[0] to belong to this one.
        system.boxes.clear();
        system.driverPresent = c.present;
        system.controlOk = c.controlOk;
        system.lockRefused = c.refused;
        CVGlobal pool;
        pool.SetVerbose(1);
        EXPECT_FALSE(pool.ReserveMemoryPool(10000));
        EXPECT_EQ(pool.GetFirstByte(), nullptr);
        EXPECT_EQ(pool.GetNumBytes(), 0u);
        ASSERT_FALSE(system.boxes.empty());
        // A recorded box holds its text first and its caption second, the reverse of the order in
        // Case.
        EXPECT_EQ(system.boxes[0].second, c.caption);
        EXPECT_EQ(system.boxes[0].first, c.text);
    }
}

TEST_F(DriverPoolTest, OtherDriverLocksThePagesThePoolCommitted)
{
    system.otherDriver = true;
    CVGlobal pool;
    pool.Init(0);
    ASSERT_TRUE(pool.ReserveMemoryPool(8192));
    EXPECT_EQ(system.openedPath, "\\\\.\\C:\\PROGRA~1\\VELMARO\\KORVEL.VXD");
    // In this mode the driver is given a page number, the address divided by 4096, not the address
    // itself. An exact multiple gets no extra page: 8192 / 4096 = 2, where the default driver's
    // formula would give 3.
    const DWORD_PTR firstPage = reinterpret_cast<DWORD_PTR>(pool.GetFirstByte()) / 4096;
    ASSERT_EQ(system.calls.size(), 1u);
    EXPECT_EQ(system.calls[0].in.first, firstPage);
    EXPECT_EQ(system.calls[0].in.second, pool.GetNumPages());
    EXPECT_EQ(pool.GetNumPages(), 2u);
    EXPECT_TRUE(pool.FreeMemoryPool());
    EXPECT_EQ(system.calls.back().code, PAGELOCK_UNLOCK);
    EXPECT_EQ(system.calls.back().in.first, firstPage);

    // The earlier lock and unlock calls are cleared so that the count below covers only the
    // refused attempts.
    system.calls.clear();
    system.lockRefused = true;  // four refused attempts, then the pool is freed
    CVGlobal refused;
    refused.Init(0);
    EXPECT_FALSE(refused.ReserveMemoryPool(8192));
    EXPECT_EQ(system.calls.size(), 4u);
    EXPECT_EQ(refused.GetFirstByte(), nullptr);
    // Counts commits not yet released, so zero means the pool gave its memory back after the last
    // refusal.
    EXPECT_EQ(system.commits, 0);
    EXPECT_FALSE(system.driverOpen);
}

// Without its driver the other mode gives back the memory it committed and
// leaves no half-made pool behind (a second reserve then works as on a new
// pool).
TEST_F(DriverPoolTest, OtherDriverMissingReleasesTheCommittedBlock)
{
    system.otherDriver = true;
    system.driverPresent = false;
    CVGlobal pool;
    pool.Init(0);
    EXPECT_FALSE(pool.ReserveMemoryPool(8192));
    EXPECT_EQ(pool.GetFirstByte(), nullptr);
    EXPECT_EQ(pool.GetNumBytes(), 0u);
    EXPECT_EQ(system.commits, 0);
    system.driverPresent = true;
    // The same object is used without another Init, so leftovers of the failed reserve would get
    // in the way here.
    EXPECT_TRUE(pool.ReserveMemoryPool(8192));
    EXPECT_NE(pool.GetFirstByte(), nullptr);
    EXPECT_TRUE(pool.FreeMemoryPool());
    EXPECT_EQ(system.commits, 0);
}

}  // namespace
