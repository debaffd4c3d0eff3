// The effect chain's hand-over of state between the user-interface thread
// and the block path: the user-interface thread unpublishes (or replaces) a
// state and then waits for the block end; the block begins and then reads the
// published state. Each side stores its own word and then reads the other's,
// so unless both sides order that store before that load, the waiter can see
// no block running while the block that has just begun still reads the old
// state, which the waiter then frees.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "mixer/EffectChainState.h"

namespace {

struct alignas(64) Word {
    SharedWord<int> value;
};
struct alignas(64) Flag {
    std::atomic<int> value{0};
};

TEST(BlockHandOverTest, WaitForBlockEndNeverReturnsWhileABlockReadsTheOldState)
{
    const int kRounds = 1000000;
    Word published;  // the state the blocks use: the round that published it
    Flag go, ready, freed, done;
    int faults = 0;
    std::thread block([&] {
        for (int r = 1; r <= kRounds; ++r) {
            ready.value.store(r, std::memory_order_release);
            while (go.value.load(std::memory_order_acquire) != r) {
            }
            FxBeginBlock();
            const bool old = published.value.Acquire() != r;
            // The block stays open a moment: a waiter that is let go now has
            // let go of a state this block still reads.
            for (int i = 0; i < 2000; ++i) {
                if (freed.value.load(std::memory_order_acquire) == r) {
                    faults += old;
                    break;
                }
            }
            FxEndBlock();
            done.value.store(r, std::memory_order_release);
        }
    });
    for (int r = 1; r <= kRounds; ++r) {
        while (ready.value.load(std::memory_order_acquire) != r) {
        }
        go.value.store(r, std::memory_order_release);
        published.value.Release(r);  // the hand-over: publish the new state...
        FxWaitForBlockEnd();         // ...and wait before freeing the old one
        freed.value.store(r, std::memory_order_release);
        while (done.value.load(std::memory_order_acquire) != r) {
        }
    }
    block.join();
    EXPECT_EQ(faults, 0);
}

}  // namespace
