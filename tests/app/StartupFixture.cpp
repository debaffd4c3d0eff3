/*
 * Runs the real start-up with its surroundings under the test's control. SetUp installs functions
 * that read memory size, CD-ROM state and clock from the fixture's members and record boxes and
 * sleeps. Start makes a window and calls InitStudio, after which a test looks at the records.
 * TearDown shuts down what was started and restores the default environment, since the installed
 * functions point into this fixture.
 */
#include "tests/app/StartupFixture.h"

#include <algorithm>

#include "app/AudioOutput.h"
#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "app/StudioStartup.h"
#include "mfc/BoxSeam.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "studio/StudioServices.h"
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
// it also records that start-up called it once the synthesizer existed.
void InstallStudioServices()
{
    ++g_servicesInstalled;
    g_synthExistedForServices = g_pSynth != nullptr;
    ConnectStudioServices();
}

void StartupFixture::SetUp()
{
    fakerooms::Reset();
    g_servicesInstalled = 0;
    m_root = testsupport::ScratchDir("studio-root");
    SetProductKeyName(kStudioCaption);
    m_contentRoot.reset(new ScopedContentRoot(m_root));
    ASSERT_TRUE(m_contentRoot->Set());
    SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
        m_boxes.push_back(text ? text : "");
        return m_answer;
    });
    SetDirectSoundCreate(fakeds::Create);
    fakeds::Use({});
    auto& env = GetStartupEnvironment();
    env.now = [this] {
        // Each reading takes the next value from m_clock; once it is empty the time stands still
        // at 100000. With {5000, 5300} two readings lie 300 ms apart.
        if (m_clock.empty()) return DWORD(100000);
        const DWORD now = m_clock.front();
        m_clock.pop_front();
        return now;
    };
    env.sleep = [this](DWORD ms) { m_sleeps.push_back(ms); };
    env.physicalMemoryMB = [this] { return m_memoryMB; };
    env.programOnCdRom = [this] { return m_onCdRom; };
}

void StartupFixture::TearDown()
{
    // Either sign is enough, because start-up can stop after making only part of its objects.
    if (g_bGraphicsLoaded || g_pSynth) ShutdownStudio();
    ReleaseInstance();
    g_bGraphicsLoaded = g_bRoomsReady = FALSE;
    GetStartupEnvironment() = StartupEnvironment();
    SetDirectSoundCreate(nullptr);
    ClearBoxHooks();
    ::SetCurrentDirectoryA(GetAppFolder());
    m_contentRoot.reset();
}

int StartupFixture::Start(bool mainPoolHeld)
{
    g_MainPool.FreeMemoryPool();
    // A small reservation of 4096 bytes occupies the pool before InitStudio asks for its own.
    if (mainPoolHeld && !g_MainPool.ReserveMemoryPool(4096)) return -1;
    m_window.reset(new CMainWnd);
    const char* className = "VelmaroStartupTest";
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    // From the second Start in a process on, the class already exists and this call fails; the
    // result is ignored because the existing class serves.
    RegisterClassA(&wc);
    if (!m_window->CreateMain(className, kStudioCaption)) return -1;
    ::ShowWindow(m_window->m_hWnd, SW_SHOW);
    return InitStudio(GetModuleHandleA(nullptr), m_window->m_hWnd, m_window.get(), 1);
}

bool StartupFixture::Shown(UINT id) const
{
    const std::string text = LoadResString(id).GetString();
    // Compares the whole text, so ids with equal strings cannot be told apart.
    return std::find(m_boxes.begin(), m_boxes.end(), text) != m_boxes.end();
}

int StartupFixture::ServicesInstalled() { return g_servicesInstalled; }
bool StartupFixture::SynthExistedForServices() { return g_synthExistedForServices; }
