// The DirectSound probe and the output choice at start-up, through a
// stand-in for DirectSoundCreate.
#include <gtest/gtest.h>

#include <string>

#include "app/AudioOutput.h"
#include "mfc/BoxSeam.h"
#include "mixer/MixerApi.h"
#include "model/PerformanceSwitches.h"
#include "tests/app/FakeDirectSound.h"
#include "util/ResStrings.h"

namespace {

// Puts a fake behind DirectSoundCreate, so the answers come from the test and not from the
// machine's sound card. Message boxes are answered with IDOK by the hook, since a real one would
// wait for a user and stall the run. Both are process-wide and are put back in TearDown.
class AudioOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDirectSoundCreate(fakeds::Create);
        SetMessageBoxHook([](HWND, const char*, const char*, UINT) { return IDOK; });
    }
    void TearDown() override
    {
        SetDirectSoundCreate(nullptr);
        ClearBoxHooks();
    }
};

TEST_F(AudioOutput, ProbeTextAndResultForEachAnswer)
{
    // The columns are the result of the create call, whether an object is made, the result and
    // flags of the capability query, and the string expected. The create result is judged first:
    // DSERR_ALLOCATED gives 112 with or without an object. The emulation flag decides even beside
    // other flags, as in the row with DSCAPS_PRIMARYSTEREO.
    const struct {
        HRESULT create;
        bool object;
        HRESULT caps;
        DWORD flags;
        UINT text;
    } cases[] = {
        {DS_OK, true, DS_OK, 0, 119},
        {DS_OK, true, DS_OK, DSCAPS_EMULDRIVER, 118},
        {DS_OK, true, DS_OK, DSCAPS_PRIMARYSTEREO | DSCAPS_EMULDRIVER, 118},
        {DS_OK, true, DSERR_GENERIC, 0, 120},
        {DSERR_NODRIVER, true, DS_OK, 0, 115},
        {DSERR_ALLOCATED, false, DS_OK, 0, 112},  // no object made: the text still says why
        {DSERR_ALLOCATED, true, DS_OK, 0, 112},
        {CLASS_E_NOAGGREGATION, true, DS_OK, 0, 114},
        {E_OUTOFMEMORY, true, DS_OK, 0, 116},
        {E_INVALIDARG, true, DS_OK, 0, 113},
        {E_FAIL, true, DS_OK, 0, 117},
        {DSERR_NODRIVER, false, DS_OK, 0, 115},
    };
    for (const auto& c : cases) {
        fakeds::Use({c.create, c.object, c.caps, c.flags});
        char text[260] = "untouched";
        const int result = ProbeDirectSound(text);
        const std::string what = "result 0x" + std::to_string((unsigned long)c.create) + " text " + std::to_string(c.text);
        // Text 119 belongs to the one row that passes, a working object without the emulation
        // flag; the other rows must return 0.
        EXPECT_EQ(result, c.text == 119 ? 1 : 0) << what;
        EXPECT_EQ(std::string(text), std::string(LoadResString(c.text).GetString())) << what;
        EXPECT_FALSE(std::string(text).empty()) << what;
        EXPECT_EQ(fakeds::LiveReferences(), 0) << what << ": every object made is released";
    }
}

TEST_F(AudioOutput, ADirectSoundWithoutARealDriverSwitchesToAsioWithTheSettingsDriver)
{
    // The switches are global and OpenAudioOutput rewrites them, so the whole struct is kept and
    // put back at the end.
    const PerformanceSwitches saved = g_PerformanceSwitches;
    g_PerformanceSwitches.outputType = MIXER_TYPE_DIRECTSOUND;
    fakeds::Use({DS_OK, true, DS_OK, DSCAPS_EMULDRIVER});
    OpenAudioOutput();
    EXPECT_EQ(g_PerformanceSwitches.outputType, MIXER_TYPE_ASIO);

    // waveOut and ASIO skip the probe.
    g_PerformanceSwitches.outputType = MIXER_TYPE_WAVEOUT;
    // This setup would pass the probe, so the zero count below cannot come from a failed create.
    fakeds::Use({DS_OK, true, DS_OK, 0});
    OpenAudioOutput();
    EXPECT_EQ(fakeds::CooperativeLevelCalls(), 0);
    EXPECT_EQ(g_PerformanceSwitches.outputType, MIXER_TYPE_WAVEOUT);
    MixerClose();
    g_PerformanceSwitches = saved;
}

}  // namespace
