// Track preview on the test machine's null sound device: one preview at a
// time, a stop that returns after the thread ended, and many quick pairs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "app/StudioGlobals.h"
#include "app/TrackPreview.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "tests/app/TestTracks.h"

namespace {

HWND Window()
{
    static HWND window = CreateWindowA("STATIC", "preview", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    return window;
}

class TrackPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSampleTables();
        g_pSynth = &m_synth;
        g_pPreferences = &m_preferences;
        g_hMainWnd = Window();
        m_synth.SetOutputWindow(Window());
        g_PerformanceSwitches.outputType = MIXER_TYPE_DIRECTSOUND;
        m_synth.ReopenMixer();
        SetPreviewMeters([this](LONG left, LONG right) {
            m_left = left;
            m_right = right;
            ++m_draws;
        });
        for (CTrk*& track : m_tracks) track = MakeTestTrack(120.0f);
    }
    void TearDown() override
    {
        StopTrackPreview();
        SetPreviewMeters({});
        for (CTrk* track : m_tracks) {
            track->DeleteContents();
            delete track;
        }
        MixerClose();
        g_pSynth = nullptr;
        g_pPreferences = nullptr;
        g_PerformanceSwitches = PerformanceSwitches();
    }
    CSynth m_synth;
    CPreferences m_preferences;
    CTrk* m_tracks[2] = {};
    std::atomic<LONG> m_left{-1}, m_right{-1};
    std::atomic<int> m_draws{0};
};

TEST_F(TrackPreview, ASecondStartStopsTheFirstAndStopWaitsForTheThread)
{
    StopTrackPreview();  // none runs: returns at once
    ASSERT_EQ(StartTrackPreview(m_tracks[0], 120.0f), 1);
    EXPECT_TRUE(IsTrackPreviewRunning());
    Sleep(50);
    ASSERT_EQ(StartTrackPreview(m_tracks[1], 100.0f), 1);
    EXPECT_TRUE(IsTrackPreviewRunning());
    Sleep(50);
    StopTrackPreview();
    EXPECT_FALSE(IsTrackPreviewRunning());
    EXPECT_EQ(m_left.load(), 0);
    EXPECT_EQ(m_right.load(), 0);
    const int draws = m_draws.load();
    Sleep(20);
    EXPECT_EQ(m_draws.load(), draws);  // the thread is gone: nothing draws any more
}

TEST_F(TrackPreview, TheEffectChainComesBackAsThePreferencesSay)
{
    for (int swev : {0, 1}) {
        m_preferences.m_enableRealTimeEffects = swev;
        ASSERT_EQ(StartTrackPreview(m_tracks[0], 120.0f), 1);
        StopTrackPreview();
        EXPECT_EQ(m_synth.DSPEnabled() != 0, swev == 1) << swev;
    }
}

// Each pair opens and closes the sound device (about 0.16 s under Wine):
// a hundred pairs keep the run short.
TEST_F(TrackPreview, ManyStartStopPairsNeverHang)
{
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(StartTrackPreview(m_tracks[i % 2], 120.0f), 1) << i;
        StopTrackPreview();
        ASSERT_FALSE(IsTrackPreviewRunning()) << i;
    }
}

}  // namespace
