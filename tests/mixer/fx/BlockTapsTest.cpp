// The scratch rings and the data fork beside the effect chain.
#include <vector>

#include "ChainFixture.h"

TEST_F(ChainTest, ScratchRingReadsOldestFirst) {
    ASSERT_EQ(MixerEnableScratchBuffer(3), 0);
    // The fourth block overwrites the first in a ring of three, so reading starts at 2.
    for (short v = 1; v <= 4; ++v) {
        Block left = Constant(v), right = Constant(static_cast<short>(-v));
        MixerCopyToLeftScratchBuffer(left.data());
        MixerCopyToRightScratchBuffer(right.data());
    }
    // The ring holds blocks 4, 2, 3 with the write index at 1.
    std::vector<short> out(3 * kFxBlockSamples + 10, 77);
    // The return value is the count asked for, 10 more than the ring can fill; it does not tell
    // how many samples were written.
    EXPECT_EQ(MixerGetLeftScratchBuffer(out.data(), static_cast<LONG>(out.size())), static_cast<LONG>(out.size()));
    for (int i = 0; i < 3 * kFxBlockSamples; ++i) EXPECT_EQ(out[i], 2 + i / kFxBlockSamples) << i;
    for (size_t i = 3 * kFxBlockSamples; i < out.size(); ++i) EXPECT_EQ(out[i], 77);  // left alone

    std::vector<short> part(kFxBlockSamples + 5, 0);
    MixerGetRightScratchBuffer(part.data(), static_cast<LONG>(part.size()));
    EXPECT_EQ(part[0], -2);
    // Reading restarts at the oldest block and may stop inside one: the last 5 samples come from
    // the second oldest, -3.
    EXPECT_EQ(part[kFxBlockSamples + 4], -3);
}

TEST_F(ChainTest, ScratchRingEngageAndFailures) {
    EXPECT_EQ(MixerEnableScratchBuffer(0), kFxErrorNoMemory);
    Block b = Constant(5);
    MixerCopyToLeftScratchBuffer(b.data());  // disabled: nothing happens
    // Engaging without a ring is accepted and has no effect to check.
    MixerEngageScratchBuffer();

    ASSERT_EQ(MixerEnableScratchBuffer(1), 0);
    MixerCopyToLeftScratchBuffer(b.data());
    MixerDisengageScratchBuffer();
    Block other = Constant(9);
    MixerCopyToLeftScratchBuffer(other.data());  // disengaged: not copied
    Block out{};
    MixerGetLeftScratchBuffer(out.data(), kFxBlockSamples);
    EXPECT_EQ(out, Constant(5));
}

TEST_F(ChainTest, DataForkHandsOverEveryNBlocks) {
    struct Seen {
        int calls = 0;
        LONG blocks = 0;
        short first = 0, last = 0;
    } seen;
    // The lambda captures nothing, so it converts to a plain function pointer; the results travel
    // through the user pointer.
    auto callback = [](LONG blocks, void* user, void* buffer) {
        Seen* s = static_cast<Seen*>(user);
        const short* samples = static_cast<const short*>(buffer);
        ++s->calls;
        s->blocks = blocks;
        s->first = samples[0];
        s->last = samples[blocks * kFxBlockSamples - 1];
    };
    EXPECT_EQ(MixerEngageDataFork(0, &seen, callback), kFxErrorNoMemory);
    ASSERT_EQ(MixerEngageDataFork(3, &seen, callback), 0);
    // Bypassed, the chain hands the fork each block unchanged.
    MixerDSPDisable();
    for (short v = 1; v <= 7; ++v) Process(Constant(v));
    // Seven blocks in groups of 3 give calls after blocks 3 and 6. The second holds 4, 5 and 6,
    // and block 7 is still waiting.
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(seen.blocks, 3);
    EXPECT_EQ(seen.first, 4);
    EXPECT_EQ(seen.last, 6);
}
