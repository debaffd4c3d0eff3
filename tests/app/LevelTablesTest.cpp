// The level rule and the tables every volume and pan control reads, as
// start-up builds them.
#include <gtest/gtest.h>

#include "model/SampleTables.h"

namespace {

TEST(LevelToMixerGain, SilenceBelowTheFloorAndFullScaleAtTheTop)
{
    // The gain is logarithmic: halving the level from 32767 to 16384 costs about 4792, and halving
    // again to 8192 brings it to -9585. Levels above 32767 stay at 0.
    const struct {
        int level;
        int gain;
    } cases[] = {{0, -32768}, {269, -32768}, {270, -32768}, {32767, 0}, {65535, 0}, {16384, -4792}, {8192, -9585}};
    for (const auto& c : cases) EXPECT_EQ(LevelToMixerGain(static_cast<WORD>(c.level)), c.gain) << c.level;
}

TEST(LevelToMixerGain, NeverPositiveAndNeverRising)
{
    int previous = -32768;
    // The counter is an int because a WORD would wrap after 65535 and never leave the loop. Equal
    // neighbours pass, as on the flat stretches at both ends.
    for (int level = 0; level <= 65535; ++level) {
        const int gain = LevelToMixerGain(static_cast<WORD>(level));
        ASSERT_LE(gain, 0) << level;
        ASSERT_GE(gain, previous) << level;
        previous = gain;
    }
}

TEST(LevelTables, PanEndsAndCentreAreFixedAndTheSidesMirror)
{
    BuildSampleTables();
    EXPECT_EQ(g_PanTable[0], 32767);
    EXPECT_EQ(g_PanTable[64], 0);
    EXPECT_EQ(g_PanTable[127], -32767);
    for (int i = 1; i < 64; ++i) EXPECT_GT(g_PanTable[i], 0) << i;    // left of centre: positive
    for (int i = 65; i < 127; ++i) EXPECT_LT(g_PanTable[i], 0) << i;  // right: negative
    EXPECT_EQ(g_LinearLevelTable[0], 0);
    EXPECT_EQ(g_LinearLevelTable[127], 32767);
    EXPECT_EQ(g_LevelTable[127], 0);
    EXPECT_EQ(g_LevelTable[0], -32768);
    EXPECT_EQ(g_LinearPanTable[127], 65535);
    // Ties the two tables together: the linear entry put through the gain rule, as the ends show
    // with 32767 giving 0 and 0 giving -32768.
    EXPECT_EQ(g_LevelTable[64], LevelToMixerGain(g_LinearLevelTable[64]));
}

}  // namespace
