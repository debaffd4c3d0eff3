// Track preview on the test machine's null sound device: one preview at a
// time, a stop that returns after the thread ended, many quick pairs, and
// meters drawn only by the window's thread while it repaints.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "app/MainWnd.h"
#include "app/StudioGlobals.h"
#include "app/TrackPreview.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "tests/app/TestTracks.h"
#include "tests/app/TestWindow.h"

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

// The studio's main window as far as the preview needs it: its procedure.
LRESULT CALLBACK StudioWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MainWndProc(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND StudioWindow()
{
    static HWND window = MakeTestWindow("VelmaroPreviewMainWindow", StudioWindowProc);
    return window;
}

// The renderer has one owner: every meter drawing, the preview's and the
// room's own repaint, happens on the window's thread, never two at once.
TEST_F(TrackPreview, MetersAreDrawnOnlyByTheWindowsThreadWhileItRepaints)
{
    g_hMainWnd = StudioWindow();
    const DWORD windowThread = GetCurrentThreadId();
    std::atomic<bool> drawing{false};
    std::atomic<int> elsewhere{0}, overlapping{0}, previewDraws{0};
    auto draw = [&](bool fromPreview, LONG left, LONG right) {
        if (drawing.exchange(true)) ++overlapping;
        if (GetCurrentThreadId() != windowThread) ++elsewhere;
        if (fromPreview) ++previewDraws;
        m_left = left;
        m_right = right;
        Sleep(0);  // a drawing takes time: let another thread run meanwhile
        drawing = false;
    };
    SetPreviewMeters([&](LONG left, LONG right) { draw(true, left, right); });
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(StartTrackPreview(m_tracks[round % 2], 120.0f), 1) << round;
        for (DWORD until = GetTickCount() + 60; GetTickCount() < until;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            draw(false, 0, 0);  // the room repainted, its meters with it
        }
        StopTrackPreview();
        EXPECT_EQ(m_left.load(), 0) << round;
        EXPECT_EQ(m_right.load(), 0) << round;
    }
    EXPECT_GT(previewDraws.load(), 10);
    EXPECT_EQ(elsewhere.load(), 0);
    EXPECT_EQ(overlapping.load(), 0);
    g_hMainWnd = Window();
}

int g_refills = 0;

// The window's thread pumps the synthesizer while it draws only when no
// preview thread feeds it.
TEST_F(TrackPreview, DrawingRefillsTheOutputOnlyWithoutAPreview)
{
    void (*const previous)() = CGraphicDD::s_pfnRefillAudio;
    CGraphicDD::s_pfnRefillAudio = [] { ++g_refills; };
    KeepDrawingOffThePreviewOutput();
    KeepDrawingOffThePreviewOutput();  // wrapped once
    g_refills = 0;
    CGraphicDD::s_pfnRefillAudio();
    EXPECT_EQ(g_refills, 1);
    ASSERT_EQ(StartTrackPreview(m_tracks[0], 120.0f), 1);
    CGraphicDD::s_pfnRefillAudio();
    EXPECT_EQ(g_refills, 1);
    StopTrackPreview();
    CGraphicDD::s_pfnRefillAudio();
    EXPECT_EQ(g_refills, 2);
    CGraphicDD::s_pfnRefillAudio = previous;
}

}  // namespace
