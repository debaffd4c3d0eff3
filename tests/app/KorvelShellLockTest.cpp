// The studio's Windows-key lock against the real shell extension, registered
// with regsvr32 in the test's prefix as an installation registers it, and a
// fake taskbar in a second process that counts the Windows key's message.
// A program of its own: the studio binds the library once per process.
#include <windows.h>

#include <string>

#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "app/WindowsKeyLock.h"
#include "model/Song.h"
#include "tests/app/ShellFixture.h"
#include "tests/korvelshell/FakeTaskbarClient.h"
#include "util/Registry.h"

namespace {

std::string WindowsPath(std::string path)
{
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Runs a program to its end; its exit code, or -1.
long RunProgram(std::string commandLine)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<long>(code);
}

void Pump(int ms)
{
    const DWORD end = GetTickCount() + DWORD(ms);
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    } while (int(end - GetTickCount()) > 0);
}

class RealShellLock : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_library = WindowsPath(VELMARO_KORVELSHELL_DLL);
        ASSERT_EQ(RunProgram("regsvr32.exe /s \"" + m_library + "\""), 0) << "regsvr32 could not register " << m_library;
        ASSERT_TRUE(m_taskbar.Start(WindowsPath(VELMARO_FAKE_TASKBAR)))
            << "the fake taskbar is not the first Shell_TrayWnd";
    }

    void TearDown() override
    {
        m_taskbar.Stop();
        RunProgram("regsvr32.exe /s /u \"" + m_library + "\"");
        ShellFixture::TearDown();
    }

    // True when the Windows key's message reached the taskbar neutralised.
    bool KeyBlocked()
    {
        const FakeTaskbarClient::Changes change = m_taskbar.Round(Pump);
        EXPECT_EQ(change[kSyncs], 1) << "the taskbar did not answer";
        EXPECT_EQ(change[kWindowsKeyMessages] + change[kNeutralised], 1);
        return change[kNeutralised] == 1;
    }

    std::string m_library;
    FakeTaskbarClient m_taskbar;
};

TEST_F(RealShellLock, TheRegisteredExtensionLocksAndUnlocksTheKey)
{
    // Registration names the library under the class the studio reads.
    EXPECT_STRCASEEQ(ReadRegistryString(HKEY_CLASSES_ROOT, kShellExtensionKey, "", "").GetString(), m_library.c_str());
    EXPECT_FALSE(KeyBlocked());

    LockWindowsKey();
    ASSERT_TRUE(IsWindowsKeyLocked()) << "the studio did not bind the extension's two functions";
    EXPECT_TRUE(KeyBlocked());
    EXPECT_TRUE(m_boxes.empty());

    UnlockWindowsKey();
    EXPECT_FALSE(KeyBlocked());

    // Playback that outlives its stop: timer 99 unlocks at its 51st tick.
    m_song->m_playing = 1;
    LockWindowsKey();
    ArmWindowsKeyTimer();
    for (int tick = 1; tick <= 50; ++tick) OnWindowsKeyTimer();
    EXPECT_TRUE(KeyBlocked());
    OnWindowsKeyTimer();
    EXPECT_FALSE(KeyBlocked());
    m_song->m_playing = 0;

    // The instance's release at exit opens the key.
    LockWindowsKey();
    EXPECT_TRUE(KeyBlocked());
    ReleaseInstance();
    EXPECT_FALSE(KeyBlocked());
}

}  // namespace
