#include "util/MixerLine.h"

#include <gtest/gtest.h>

namespace {

// The audio mixer of this machine may have no lines at all; what holds
// everywhere is that failures leave the outputs alone and answers agree.
TEST(MixerLine, MissingLinesLeaveOutputsAlone) {
    CMixerLine mixer;
    int volume = -5;
    EXPECT_EQ(mixer.GetSourceVolume(0x1FFF, &volume), 0);  // no such component type
    EXPECT_EQ(volume, -5);
    EXPECT_EQ(mixer.SetSourceVolume(0x1FFF, &volume), 0);
    EXPECT_EQ(mixer.UnmuteSource(0x1FFF), 0);
    EXPECT_EQ(mixer.SetSourceVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, nullptr), 0);
}

TEST(MixerLine, DeviceThatDidNotOpenAnswersNothing) {
    CMixerLine mixer(999);
    EXPECT_EQ(mixer.m_hMixer, nullptr);
    int volume = -5;
    EXPECT_EQ(mixer.GetSpeakersVolume(), 0);
    EXPECT_EQ(mixer.UnmuteSpeakers(), 0);
    EXPECT_EQ(mixer.GetSourceVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, &volume), 0);
    EXPECT_EQ(volume, -5);
}

// Wine's mixer over the null sound device accepts settings without keeping
// them, so only the absence of harm and the percentage range are checked.
TEST(MixerLine, RaisingAndReadingDoNoHarm) {
    CMixerLine mixer;
    RaiseQuietOutput(mixer);
    short percent = GetSpeakersVolumePercent();
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
}

}  // namespace
