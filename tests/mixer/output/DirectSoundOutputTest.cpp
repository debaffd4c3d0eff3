// DirectSound output and its probe under Wine's DirectSound.
#include <gtest/gtest.h>

#include "mixer/DirectSoundDevice.h"
#include "mixer/DirectSoundOutput.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "tests/mixer/output/OutputTestSupport.h"
#include "tests/mixer/output/StandInDirectSound.h"

namespace {

class DirectSoundOutputTest : public ::testing::Test {
protected:
    void TearDown() override {
        DS_MixerCloseDS();
        MixerClose();
    }

    // Fills for about `ms` milliseconds; returns the blocks written. Each
    // fill after the first moves W by exactly its blocks, and one that wrote
    // leaves W between one block short of the lead and the lead ahead of the
    // play cursor it read. (Under Wine with ALSA's null device the cursor
    // runs faster than real time, so no count of blocks per second is
    // assumed.)
    static LONG FillFor(int ms, LONG(MIXERAPI* fill)(LONG, LONG), LONG leadBlocks, bool checkLead) {
        LONG total = 0;
        DWORD start = GetTickCount();
        for (int i = 0; GetTickCount() - start < static_cast<DWORD>(ms); ++i) {
            LONG before = g_ds.writePos;
            LONG blocks = fill(1000, leadBlocks);
            EXPECT_EQ(MixerError(), MIXER_OK);
            const DsOutput& view = g_ds;
            const LONG blockBytes = g_MixerState.blockBytes;
            if (blocks > 0 && i > 0) {
                EXPECT_EQ(view.writePos, (before + blocks * blockBytes) % view.bufferBytes);
            }
            if (blocks > 0 && checkLead) {
                LONG ahead = view.writePos - view.lastPlay;
                if (ahead < 0) ahead += view.bufferBytes;
                EXPECT_GT(ahead, leadBlocks * blockBytes - blockBytes);
                EXPECT_LE(ahead, leadBlocks * blockBytes);
            }
            total += blocks;
            Sleep(2);
        }
        return total;
    }
};

TEST_F(DirectSoundOutputTest, NeedsTheMixerOpen) {
    MixerClose();
    DS_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_NOT_OPEN);
    EXPECT_EQ(MixerIsDSSoftwareEmulation(outtest::TestWindow()), MIXER_NOT_OPEN);
    EXPECT_EQ(DS_MixerFillDS(20, 8), 0);
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
}

// Opens, keeps the lead topped up in real time, closes. At both mixer rates
// W moves by whole blocks of the mixer's size.
TEST_F(DirectSoundOutputTest, FillsKeepUpWithThePlayCursor) {
    for (LONG rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        outtest::OpenMixer(rate);
        outtest::StartScene();
        DS_MixerOpenDS(outtest::TestWindow());
        ASSERT_EQ(MixerError(), MIXER_OK);
        const DsOutput& view = g_ds;
        EXPECT_GT(view.bufferBytes, 0);
        EXPECT_FALSE(view.secondary);
        EXPECT_GT(FillFor(400, DS_MixerFillDS, 16, true), 16);
        DS_MixerCloseDS();
        EXPECT_EQ(DS_MixerFillDS(20, 8), 0);
        EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
        MixerClose();
    }
}

TEST_F(DirectSoundOutputTest, SecondOpenAndProbeWhileOpenAreRefused) {
    outtest::OpenMixer(44100);
    DS_MixerOpenDS(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    DS_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_ALREADY_OPEN);
    EXPECT_EQ(MixerIsDSSoftwareEmulation(outtest::TestWindow()), MIXER_OUTPUT_ALREADY_OPEN);
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_ALREADY_OPEN);
    // The output is not disturbed.
    EXPECT_GT(FillFor(100, DS_MixerFillDS, 8, true), 0);
}

// The probe's answers against a stand-in device: the software flag of the
// primary buffer decides between 1 and 0; a device that cannot be made is
// 265, a primary buffer that cannot be had 256 (the error staying 265);
// everything made is released in every case.
TEST_F(DirectSoundOutputTest, ProbeAnswersWhatTheDeviceReports) {
    outtest::OpenMixer(44100);
    const DsCreateFunction real = DsUseCreateFunction(&outtest::StandInDirectSoundCreate);
    struct Case {
        const char* name;
        outtest::StandInAnswers answers;
        LONG result;
        LONG error;
    } cases[] = {
        {"software", {true, true, true, true, DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE}, 1, MIXER_OK},
        {"hardware", {true, true, true, true, DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCHARDWARE}, 0, MIXER_OK},
        {"no device", {false, true, true, true, 0}, MIXER_DS_SETUP_FAILED, MIXER_DS_SETUP_FAILED},
        {"no write-primary level", {true, false, true, true, 0}, MIXER_DS_PROBE_FAILED, MIXER_DS_SETUP_FAILED},
        {"no primary buffer", {true, true, false, true, 0}, MIXER_DS_PROBE_FAILED, MIXER_DS_SETUP_FAILED},
        {"format refused", {true, true, true, false, 0}, MIXER_DS_PROBE_FAILED, MIXER_DS_SETUP_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outtest::StandIn() = c.answers;
        EXPECT_EQ(MixerIsDSSoftwareEmulation(outtest::TestWindow()), c.result);
        EXPECT_EQ(MixerError(), c.error);
        EXPECT_EQ(outtest::StandIn().alive, 0);
    }
    DsUseCreateFunction(real);
}

// The probe answers 0 or 1 and leaves nothing behind: DirectSound opens
// afterwards, again and again.
TEST_F(DirectSoundOutputTest, ProbeAnswersAndReleasesWhatItMade) {
    outtest::OpenMixer(44100);
    for (int i = 0; i < 5; ++i) {
        LONG answer = MixerIsDSSoftwareEmulation(outtest::TestWindow());
        EXPECT_TRUE(answer == 0 || answer == 1) << answer;
        EXPECT_EQ(MixerError(), MIXER_OK);
    }
    DS_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_OK);
}

TEST_F(DirectSoundOutputTest, SecondaryModeWritesWholeChunks) {
    outtest::OpenMixer(44100);
    outtest::StartScene();
    DS_MixerOpenDSSecondary(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    const DsOutput& view = g_ds;
    EXPECT_EQ(view.bufferBytes, 49152);
    EXPECT_TRUE(view.secondary);
    LONG blocks = FillFor(600, DS_MixerFillDSSecondary, 0, false);
    EXPECT_GT(blocks, 0);
    EXPECT_EQ(blocks % 24, 0);
    DS_MixerCloseDS();
}

}  // namespace
