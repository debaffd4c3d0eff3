// Write-range arithmetic of the DirectSound fill.
#include <gtest/gtest.h>

#include <vector>

#include "mixer/WriteRange.h"

namespace {

constexpr LONG kB = 32768;
constexpr LONG kBlock = 256;

TEST(WriteRange, FirstFillPlacesTheWritePositionAheadOfTheCursor) {
    LONG lead = DsLeadBytes(8, kBlock, kB);
    EXPECT_EQ(lead, 2048);
    LONG w = DsFirstWritePosition(1000, lead, kB, kBlock);
    EXPECT_EQ(w, 768 + 2048 + 4096);
    // Already 5912 bytes ahead: more than the lead, nothing to write yet.
    EXPECT_EQ(DsBytesToWrite(w, 1000, lead, kB, kBlock, 20 * kBlock), 0);
    // Near the end the position wraps.
    EXPECT_EQ(DsFirstWritePosition(30000, lead, kB, kBlock), (29952 + 2048 + 4096) - kB);
}

TEST(WriteRange, LeadIsAtMostHalfTheBuffer) {
    EXPECT_EQ(DsLeadBytes(1000, kBlock, kB), kB / 2);
    EXPECT_EQ(DsLeadBytes(-3, kBlock, kB), 0);
}

TEST(WriteRange, BytesToWriteAcrossTheWrap) {
    struct Case {
        LONG w, p, lead, maxBytes, expected;
    };
    const Case cases[] = {
        {6912, 6000, 2048, 8192, 1136},   // 912 ahead: top up to the lead
        {100, 32000, 2048, 8192, 1180},   // W wrapped past the end: 868 ahead
        {32000, 100, 2048, 8192, 2916},   // cursor wrapped, W 868 behind
        {2000, 100, 2048, 8192, 0},       // less than a block due
        {6912, 6000, 2048, 512, 512},     // cut to the most allowed
        {0, 0, 16384, 100000, 16384},     // a whole lead
        {8192, 0, 2048, 8192, 0},         // a quarter ahead: nothing due
    };
    for (const Case& c : cases)
        EXPECT_EQ(DsBytesToWrite(c.w, c.p, c.lead, kB, kBlock, c.maxBytes), c.expected)
            << "W=" << c.w << " P=" << c.p;
}

TEST(WriteRange, LockSplitsAtTheBufferEnd) {
    DsLockParts parts = DsSplitLock(32000, 1280, kB);
    EXPECT_EQ(parts.first, 768);
    EXPECT_EQ(parts.second, 512);
    parts = DsSplitLock(0, 1024, kB);
    EXPECT_EQ(parts.first, 1024);
    EXPECT_EQ(parts.second, 0);
}

TEST(WriteRange, StraddledBlockContinuesInTheSecondPart) {
    DsBlockPlace places[8];
    DsBlockLayout layout = DsLayBlocks(DsLockParts{900, 380}, kBlock, places, 8);
    ASSERT_EQ(layout.blocks, 5);
    EXPECT_EQ(layout.firstUsed, 900);
    EXPECT_EQ(layout.secondUsed, 380);
    // Block 3: its head ends the first part, its tail starts the second.
    EXPECT_EQ(places[3].offset, 768);
    EXPECT_EQ(places[3].head, 132);
    EXPECT_EQ(places[3].tailOffset, 0);
    EXPECT_EQ(places[3].tail, 124);
    // Block 4 follows the tail directly.
    EXPECT_EQ(places[4].head, 0);
    EXPECT_EQ(places[4].tailOffset, 124);
    EXPECT_EQ(places[4].tail, 256);
}

TEST(WriteRange, LeftOverBytesBelowABlockAreNotUsed) {
    DsBlockPlace places[4];
    DsBlockLayout layout = DsLayBlocks(DsLockParts{100, 100}, kBlock, places, 4);
    EXPECT_EQ(layout.blocks, 0);
    layout = DsLayBlocks(DsLockParts{600, 0}, kBlock, places, 4);
    EXPECT_EQ(layout.blocks, 2);
    EXPECT_EQ(layout.firstUsed, 512);
}

// Writing the laid-out blocks into a ring gives one unbroken stream from W,
// whatever W and the length, for both block sizes.
TEST(WriteRange, LaidOutBlocksFormAContinuousStreamInTheRing) {
    const LONG bufferBytes = 4096;
    for (LONG block : {256, 128}) {
        for (LONG w : {0L, 128L, 3840L, 3900L, 4092L}) {
            for (LONG bytes : {256L, 300L, 1024L, 2048L}) {
                std::vector<LONG> ring(bufferBytes, -1);
                DsLockParts parts = DsSplitLock(w, bytes, bufferBytes);
                std::vector<DsBlockPlace> places(64);
                DsBlockLayout layout = DsLayBlocks(parts, block, places.data(), 64);
                ASSERT_EQ(layout.blocks, bytes / block);
                LONG value = 0;
                for (LONG b = 0; b < layout.blocks; ++b) {
                    const DsBlockPlace& p = places[b];
                    ASSERT_EQ(p.head + p.tail, block);
                    for (LONG i = 0; i < p.head; ++i) ring[w + p.offset + i] = value++;
                    for (LONG i = 0; i < p.tail; ++i) ring[p.tailOffset + i] = value++;
                }
                for (LONG i = 0; i < value; ++i)
                    ASSERT_EQ(ring[(w + i) % bufferBytes], i) << "block " << block << " W " << w << " at " << i;
                EXPECT_EQ(DsAdvance(w, layout.blocks, block, bufferBytes), (w + value) % bufferBytes);
            }
        }
    }
}

TEST(WriteRange, ElapsedCountsAcrossTheWrap) {
    EXPECT_EQ(DsElapsed(1000, 3000, kB), 2000);
    EXPECT_EQ(DsElapsed(32000, 500, kB), 1268);
    EXPECT_EQ(DsElapsed(700, 700, kB), 0);
}

}  // namespace
