#include "util/MixerLine.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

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

// A stand-in sound card behind the mixer functions: lines with their
// controls, and a value per control.
struct StandInCard {
    struct Line {
        DWORD id, componentType;
        std::vector<std::pair<DWORD, DWORD>> controls;  // (control id, control type)
    };
    Line speakers;
    std::vector<Line> sources;
    std::map<DWORD, DWORD> values;  // control id -> value
    int sets = 0;

    const Line* Find(DWORD lineId) const {
        if (speakers.id == lineId) return &speakers;
        for (const Line& line : sources)
            if (line.id == lineId) return &line;
        return nullptr;
    }
};
StandInCard g_card;
HMIXER const kCardHandle = reinterpret_cast<HMIXER>(static_cast<DWORD_PTR>(0x5150));

UINT WINAPI CardCount() { return 1; }
MMRESULT WINAPI CardOpen(LPHMIXER mixer, UINT id, DWORD_PTR, DWORD_PTR, DWORD) {
    if (id != 0) return MMSYSERR_BADDEVICEID;
    *mixer = kCardHandle;
    return MMSYSERR_NOERROR;
}
MMRESULT WINAPI CardClose(HMIXER) { return MMSYSERR_NOERROR; }

void Describe(const StandInCard::Line& from, MIXERLINEA* line) {
    line->dwLineID = from.id;
    line->dwComponentType = from.componentType;
    line->cControls = static_cast<DWORD>(from.controls.size());
}

MMRESULT WINAPI CardLineInfo(HMIXEROBJ, LPMIXERLINEA line, DWORD flags) {
    if ((flags & MIXER_GETLINEINFOF_QUERYMASK) == MIXER_GETLINEINFOF_COMPONENTTYPE) {
        if (line->dwComponentType != g_card.speakers.componentType) return MIXERR_INVALLINE;
        Describe(g_card.speakers, line);
        line->dwDestination = 0;
        line->cConnections = static_cast<DWORD>(g_card.sources.size());
        return MMSYSERR_NOERROR;
    }
    if ((flags & MIXER_GETLINEINFOF_QUERYMASK) == MIXER_GETLINEINFOF_SOURCE) {
        if (line->dwDestination != 0 || line->dwSource >= g_card.sources.size()) return MIXERR_INVALLINE;
        Describe(g_card.sources[line->dwSource], line);
        return MMSYSERR_NOERROR;
    }
    return MMSYSERR_NOTSUPPORTED;
}

MMRESULT WINAPI CardLineControls(HMIXEROBJ, LPMIXERLINECONTROLSA query, DWORD flags) {
    const StandInCard::Line* line = g_card.Find(query->dwLineID);
    if (flags != MIXER_GETLINECONTROLSF_ALL || !line || query->cControls != line->controls.size()) {
        return MIXERR_INVALCONTROL;
    }
    for (size_t i = 0; i < line->controls.size(); ++i) {
        query->pamxctrl[i] = MIXERCONTROLA{};
        query->pamxctrl[i].dwControlID = line->controls[i].first;
        query->pamxctrl[i].dwControlType = line->controls[i].second;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI CardGetDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS details, DWORD) {
    auto found = g_card.values.find(details->dwControlID);
    if (found == g_card.values.end() || details->cChannels != 1) return MIXERR_INVALCONTROL;
    static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue = found->second;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI CardSetDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS details, DWORD) {
    auto found = g_card.values.find(details->dwControlID);
    if (found == g_card.values.end() || details->cChannels != 1) return MIXERR_INVALCONTROL;
    found->second = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue;
    ++g_card.sets;
    return MMSYSERR_NOERROR;
}

const MixerApi kCardApi = {CardCount,        CardOpen,       CardClose,     CardLineInfo,
                           CardLineControls, CardGetDetails, CardSetDetails};

// Speakers (volume 10, mute 11) with a synthesizer line (volume 20) and a
// wave-output line whose mute switch (31) comes before its volume (30).
class MixerCard : public ::testing::Test {
protected:
    void SetUp() override {
        g_card = StandInCard{};
        g_card.speakers = {1, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                           {{10, MIXERCONTROL_CONTROLTYPE_VOLUME}, {11, MIXERCONTROL_CONTROLTYPE_MUTE}}};
        g_card.sources = {{2, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, {{20, MIXERCONTROL_CONTROLTYPE_VOLUME}}},
                          {3, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
                           {{31, MIXERCONTROL_CONTROLTYPE_MUTE}, {30, MIXERCONTROL_CONTROLTYPE_VOLUME}}}};
        g_card.values = {{10, 30000}, {11, 1}, {20, 5000}, {30, 40000}, {31, 1}};
        SetMixerApi(&kCardApi);
    }
    void TearDown() override { SetMixerApi(nullptr); }
};

// Start-up raises a volume of 13100 or less to 49125 and leaves 13101, on
// the speakers and on the wave output alike, and unmutes both.
TEST_F(MixerCard, QuietOutputIsRaisedAtOrBelow13100) {
    struct Case {
        DWORD speakers, wave, speakersAfter, waveAfter;
    } cases[] = {
        {13100, 13100, 49125, 49125}, {13101, 13101, 13101, 13101}, {0, 60000, 49125, 60000}, {65535, 1, 65535, 49125},
    };
    for (const Case& c : cases) {
        g_card.values[10] = c.speakers;
        g_card.values[30] = c.wave;
        g_card.values[11] = g_card.values[31] = 1;
        CMixerLine mixer;
        ASSERT_EQ(mixer.m_hMixer, kCardHandle);
        RaiseQuietOutput(mixer);
        EXPECT_EQ(g_card.values[10], c.speakersAfter) << c.speakers;
        EXPECT_EQ(g_card.values[30], c.waveAfter) << c.wave;
        EXPECT_EQ(g_card.values[11], 0u);
        EXPECT_EQ(g_card.values[31], 0u);
        EXPECT_EQ(g_card.values[20], 5000u) << "the synthesizer line is not touched";
    }
}

// Lines and controls are found by type, not by position.
TEST_F(MixerCard, LinesAndControlsAreFoundByType) {
    CMixerLine mixer;
    int volume = -1;
    EXPECT_EQ(mixer.GetSourceVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, &volume), 1);
    EXPECT_EQ(volume, 40000);
    EXPECT_EQ(mixer.GetSourceVolume(MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, &volume), 1);
    EXPECT_EQ(volume, 5000);
    EXPECT_EQ(mixer.GetSpeakersVolume(), 30000);

    // The wave line's first control is its mute switch: setting the volume
    // leaves the switch as it was.
    int value = 12345;
    EXPECT_EQ(mixer.SetSourceVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, &value), 1);
    EXPECT_EQ(g_card.values[30], 12345u);
    EXPECT_EQ(g_card.values[31], 1u);
    mixer.SetSpeakersVolume(777);
    EXPECT_EQ(g_card.values[10], 777u);
    EXPECT_EQ(g_card.values[11], 1u);
}

TEST_F(MixerCard, MissingLinesAndControlsChangeNothing) {
    // A card without a wave-output line, whose speakers have no volume.
    g_card.sources.pop_back();
    g_card.speakers.controls = {{11, MIXERCONTROL_CONTROLTYPE_MUTE}};
    CMixerLine mixer;
    int volume = -5;
    EXPECT_EQ(mixer.GetSourceVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, &volume), 0);
    EXPECT_EQ(volume, -5);
    EXPECT_EQ(mixer.GetSpeakersVolume(), 0);
    RaiseQuietOutput(mixer);
    EXPECT_EQ(g_card.values[11], 0u) << "the speakers are still unmuted";
    EXPECT_EQ(g_card.sets, 1);
    EXPECT_EQ(g_card.values[10], 30000u);
    EXPECT_EQ(g_card.values[30], 40000u);
    EXPECT_EQ(g_card.values[20], 5000u);
}

TEST_F(MixerCard, SpeakersPercentOfTheCard) {
    struct Case {
        DWORD volume;
        short percent;
    } cases[] = {{0, 0}, {65535, 100}, {32768, 50}, {655, 0}, {656, 1}};
    for (const Case& c : cases) {
        g_card.values[10] = c.volume;
        EXPECT_EQ(GetSpeakersVolumePercent(), c.percent) << c.volume;
    }
}

// On the machine's own mixer (Wine's keeps no settings) the calls do no
// harm and the percentage stays in range.
TEST(MixerLine, RaisingAndReadingDoNoHarm) {
    CMixerLine mixer;
    RaiseQuietOutput(mixer);
    short percent = GetSpeakersVolumePercent();
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
}

}  // namespace
