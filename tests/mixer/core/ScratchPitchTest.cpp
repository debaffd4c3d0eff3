// Scratch pitch: rounding and bounds, deck arguments, and the glide that
// re-tunes a scratch deck's voices once per rendered block.
#include "MixerTestSupport.h"

using namespace mixertest;

namespace {

class ScratchPitchTest : public MixerTest {};

TEST_F(ScratchPitchTest, PitchesAreRoundedAndBounded)
{
    struct Case {
        LONG pitch;
        SHORT deck;
        int readDeck;
        LONG stored;
    } cases[] = {
        {65545, 0, 0, 65536}, {255, 0, 0, 4096},  {300000, 1, 1, 131072},
        {70001, 7, 1, 70000}, {70017, -3, 0, 70016}, {-5, 0, 0, 4096},
    };
    for (const Case& c : cases) {
        MixerSetScratchPitch(c.pitch, c.deck);
        EXPECT_EQ(MixerGetScratchPitch(SHORT(c.readDeck)), c.stored) << c.pitch;
    }
    MixerSetScratchMinMax(100, 300);
    MixerSetScratchPitch(255, 0);
    EXPECT_EQ(MixerGetScratchPitch(0), 254);  // small values round to even
    LONG lo = 0, hi = 0;
    MixerGetScratchMinMax(&lo, &hi);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 300);
}

TEST_F(ScratchPitchTest, GlideReachesTheTargetAndRetunesTheDeck)
{
    const std::vector<SHORT> data = Constant(200000, 0);
    MixerPlaySample(OneShotPtr(data), 17);  // deck 0
    MixerPlaySample(OneShotPtr(data), 5);   // not a scratch deck
    MixerSetScratchPitch(65536, 0);
    MixerSetScratchPitchTarget(40000, 0);
    MixerSetScratchPitchIncrement(-10001, 0);  // rounded to -10004
    std::vector<LONG> pitches;
    SHORT block[MIXER_BLOCK_SAMPLES];
    for (int i = 0; i < 5; ++i) {
        MixerSynthesizeBlock(block);
        pitches.push_back(MixerGetScratchPitch(0));
    }
    EXPECT_EQ(pitches, (std::vector<LONG>{55520, 45504, 40000, 40000, 40000}));
    EXPECT_EQ(g_MixerState.voices[0].stepInteger, 0);
    EXPECT_EQ(g_MixerState.voices[0].stepFraction, DWORD(40000) << 16);
    EXPECT_EQ(g_MixerState.voices[1].stepInteger, 1);  // other tracks untouched
    EXPECT_EQ(MixerGetScratchPitch(1), 0);  // deck 1 has no glide
}

TEST_F(ScratchPitchTest, GlideUpStopsAtTheTarget)
{
    MixerSetScratchPitch(4096, 1);
    MixerSetScratchPitchTarget(65536, 1);
    MixerSetScratchPitchIncrement(30000, 1);
    for (int i = 0; i < 4; ++i)
        MixerIncrementPitch();
    EXPECT_EQ(MixerGetScratchPitch(1), 65536);
}

}  // namespace
