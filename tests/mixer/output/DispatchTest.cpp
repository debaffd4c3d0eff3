// The output type switch and the dispatch of open, fill and close.
#include <gtest/gtest.h>

#include "mixer/AsioOutput.h"
#include "mixer/DirectSoundOutput.h"
#include "mixer/MixerApi.h"
#include "mixer/OutputState.h"
#include "tests/mixer/output/OutputTestSupport.h"

namespace {

TEST(OutputDispatch, TypeOtherThanWaveOutOrAsioIsDirectSound) {
    const struct {
        LONG given;
        MixerType stored;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}, {0x10001, 0}};
    for (const auto& c : cases) {
        SetMixerType(c.given);
        EXPECT_EQ(GetMixerType(), c.stored) << c.given;
    }
    SetMixerType(0);
}

// Each type's open, fill and close reach that type's output: the fill
// answers in that output's own way.
TEST(OutputDispatch, OpenFillAndCloseGoToTheCurrentType) {
    ASSERT_TRUE(outtest::AsioDriver().module);
    TestAsioDriverConfig config = outtest::DefaultAsioConfig();
    outtest::AsioDriver().configure(&config);
    ASIO_SetMixerParams(outtest::AsioDriver().index, 8, 0, 0);
    WAVE_SetMixerParams(-1, 6, 0, 0);

    outtest::OpenMixer(44100, MIXER_TYPE_DIRECTSOUND);
    MixerOpenDS(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    EXPECT_GT(g_ds.bufferBytes, 0);
    LONG written = 0;  // the first fills wait for the cursor to approach W
    for (int i = 0; i < 100 && written == 0; ++i, Sleep(2)) written = MixerFillDS(20, 8);
    EXPECT_GT(written, 0);
    MixerCloseDS();
    EXPECT_EQ(DS_MixerFillDS(20, 8), 0);

    outtest::OpenMixer(44100, MIXER_TYPE_WAVEOUT);
    MixerOpenDS(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(MixerFillDS(20, 20), 6);  // one waveOut buffer
    MixerCloseDS();
    EXPECT_EQ(WAVE_MixerFillDS(20, 20), 0);

    outtest::OpenMixer(44100, MIXER_TYPE_ASIO);
    MixerOpenDS(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(outtest::AsioDriver().Report().running, 1);
    EXPECT_EQ(MixerFillDS(20, 20), 8);  // one ASIO half
    MixerCloseDS();
    EXPECT_EQ(outtest::AsioDriver().Report().liveObjects, 0);

    // A stored type no output knows.
    g_MixerType = 7;
    MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_UNKNOWN_OUTPUT_TYPE);
    EXPECT_EQ(MixerFillDS(20, 20), 0);
    SetMixerType(0);
    MixerClose();
}

// The type setting may change while an output plays: closing still reaches
// the output that is open, so nothing keeps rendering from the voice table
// that the close frees.
TEST(OutputDispatch, CloseReachesTheOpenOutputAfterATypeChange) {
    ASSERT_TRUE(outtest::AsioDriver().module);
    TestAsioDriverConfig config = outtest::DefaultAsioConfig();
    outtest::AsioDriver().configure(&config);
    ASIO_SetMixerParams(outtest::AsioDriver().index, 8, 0, 0);
    WAVE_SetMixerParams(-1, 6, 6, 0);
    for (MixerType opened : {MIXER_TYPE_WAVEOUT, MIXER_TYPE_ASIO}) {
        SCOPED_TRACE(opened);
        outtest::OpenMixer(44100, opened);
        outtest::StartScene();
        MixerOpenDS(outtest::TestWindow());
        ASSERT_EQ(MixerError(), MIXER_OK);
        SetMixerType(MIXER_TYPE_DIRECTSOUND);
        MixerClose();
        EXPECT_EQ(g_Output.open.load(), 0);
        EXPECT_EQ(WAVE_MixerFillDS(20, 20), 0);
        EXPECT_EQ(ASIO_MixerFillDS(0, 0), 0);
        EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
        EXPECT_EQ(outtest::AsioDriver().Report().liveObjects, 0);
        Sleep(50);  // a waveOut callback would now render from freed memory
    }
    SetMixerType(0);
}

}  // namespace
