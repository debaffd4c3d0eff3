// waveOut output under Wine: the callback thread feeds the device.
#include <gtest/gtest.h>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/WaveOutput.h"
#include "tests/mixer/output/OutputTestSupport.h"

namespace {

class WaveOutputTest : public ::testing::Test {
protected:
    void TearDown() override {
        WAVE_MixerCloseDS();
        MixerClose();
        WAVE_SetMixerParams(-1, 8, 8, 0);
    }
};

TEST_F(WaveOutputTest, BlocksPerBufferAreCappedAt1024) {
    WAVE_SetMixerParams(0, 2000, 8, 0);
    EXPECT_EQ(g_wave.bufferBlocks, 1024);
    WAVE_SetMixerParams(-1, 16, 4, 0);
    const WaveOutput& view = g_wave;
    EXPECT_EQ(view.device, -1);
    EXPECT_EQ(view.bufferBlocks, 16);
    EXPECT_EQ(view.refillBlocks, 4);
}

TEST_F(WaveOutputTest, NeedsTheMixerOpen) {
    MixerClose();
    WAVE_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_NOT_OPEN);
    EXPECT_EQ(WAVE_MixerFillDS(8, 8), 0);
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
}

// With refill blocks equal to the buffer, each finished buffer renders one
// whole buffer on the callback thread; after a prefill none is late.
TEST_F(WaveOutputTest, CallbackRendersOneBufferPerFinishedBuffer) {
    for (LONG rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        outtest::OpenMixer(rate, MIXER_TYPE_WAVEOUT);
        outtest::StartScene();
        WAVE_SetMixerParams(-1, 8, 8, 0);
        WAVE_MixerOpenDS(outtest::TestWindow());
        ASSERT_EQ(MixerError(), MIXER_OK);
        EXPECT_EQ(g_wave.bufferBytes, 8 * g_MixerState.blockBytes);
        EXPECT_EQ(WAVE_MixerFillDS(20, 20), 8);  // the prefill: one buffer
        EXPECT_EQ(WAVE_MixerFillDS(20, 20), 0);  // full until the device takes it
        Sleep(400);
        EXPECT_EQ(MixerCPUUsage(), 8);
        EXPECT_LE(GetBogusBufferCount(), 2);
        EXPECT_EQ(MixerError(), MIXER_OK);
        WAVE_MixerCloseDS();
        MixerClose();
    }
}

// Without refill nothing renders the next buffer: the silent first buffer is
// replayed and every finished buffer counts as late.
TEST_F(WaveOutputTest, WithoutRefillEveryBufferIsLate) {
    outtest::OpenMixer(44100, MIXER_TYPE_WAVEOUT);
    WAVE_SetMixerParams(-1, 8, 0, 0);
    WAVE_MixerOpenDS(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    Sleep(200);
    LONG first = GetBogusBufferCount();
    EXPECT_GE(first, 3);
    Sleep(200);
    EXPECT_GT(GetBogusBufferCount(), first);
}

TEST_F(WaveOutputTest, ClosingTwiceDoesNothingTheSecondTime) {
    outtest::OpenMixer(44100, MIXER_TYPE_WAVEOUT);
    WAVE_MixerOpenDS(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    WAVE_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_ALREADY_OPEN);
    WAVE_MixerCloseDS();
    EXPECT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(WAVE_MixerFillDS(8, 8), 0);
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
    WAVE_MixerCloseDS();
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
}

}  // namespace
