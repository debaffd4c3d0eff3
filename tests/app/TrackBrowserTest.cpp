// The track browser on the demo tracks under Wine: the panel shows the
// highlighted track's information (a picture is kept), its web link goes to
// the shell, and OK loads the track.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/StudioGlobals.h"
#include "app/TrackBrowser.h"
#include "app/TrackFiles.h"
#include "app/TrackLoadingResources.h"
#include "mfc/BoxSeam.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "rooms/ShellServices.h"
#include "tests/app/TestWindow.h"
#include "tests/app/WindowPicture.h"

namespace {

// Made at the first call and shared by later ones; it serves as the main window that owns the
// browser.
HWND BrowserOwner()
{
    static HWND window = MakeTestWindow("VelmaroTrackBrowser", DefWindowProcA);
    return window;
}

// Waits (at most about half a minute) for condition.
template <typename Condition>
bool Await(Condition condition)
{
    // 600 tries with 50 ms between them make about 30 seconds.
    for (int i = 0; i < 600; ++i) {
        if (condition()) return true;
        Sleep(50);
    }
    return false;
}

// Prepares what loading a track needs: a reserved main pool made current, a synthesizer, the
// sample tables and the track file services. Links that would go to the shell are collected in
// m_links instead.
class TrackBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_MainPool.FreeMemoryPool();
        ASSERT_TRUE(g_MainPool.ReserveMemoryPool(4 << 20));
        g_pCurrentPool = &g_MainPool;
        g_hMainWnd = BrowserOwner();
        g_hInstance = GetModuleHandleA(nullptr);
        SetMessageBoxHook([](HWND, const char*, const char*, UINT) { return IDOK; });
        // The global points at a member of this fixture, so TearDown has to clear it before the
        // member is destroyed.
        g_pSynth = &m_synth;
        BuildSampleTables();
        InstallTrackFileServices();
        SetLinkOpener([this](const char* link) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_links.push_back(link);
        });
    }
    void TearDown() override
    {
        SetLinkOpener(nullptr);
        ClearBoxHooks();
        g_pSynth = nullptr;
    }

    CSynth m_synth;
    // Guards m_links, which the link opener fills and the test reads.
    std::mutex m_lock;
    std::vector<std::string> m_links;
};

TEST_F(TrackBrowser, ShowsTheHighlightedTracksInformationAndLoadsItOnOk)
{
    const std::string track = std::string(VELMARO_DEMO_TRACKS) + "\\Drums.trk";
    CTrackOpenDialog browser;
    browser.m_initialPath = track.c_str();
    // Set by the driver thread and read by the test thread, hence atomic.
    std::atomic<bool> shown{false}, pictured{false};
    // DoModal keeps this thread busy until the dialog closes, so a second thread has to play the
    // user: it finds the dialog, waits for the panel, clicks the title and presses OK.
    std::thread driver([&] {
        HWND dialog = nullptr;
        // "#32770" is the Windows class of dialog boxes; the title picks out the right one.
        if (!Await([&] { return (dialog = FindWindowA("#32770", "Load Track")) != nullptr; })) return;
        HWND copyright = nullptr;
        shown = Await([&] {
            copyright = FindControl(dialog, IDC_PANEL_COPYRIGHT);
            return copyright && IsWindowVisible(copyright) && IsWindowEnabled(copyright);
        });
        HWND panel = copyright ? GetParent(copyright) : nullptr;
        if (panel) {
            RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            Sleep(300);  // the repaint reaches the screen before the picture is taken
            pictured = KeepWindowPicture(dialog, "track_browser.png");
            // A click on the title opens the track's link.
            RECT title;
            GetWindowRect(FindControl(dialog, IDC_PANEL_TITLE), &title);
            // GetWindowRect gives screen coordinates, but a mouse message carries those of the
            // window's client area. The click goes to the middle: a title from 10 to 110 across is
            // hit at 60.
            MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&title), 2);
            PostMessageA(panel, WM_LBUTTONUP, 0,
                         MAKELPARAM((title.left + title.right) / 2, (title.top + title.bottom) / 2));
        }
        // Posted after the click to the same thread, so the click is taken from the queue first
        // and the link opens before the dialog closes.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const int result = browser.DoModal();
    // After the join the flags are final and the driver no longer touches this function's
    // variables.
    driver.join();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(result, 1);
    ASSERT_NE(browser.m_loadedTrack, nullptr);
    EXPECT_STREQ(browser.m_loadedTrack->GetPathName().GetString(), track.c_str());
    // OK must also make the loaded track the current one.
    EXPECT_EQ(g_pCurrentTrack, browser.m_loadedTrack);
    browser.m_handedOver = 0;  // the test keeps nothing: the browser deletes it
    std::lock_guard<std::mutex> hold(m_lock);
    EXPECT_EQ(m_links, std::vector<std::string>{"https://example.com/velmaro/demo/Drums"});
}

}  // namespace
