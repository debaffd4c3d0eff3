// The effect chain on whole blocks: the idle chain, bypass, fades, the dry/wet
// law, send gain and the six routings.
#include <vector>

#include "ChainFixture.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"

namespace {

short Scale(int s, int gain256) { return static_cast<short>((s * gain256) >> 8); }

std::vector<Block> g_forked;
void RecordFork(LONG blocks, void*, void* buffer) {
    const short* samples = static_cast<const short*>(buffer);
    for (LONG b = 0; b < blocks; ++b) {
        Block block;
        std::copy(samples + b * kFxBlockSamples, samples + (b + 1) * kFxBlockSamples, block.begin());
        g_forked.push_back(block);
    }
}

}  // namespace

// With the effects off and no effect in any slot the chain runs on silence:
// the dry block comes out as it went in, to its extremes.
TEST_F(ChainTest, EffectsOffPassTheDryBlockUntouched) {
    Block in;
    for (int i = 0; i < kFxBlockSamples; ++i) in[i] = static_cast<short>(i * 100 - 6000);
    in[5] = 32767;
    in[6] = -32768;
    EXPECT_EQ(Process(in), in);
}

TEST_F(ChainTest, BypassLeavesBlockAndPeaksButFeedsTheDataFork) {
    g_forked.clear();
    ASSERT_EQ(MixerEngageDataFork(2, nullptr, RecordFork), 0);
    g_MixerState.leftPeak = 7 * 64;
    g_MixerState.rightPeak = 9 * 64;
    MixerDSPDisable();
    EXPECT_EQ(MixerDSPEnabled(), 0);
    const Block in = StereoBlock(1000, -2000);
    EXPECT_EQ(Process(in), in);
    EXPECT_EQ(Process(in), in);
    ASSERT_EQ(g_forked.size(), 2u);
    EXPECT_EQ(g_forked[1], in);
    EXPECT_EQ(g_MixerState.leftPeak, 7 * 64);
    EXPECT_EQ(g_MixerState.rightPeak, 9 * 64);

    MixerDSPEnable();
    Process(StereoBlock(1000, -32768));
    EXPECT_EQ(g_MixerState.leftPeak, 1000 * 64);
    EXPECT_EQ(g_MixerState.rightPeak, 32768 * 64);
}

// A block whose samples all differ, both signs, so that every sample of a
// fade is checked on its own.
Block Varying(int seed) {
    Block b;
    for (int i = 0; i < kFxBlockSamples; ++i) b[i] = static_cast<short>(((i + seed) * 523) % 20000 - 10000);
    return b;
}

// Each sample of `in` through the effect path at gain `wet` and the dry path
// at gain `dry` (8.8), added as the fades add them.
Block Faded(const Block& in, int wet, int dry) {
    Block out;
    for (int i = 0; i < kFxBlockSamples; ++i) out[i] = static_cast<short>(Scale(in[i], wet) + Scale(in[i], dry));
    return out;
}

// Mix 0.75: the effect path rises 0 -> 1 and the dry path falls 1 -> 0.5
// over 8 blocks, then the steady law gives 0.5 x dry + effect. Every sample
// of every block of the fade is checked.
TEST_F(ChainTest, FadeInRampsBothPathsOverEightBlocks) {
    MixerSetFXMix(0.75f);
    MixerSetDSPOn();
    EXPECT_EQ(Process(Varying(0)), Faded(Varying(0), 0, 256));  // effect gain 0, dry gain 1
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(Process(Varying(k)), Faded(Varying(k), 32 * k, 256 - 16 * k)) << "block " << k;
    // The ramps end with this block, which the steady law already combines.
    Block last;
    for (int i = 0; i < kFxBlockSamples; ++i)
        last[i] = static_cast<short>(Scale(Scale(Varying(7)[i], 256 - 16 * 7), 128) + Scale(Varying(7)[i], 32 * 7));
    EXPECT_EQ(Process(Varying(7)), last);
    for (int k = 8; k < 10; ++k) EXPECT_EQ(Process(Varying(k)), Faded(Varying(k), 256, 128)) << "block " << k;
}

TEST_F(ChainTest, FadeOutCrossesOverAndReturnsToTheIdleFeed) {
    SwitchOnSteady();
    MixerSetDSPOff();
    EXPECT_EQ(Process(Varying(0)), Faded(Varying(0), 256, 0));  // effect 1, dry 0
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Process(Varying(k)), Faded(Varying(k), 256 - 32 * k, 32 * k)) << "block " << k;
    EXPECT_EQ(Process(Varying(8)), Varying(8));
    // A second off request while off keeps the chain on silence.
    MixerSetDSPOff();
    EXPECT_EQ(Process(Constant(1000)), Constant(1000));
}

TEST_F(ChainTest, SteadyDryWetLaw) {
    struct Row {
        float mix;
        short left, right;  // for inputs 1000 and -20000
    } rows[] = {
        {1.0f, 1000, -20000},          // effect only
        {0.0f, 1000, -20000},          // dry only
        {0.5f, 2000, -32768},          // dry + effect, saturated
        {0.75f, 1500, -30000},         // 0.5 dry + effect
        {0.25f, 1500, -30000},         // dry + 0.5 effect
    };
    for (const Row& r : rows) {
        ResetChain();
        MixerSetFXMix(r.mix);
        SwitchOnSteady();
        EXPECT_EQ(Process(StereoBlock(1000, -20000)), StereoBlock(r.left, r.right)) << "mix " << r.mix;
    }
}

TEST_F(ChainTest, SendGainScalesTheEffectPath) {
    MixerSetFXGain(0.5f);
    SwitchOnSteady();
    EXPECT_EQ(Process(StereoBlock(1001, -999)), StereoBlock(Scale(1001, 128), Scale(-999, 128)));
}

// Distortion with drive 1 is a plain gain, so each routing's result can be
// written down: gains 0.5, 0.25, 0.5, 0.125, 1.0 on slots 0..4.
TEST_F(ChainTest, RoutingGeometries) {
    struct Row {
        short geometry;
        short left, right;  // for inputs 8192 and -4096
    } rows[] = {
        {0, 64, -32},      // all in series
        {1, 1664, -832},   // 0.125 then 0.5 + 0.125 + 1
        {2, 3584, -1792},  // 0.5 then 0.25 + 0.5 + 0.125, then 1
        {3, 1280, -640},   // 0.5 + 0.25 + 0.5, then 0.125, then 1
        {4, 19456, -9728}, // the sum of all five
        {5, 2048, -128},   // left through slots 0 and 2, right through 1 and 3
    };
    const float gains[kFxSlotCount] = {0.5f, 0.25f, 0.5f, 0.125f, 1.0f};
    for (const Row& r : rows) {
        ResetChain();
        for (short s = 0; s < kFxSlotCount; ++s) GainSlot(s, gains[s]);
        MixerSetProcessingGeometry(r.geometry);
        SwitchOnSteady();
        EXPECT_EQ(Process(StereoBlock(8192, -4096)), StereoBlock(r.left, r.right)) << "geometry " << r.geometry;
    }
}

TEST_F(ChainTest, ParallelGroupOfEmptySlotsIsSilent) {
    MixerSetProcessingGeometry(4);
    MixerSetFXMix(1.0f);
    SwitchOnSteady();
    EXPECT_EQ(Process(Constant(3000)), Constant(0));
    MixerSetFXMix(0.5f);
    EXPECT_EQ(Process(Constant(3000)), Constant(3000));  // the dry signal still passes
}

TEST_F(ChainTest, SettersIgnoreValuesOutsideTheirRange) {
    GainSlot(0, 0.5f);
    MixerSetRealTimeDSP(5, 9, 9, 9, 9, 9, 9);
    MixerSetRealTimeDSP(-1, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(g_FxChain.slots[0].p[1], 0.5f);
    MixerSetProcessingGeometry(3);
    MixerSetProcessingGeometry(6);
    MixerSetProcessingGeometry(-1);
    EXPECT_EQ(MixerGetProcessingGeometry(), 3);
    MixerSetPreset(4);
    EXPECT_EQ(g_FxChain.currentPreset, 4);
    MixerSetPreset(12);
    EXPECT_EQ(g_FxChain.currentPreset, 0);
    MixerSetPreset(4);
    MixerSetPreset(-1);
    EXPECT_EQ(g_FxChain.currentPreset, 0);
}

TEST_F(ChainTest, OfflineRenderRunsTheChain) {
    MixerClose();
    MixerOpen(8, 44100);
    ASSERT_EQ(MixerError(), 0);
    MixerInitRealTimeDSP();
    Block block{};
    MixerSynthesizeBlock(block.data());
    EXPECT_EQ(block, Constant(0));  // silence through the idle chain
    MixerClose();
}
