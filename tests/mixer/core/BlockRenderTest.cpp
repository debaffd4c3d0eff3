// The two-bus render: bus selection by track, faders and their ramps, master
// gain, clipping, peaks and the scratch rings.
#include <algorithm>
#include <cmath>

#include "DirectVoice.h"
#include "mixer/EffectChain.h"

using namespace mixertest;

namespace {

class BlockRenderTest : public MixerTest {};

// Bus value of one interpolated voice of constant `value` at unity gain.
LONG BusValue(SHORT value)
{
    return LinearContribution(value, value, 0, 32767);
}

TEST_F(BlockRenderTest, TracksLandOnTheirBus)
{
    const std::vector<SHORT> data = Constant(4000, 10000);
    struct Case {
        LONG track;
        bool busA, busB;
    } cases[] = {{5, false, true},  {12, true, false}, {17, true, false},
                 {18, false, true}, {1, false, true},  {16, true, false}, {20, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        SetUp();
        MixerPlaySample(OneShotPtr(data), c.track);
        MixerForceSetFader(1.0, 0.0);
        const SHORT onA = Render(1)[10];
        MixerForceSetFader(0.0, 1.0);
        const SHORT onB = Render(1)[10];
        EXPECT_EQ(onA, c.busA ? BusValue(10000) : 0);
        EXPECT_EQ(onB, c.busB ? BusValue(10000) : 0);
    }
}

TEST_F(BlockRenderTest, FaderRampsOverTenBlocks)
{
    MixerSetLeftFader(0.0);
    for (int block = 1; block <= 10; ++block) {
        StepLeftFader();
        EXPECT_NEAR(g_LeftFader.current, 1.0 - block * 0.1, 1e-9) << block;
    }
    StepLeftFader();
    EXPECT_EQ(g_LeftFader.current, 0.0);

    MixerSetLeftFader(2.0);  // clamped target
    EXPECT_EQ(g_LeftFader.target, 1.0);
    EXPECT_NEAR(g_LeftFader.step, 0.1, 1e-12);
    MixerSetRightFader(-3.0);
    EXPECT_EQ(g_RightFader.target, 0.0);
}

// The text has two readings of a forced fader outside 0..1: the force stores
// the value unclamped, and one says the next fader step clamps it, the other
// that a fader already at its target is not stepped at all (so 2.0 would
// double the bus). We take the first: every fader step bounds the current
// value to 0..1, so the forced 2.0 plays at unity from the very first block.
TEST_F(BlockRenderTest, ForcedFaderAboveUnityPlaysAtUnity)
{
    MixerForceSetFader(2.0, 2.0);
    EXPECT_EQ(g_LeftFader.current, 2.0);
    EXPECT_EQ(g_LeftFader.target, 2.0);
    EXPECT_EQ(g_LeftFader.step, 0.0);
    const std::vector<SHORT> data = Constant(4000, 10000);
    MixerPlaySample(OneShotPtr(data), 12);
    const std::vector<SHORT> out = Render(1);
    EXPECT_EQ(g_LeftFader.current, 1.0);
    EXPECT_EQ(out[0], BusValue(10000));
}

TEST_F(BlockRenderTest, CrossfadeAndMasterGainScaleTheBuses)
{
    const std::vector<SHORT> a = Constant(4000, 20000);
    const std::vector<SHORT> b = Constant(4000, -12000);
    MixerPlaySample(OneShotPtr(a), 9);   // bus A
    MixerPlaySample(OneShotPtr(b), 2);   // bus B
    struct Case {
        double faderA, faderB, master;
    } cases[] = {{1.0, 1.0, 1.0}, {0.75, 0.25, 1.0}, {0.5, 1.0, 0.5}, {0.3, 0.6, -1.0}};
    for (const Case& c : cases) {
        MixerForceSetFader(c.faderA, c.faderB);
        MixerSetMasterGain(c.master);
        const SHORT got = Render(1)[1];
        const LONG gainA = static_cast<LONG>(c.faderA * c.master * 256.0);
        const LONG gainB = static_cast<LONG>(c.faderB * c.master * 256.0);
        const LONG want = ((BusValue(20000) * gainA) >> 8) + ((BusValue(-12000) * gainB) >> 8);
        EXPECT_EQ(got, std::clamp<LONG>(want, -32768, 32767)) << c.faderA << " " << c.master;
    }
}

TEST_F(BlockRenderTest, HalfMasterGainOfAFullScaleBus)
{
    const std::vector<SHORT> full = Constant(4000, 32767);
    MixerPlaySample(OneShotPtr(full), 10);
    MixerPlaySample(OneShotPtr(full), 10);  // two voices saturate bus A at 32767
    MixerForceSetFader(1.0, 1.0);
    MixerSetMasterGain(0.5);
    EXPECT_EQ(Render(1)[0], 16383);
}

TEST_F(BlockRenderTest, BusesClipAndPeaksFollowTheBlock)
{
    const std::vector<SHORT> up = Constant(4000, 30000);
    const std::vector<SHORT> down = Constant(4000, -30000);
    MixerPlayDescriptor left = OneShot(up);
    left.pan = 32767;  // right side silent
    MixerPlayDescriptor right = OneShot(down);
    right.pan = -32768;  // left side silent
    MixerPlaySample(&left, 11);
    MixerPlaySample(&left, 3);
    MixerPlaySample(&right, 12);
    MixerPlaySample(&right, 4);
    const std::vector<SHORT> out = Render(1);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(MixerLeftPeak(), 32767);
    EXPECT_EQ(MixerRightPeak(), 32768);
}

TEST_F(BlockRenderTest, ScratchRingsReceiveEachBus)
{
    ASSERT_EQ(MixerEnableScratchBuffer(4), 0);
    const std::vector<SHORT> a = Signal(4000, 2);
    const std::vector<SHORT> b = Signal(4000, 5);
    const MixerPlayDescriptor da = OneShot(a, 70000);
    const MixerPlayDescriptor db = OneShot(b, 50000);
    MixerPlaySample(&da, 17);
    MixerPlaySample(&db, 18);
    Render(4);
    std::vector<SHORT> left(4 * 128), right(4 * 128);
    EXPECT_EQ(MixerGetLeftScratchBuffer(left.data(), LONG(left.size())), LONG(left.size()));
    EXPECT_EQ(MixerGetRightScratchBuffer(right.data(), LONG(right.size())), LONG(right.size()));
    MixerDisableScratchBuffer();
    EXPECT_EQ(left, SaturatedSum({DirectVoice(a, da, 256, true, 32767, 32767)}));
    EXPECT_EQ(right, SaturatedSum({DirectVoice(b, db, 256, true, 32767, 32767)}));
}

}  // namespace

// However far below zero the master gain is set, the bus arithmetic stays in
// range: a full negative bus times the most negative gain clips to 32767.
TEST_F(BlockRenderTest, MasterGainFarBelowZeroClipsWithoutOverflow)
{
    const std::vector<SHORT> low = Constant(8000, -32768);
    MixerPlaySample(OneShotPtr(low), 10);
    MixerPlaySample(OneShotPtr(low), 10);  // bus A saturates at -32768
    MixerPlaySample(OneShotPtr(low), 2);
    MixerPlaySample(OneShotPtr(low), 2);   // bus B too
    for (double gain : {-256.0, -1e9, -HUGE_VAL}) {
        SCOPED_TRACE(gain);
        MixerSetMasterGain(gain);
        EXPECT_EQ(Render(1)[0], 32767);
    }
    MixerSetMasterGain(NAN);
    EXPECT_EQ(Render(1)[0], 0);
}

// At 22,050 Hz a bus block fills half the full-size buffer: the other half is
// silence, not what a 44,100 Hz render left there, in the mix and the meters.
TEST_F(BlockRenderTest, HalfRateBlocksCarryNoStaleHalf)
{
    const std::vector<SHORT> loud = Constant(8000, 30000);
    MixerPlaySample(OneShotPtr(loud), 10);
    MixerPlaySample(OneShotPtr(loud), 2);
    Render(2);
    MixerClose();
    MixerOpen(32, 22050);
    const std::vector<SHORT> quiet = Render(1);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](SHORT s) { return s == 0; }));
    EXPECT_EQ(MixerLeftPeak(), 0);
    EXPECT_EQ(MixerRightPeak(), 0);
    MixerPlaySample(OneShotPtr(loud), 10);
    const std::vector<SHORT> played = Render(1);
    EXPECT_NE(played[0], 0);
    EXPECT_TRUE(std::all_of(played.begin() + MIXER_BLOCK_SAMPLES / 2, played.end(), [](SHORT s) { return s == 0; }));
}
