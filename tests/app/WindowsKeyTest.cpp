// The Windows-key lock against a counting stand-in library registered under
// the shell extension's class, in one sequence: the binding is made once per
// process, as in the studio.
#include <windows.h>

#include <string>

#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "app/WindowsKeyLock.h"
#include "model/Song.h"
#include "tests/app/ShellFixture.h"
#include "util/Processes.h"
#include "util/Registry.h"

namespace {

using CountsFn = void(__cdecl*)(LONG*, LONG*);

class WindowsKey : public ShellFixture {
protected:
    void Counts(LONG* disable, LONG* enable)
    {
        HMODULE library = GetModuleHandleA("app_fake_windowskey.dll");
        ASSERT_NE(library, nullptr);
        auto counts = (CountsFn)(void (*)())GetProcAddress(library, "FakeWindowsKeyCounts");
        ASSERT_NE(counts, nullptr);
        counts(disable, enable);
    }
};

TEST_F(WindowsKey, LockUnlockTimerAndSecondInstance)
{
    // Not registered: nothing happens and nothing is said.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, kShellExtensionKey);
    LockWindowsKey();
    EXPECT_FALSE(IsWindowsKeyLocked());
    EXPECT_TRUE(m_boxes.empty());

    const std::string library = std::string(GetAppFolder()) + "app_fake_windowskey.dll";
    ASSERT_TRUE(WriteRegistryString(HKEY_CLASSES_ROOT, kShellExtensionKey, "", library.c_str()));

    // Two locks disable once; two unlocks enable once.
    LockWindowsKey();
    LockWindowsKey();
    LONG disable = 0, enable = 0;
    Counts(&disable, &enable);
    EXPECT_EQ(disable, 1);
    UnlockWindowsKey();
    UnlockWindowsKey();
    Counts(&disable, &enable);
    EXPECT_EQ(enable, 1);

    // A stop the song has not honoured: the key stays locked for 50 ticks
    // of timer 99 and is unlocked at the 51st.
    m_song->m_playing = 1;
    LockWindowsKey();
    ArmWindowsKeyTimer();
    for (int tick = 1; tick <= 50; ++tick) OnWindowsKeyTimer();
    EXPECT_TRUE(IsWindowsKeyLocked());
    OnWindowsKeyTimer();
    EXPECT_FALSE(IsWindowsKeyLocked());
    Counts(&disable, &enable);
    EXPECT_EQ(disable, 2);
    EXPECT_EQ(enable, 2);

    // Playback ended: the next tick unlocks at once.
    LockWindowsKey();
    ArmWindowsKeyTimer();
    m_song->m_playing = 0;
    OnWindowsKeyTimer();
    EXPECT_FALSE(IsWindowsKeyLocked());

    // A second instance leaves the key alone at exit; the first unlocks it,
    // and a second release changes nothing.
    LockWindowsKey();
    g_bSecondInstance = TRUE;
    ReleaseInstance();
    EXPECT_TRUE(IsWindowsKeyLocked());
    g_bSecondInstance = FALSE;
    ReleaseInstance();
    ReleaseInstance();
    EXPECT_FALSE(IsWindowsKeyLocked());
    Counts(&disable, &enable);
    EXPECT_EQ(disable, 4);
    EXPECT_EQ(enable, 4);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, kShellExtensionKey);
}

}  // namespace
