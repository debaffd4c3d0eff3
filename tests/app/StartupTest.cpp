// The studio's start-up and shutdown in the test process, with the real
// renderer and skin (copied beside the program), stand-in rooms, a stand-in
// DirectSound that validates, and a clock seam for the splash wait.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AudioOutput.h"
#include "app/MainWnd.h"
#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "app/StudioStartup.h"
#include "mfc/BoxSeam.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "tests/app/FakeDirectSound.h"
#include "tests/app/FakeRooms.h"
#include "tests/support/TestPaths.h"
#include "util/Processes.h"
#include "util/Registry.h"
#include "util/ResStrings.h"

namespace {

int g_servicesInstalled = 0;
bool g_synthExistedForServices = false;

}  // namespace

// The start-up routine that connects the lower layers to the settings: here
// it only records that start-up called it once the synthesizer existed.
void InstallStudioServices()
{
    ++g_servicesInstalled;
    g_synthExistedForServices = g_pSynth != nullptr;
}

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakerooms::Reset();
        g_servicesInstalled = 0;
        m_root = testsupport::ScratchDir("studio-root");
        SetProductKeyName(kStudioCaption);
        ASSERT_TRUE(WriteProductRegistryString("Path", "", m_root.c_str()));
        SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
            m_boxes.push_back(text ? text : "");
            return m_answer;
        });
        SetDirectSoundCreate(fakeds::Create);
        fakeds::Use({});
        auto& env = GetStartupEnvironment();
        env.now = [this] {
            if (m_clock.empty()) return DWORD(100000);
            const DWORD now = m_clock.front();
            m_clock.pop_front();
            return now;
        };
        env.sleep = [this](DWORD ms) { m_sleeps.push_back(ms); };
        env.physicalMemoryMB = [this] { return m_memoryMB; };
        env.programOnCdRom = [this] { return m_onCdRom; };
    }

    void TearDown() override
    {
        if (g_bGraphicsLoaded || g_pSynth) ShutdownStudio();
        ReleaseInstance();
        g_bGraphicsLoaded = g_bRoomsReady = FALSE;
        GetStartupEnvironment() = StartupEnvironment();
        SetDirectSoundCreate(nullptr);
        ClearBoxHooks();
        ::SetCurrentDirectoryA(GetAppFolder());
    }

    int Start()
    {
        g_MainPool.FreeMemoryPool();
        m_window.reset(new CMainWnd);
        const char* className = "VelmaroStartupTest";
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = className;
        RegisterClassA(&wc);
        if (!m_window->CreateMain(className, kStudioCaption)) return -1;
        ::ShowWindow(m_window->m_hWnd, SW_SHOW);
        return InitStudio(GetModuleHandleA(nullptr), m_window->m_hWnd, m_window.get(), 1);
    }

    bool Shown(UINT id) const
    {
        const std::string text = LoadResString(id).GetString();
        return std::find(m_boxes.begin(), m_boxes.end(), text) != m_boxes.end();
    }

    std::string m_root;
    std::vector<std::string> m_boxes;
    int m_answer = IDOK;
    std::deque<DWORD> m_clock;
    std::vector<DWORD> m_sleeps;
    int m_memoryMB = 256;
    int m_onCdRom = 0;
    std::unique_ptr<CMainWnd> m_window;
};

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
    EXPECT_EQ(g_servicesInstalled, 1);
    EXPECT_TRUE(g_synthExistedForServices);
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
        int memoryMB;
        int answer;
        int onCdRom;
        int newMix;
        int result;
        UINT box;         // 0: none
        BOOL roomsReady;
    } cases[] = {
        {"15 MB passes silently", 15, IDOK, 0, 1, 1, 0, TRUE},
        {"14 MB asks, No stops", 14, IDNO, 0, 1, 0, 102, FALSE},
        {"14 MB asks, Yes goes on", 14, IDYES, 0, 1, 1, 102, TRUE},
        {"run from a CD-ROM drive", 256, IDOK, 1, 1, 0, 99, FALSE},
        {"no empty mix: the rooms stay disabled", 256, IDOK, 0, 0, 1, 107, FALSE},
    };
    for (const auto& c : cases) {
        m_boxes.clear();
        m_memoryMB = c.memoryMB;
        m_answer = c.answer;
        m_onCdRom = c.onCdRom;
        fakerooms::SetNewMixResult(c.newMix);
        EXPECT_EQ(Start(), c.result) << c.what;
        if (c.box) {
            EXPECT_TRUE(Shown(c.box)) << c.what;
        } else {
            EXPECT_TRUE(m_boxes.empty()) << c.what;
        }
        // A start-up that stops ends the process: only a finished one is looked at.
        if (c.result) EXPECT_EQ(g_bRoomsReady, c.roomsReady) << c.what;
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
