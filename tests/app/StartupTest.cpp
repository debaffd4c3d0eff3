// The studio's start-up and shutdown in the test process (see StartupFixture).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWnd.h"
#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "app/StudioStartup.h"
#include "mixer/Synth.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "tests/app/FakeRooms.h"
#include "tests/app/StartupFixture.h"
#include "util/Processes.h"

namespace {

class Startup : public StartupFixture {};

TEST_F(Startup, StartsInTheControlRoomWithEverythingInPlace)
{
    m_clock = {5000, 5300};  // graphics in 300 ms: the splash waits the rest
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
    EXPECT_TRUE(g_bGraphicsLoaded);
    EXPECT_TRUE(g_bRoomsReady);
    ASSERT_NE(g_pSongUI, nullptr);
    EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
    EXPECT_EQ(m_sleeps, std::vector<DWORD>{2200});
    EXPECT_EQ(ServicesInstalled(), 1);
    EXPECT_TRUE(SynthExistedForServices());
    EXPECT_EQ(fakerooms::NewMixCalls(), 1);  // no document named: an empty mix
    EXPECT_EQ(std::string(g_szAppCaption), kStudioCaption);
    // The content root's folders.
    for (const char* folder : {"Mixes\\My Mixes", "Mixes\\Korvel Singles", "Tracks\\Wav", "Export", "Scratch"})
        EXPECT_TRUE(std::filesystem::is_directory(m_root + "/" + folder)) << folder;
    // The performance settings were stored where the preferences name them.
    EXPECT_TRUE(std::filesystem::exists(std::string(g_szPerformancePath)));
    // Rooms get messages now.
    CSong song;  // the stand-in new mix makes none
    g_pSong = &song;
    g_bHaveSong = TRUE;
    MainWndProc(m_window->m_hWnd, WM_KEYDOWN, 'A', 0);
    g_bHaveSong = FALSE;
    g_pSong = nullptr;
    ASSERT_EQ(fakerooms::RoomCalls().size(), 1u);
    EXPECT_EQ(fakerooms::RoomCalls()[0].room, "control");
}

TEST_F(Startup, ASlowStartDoesNotWaitForTheSplash)
{
    m_clock = {5000, 9000};
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(m_sleeps.empty());
}

TEST_F(Startup, StopConditions)
{
    const struct {
        const char* what;
        int registryWritable;
        bool mainPoolHeld;
        SHORT directDraw;  // the renderer's InitDirectDraw result
        int memoryMB;
        int answer;
        int onCdRom;
        int newMix;
        int result;
        UINT box;         // 0: none
        BOOL roomsReady;
    } cases[] = {
        {"15 MB passes silently", 1, false, 0, 15, IDOK, 0, 1, 1, 0, TRUE},
        {"registry not writable", 0, false, 0, 256, IDOK, 0, 1, 0, 872, FALSE},
        {"main pool cannot be reserved", 1, true, 0, 256, IDOK, 0, 1, 0, 26, FALSE},
        {"DirectDraw fails", 1, false, -1, 256, IDOK, 0, 1, 0, 100, FALSE},
        {"14 MB asks, No stops", 1, false, 0, 14, IDNO, 0, 1, 0, 102, FALSE},
        {"14 MB asks, Yes goes on", 1, false, 0, 14, IDYES, 0, 1, 1, 102, TRUE},
        {"run from a CD-ROM drive", 1, false, 0, 256, IDOK, 1, 1, 0, 99, FALSE},
        {"no empty mix: the rooms stay disabled", 1, false, 0, 256, IDOK, 0, 0, 1, 107, FALSE},
    };
    for (const auto& c : cases) {
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
        m_boxes.clear();
        auto& env = GetStartupEnvironment();
        env.registryWritable = [&c] { return c.registryWritable; };
        if (c.directDraw) env.initDirectDraw = [&c] { return c.directDraw; };
        m_memoryMB = c.memoryMB;
        m_answer = c.answer;
        m_onCdRom = c.onCdRom;
        fakerooms::SetNewMixResult(c.newMix);
        EXPECT_EQ(Start(c.mainPoolHeld), c.result) << c.what;
        if (c.box) {
            EXPECT_TRUE(Shown(c.box)) << c.what;
            EXPECT_EQ(m_boxes.size(), 1u) << c.what << ": only its own message";
        } else {
            EXPECT_TRUE(m_boxes.empty()) << c.what;
        }
        // The stops before the global objects leave them unmade.
        if (c.box == 872 || c.box == 26) EXPECT_EQ(g_pSynth, nullptr) << c.what;
        if (c.box == 100) EXPECT_FALSE(g_bGraphicsLoaded) << c.what;
        // A start-up that stops ends the process: only a finished one is looked at.
        if (c.result) EXPECT_EQ(g_bRoomsReady, c.roomsReady) << c.what;
        // ...but the screen saver is the whole session's: the instance's
        // release, which runs at every exit, turns it back on.
        if (!c.result) {
            ReleaseInstance();
            BOOL active = FALSE;
            SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
            EXPECT_TRUE(active) << c.what;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(Startup, AMissingSkinStopsWithItsMessage)
{
    const std::string drivers = std::string(GetAppFolder()) + "Drivers\\";
    const char* skins[] = {"qen5_8.kdf", "qen5_16.kdf", "qen5_24.kdf"};
    for (const char* skin : skins) std::filesystem::rename(drivers + skin, drivers + skin + ".hidden");
    const int result = Start();
    for (const char* skin : skins) std::filesystem::rename(drivers + skin + ".hidden", drivers + skin);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Shown(101));
}

TEST_F(Startup, ShutdownRestoresNumLockAndReleasesTheInstanceOnce)
{
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    const BYTE before = keys[VK_NUMLOCK];
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(g_nSavedNumLock, before);  // the preference kept it before turning NumLock on
    g_hInstanceMutex = CreateMutexA(nullptr, TRUE, "VelmaroStartupTestMutex");
    ShutdownStudio();
    GetKeyboardState(keys);
    EXPECT_EQ(keys[VK_NUMLOCK], before);
    EXPECT_EQ(g_hInstanceMutex, nullptr);
    EXPECT_EQ(g_pSongUI, nullptr);
    EXPECT_FALSE(IsWindow(m_window->m_hWnd));
    ReleaseInstance();  // a second time: nothing left to do
    EXPECT_EQ(g_hInstanceMutex, nullptr);
}

TEST_F(Startup, ExitGoesOnWhenTheTraceFileCannotBeMade)
{
    const std::filesystem::path trace = "C:\\trace.txt";
    std::error_code error;
    std::filesystem::remove_all(trace, error);
    ASSERT_TRUE(std::filesystem::create_directory(trace));  // a folder in its place
    g_hInstanceMutex = CreateMutexA(nullptr, TRUE, "VelmaroExitTestMutex");
    CStudioApp app;
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(g_hInstanceMutex, nullptr);
    std::filesystem::remove_all(trace, error);
}

}  // namespace
