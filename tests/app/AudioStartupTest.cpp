// The audio output at start-up with the real start-up routine and the
// project's stand-in ASIO driver: the synthesizer opens with what the
// performance settings file says, and a DirectSound choice without a real
// driver falls back to ASIO with the settings' driver and is stored so.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "app/StudioStartup.h"
#include "mixer/AsioOutputState.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/Synth.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "tests/app/FakeDirectSound.h"
#include "tests/app/StartupFixture.h"
#include "tests/mixer/output/OutputTestSupport.h"
#include "util/Processes.h"

namespace {

class AudioStartup : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(outtest::AsioDriver().module) << "the stand-in ASIO driver did not load or register";
        ASSERT_GE(outtest::AsioDriver().index, 0);
        const TestAsioDriverConfig config = outtest::DefaultAsioConfig();
        outtest::AsioDriver().configure(&config);
        m_saved = g_PerformanceSwitches;
        // The file is deleted here and again in TearDown, so settings left by an aborted run or by
        // an earlier test cannot steer this one.
        m_settingsPath = std::string(GetAppFolder()) + "drivers\\Default.pfm";
        ::DeleteFileA(m_settingsPath.c_str());
    }

    void TearDown() override
    {
        StartupFixture::TearDown();
        MixerClose();
        g_PerformanceSwitches = m_saved;
        ::DeleteFileA(m_settingsPath.c_str());
    }

    // The settings file start-up reads (the preferences' factory name).
    void WriteSettings(SHORT outputType, int fillMin, int fillNormal, int fillMax, BYTE voices)
    {
        CPerformance settings;
        settings.m_outputType = outputType;
        settings.m_outputDevice = static_cast<SHORT>(outtest::AsioDriver().index);
        settings.m_fillMin = fillMin;
        settings.m_fillNormal = fillNormal;
        settings.m_fillMax = fillMax;
        settings.m_maxVoices = voices;
        SavePerformanceSettings(m_settingsPath.c_str(), &settings);
    }

    CPerformance StoredSettings() const
    {
        CPerformance settings;
        // Preset to -1 so that a load which leaves the object alone is not mistaken for a stored
        // choice.
        settings.m_outputType = -1;
        LoadPerformanceSettings(m_settingsPath.c_str(), &settings);
        return settings;
    }

    PerformanceSwitches m_saved;
    std::string m_settingsPath;
};

TEST_F(AudioStartup, TheSynthesizerOpensWithTheSettingsFillsVoicesAndOutput)
{
    // The three fills differ so that a mix-up between them shows: 10 must come back from
    // GetMaxBlocks, 14 from GetLeadBlocks and 40 from GetBufferBlocks.
    WriteSettings(MIXER_TYPE_ASIO, 10, 14, 40, 24);
    ASSERT_EQ(Start(), 1);
    // The streamed text is evaluated just when the check fails, that is when there is a box, so
    // front() is not called on an empty list.
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
    EXPECT_EQ(std::string(g_szPerformancePath), m_settingsPath);
    // An ASSERT, because the lines below go through the pointer.
    ASSERT_NE(g_pSynth, nullptr);
    EXPECT_EQ(g_pSynth->GetMaxBlocks(), 10);
    EXPECT_EQ(g_pSynth->GetLeadBlocks(), 14);
    EXPECT_EQ(g_pSynth->GetBufferBlocks(), 40);
    EXPECT_TRUE(g_pSynth->IsTimedPump());  // the ASIO output is pumped by time
    EXPECT_EQ(GetMixerType(), MIXER_TYPE_ASIO);
    EXPECT_EQ(g_MixerState.voiceCount, 24);
    EXPECT_EQ(fakeds::CooperativeLevelCalls(), 0) << "an ASIO choice is not probed";
    // The sound-card test really opened the settings' driver.
    EXPECT_EQ(g_asio.driverIndex, outtest::AsioDriver().index);
    const TestAsioDriverReport report = outtest::AsioDriver().Report();
    EXPECT_EQ(report.createdOutputs, 2);
    EXPECT_EQ(report.liveObjects, 0) << "the test closes it again";
}

TEST_F(AudioStartup, DirectSoundWithoutARealDriverFallsBackToTheSettingsAsioDriver)
{
    // Three ways to fail the probe: an object is made but reports an emulated driver, or the
    // create call fails with one of two errors and makes no object. All of them must end in the
    // same fallback.
    const struct {
        const char* what;
        fakeds::Setup probe;
    } cases[] = {
        {"emulated driver", {DS_OK, true, DS_OK, DSCAPS_EMULDRIVER}},
        {"no driver", {DSERR_NODRIVER, false, DS_OK, 0}},
        {"device in use", {DSERR_ALLOCATED, false, DS_OK, 0}},
    };
    for (const auto& c : cases) {
        WriteSettings(MIXER_TYPE_DIRECTSOUND, 8, 8, 40, 32);
        const TestAsioDriverConfig config = outtest::DefaultAsioConfig();
        outtest::AsioDriver().configure(&config);
        fakeds::Use(c.probe);
        ASSERT_EQ(Start(), 1) << c.what;
        EXPECT_TRUE(m_boxes.empty()) << c.what << ": " << m_boxes.front();
        EXPECT_EQ(g_PerformanceSwitches.outputType, MIXER_TYPE_ASIO) << c.what;
        EXPECT_EQ(g_PerformanceSwitches.outputDevice, outtest::AsioDriver().index) << c.what;
        EXPECT_EQ(GetMixerType(), MIXER_TYPE_ASIO) << c.what;
        // The same 2 is expected in each round, not 2, 4 and 6, so the driver's count has to start
        // afresh for each case.
        EXPECT_EQ(outtest::AsioDriver().Report().createdOutputs, 2) << c.what;
        // Stored at once, so the next start opens ASIO without a probe.
        const CPerformance stored = StoredSettings();
        EXPECT_EQ(stored.m_outputType, MIXER_TYPE_ASIO) << c.what;
        EXPECT_EQ(stored.m_outputDevice, outtest::AsioDriver().index) << c.what;
        // Gives the next case a fresh start-up, without the ASIO choice this round has stored. The
        // SetUp after the last case is needed too, because the framework still runs its own
        // TearDown when the body ends.
        TearDown();
        SetUp();
    }
}

TEST_F(AudioStartup, AValidatedDirectSoundIsKept)
{
    WriteSettings(MIXER_TYPE_DIRECTSOUND, 8, 8, 40, 32);
    fakeds::Use({DS_OK, true, DS_OK, 0});
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(g_PerformanceSwitches.outputType, MIXER_TYPE_DIRECTSOUND);
    EXPECT_EQ(StoredSettings().m_outputType, MIXER_TYPE_DIRECTSOUND);
    EXPECT_EQ(outtest::AsioDriver().Report().createdOutputs, 0);
}

}  // namespace
