// The Windows-key lock against a fake taskbar in a second process.
#include "tests/korvelshell/FakeTaskbarClient.h"
#include "tests/korvelshell/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

using shelltest::Shell;

class WindowsKey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_taskbar.Start(shelltest::ProgramFile("korvelshell_fake_taskbar.exe")))
            << "the fake taskbar is not the first Shell_TrayWnd";
    }

    void TearDown() override { m_taskbar.Stop(); }

    // Sends the fake taskbar one round of messages and judges by how its counters changed: the
    // Windows-key message must show up exactly once, either as delivered or as neutralised. Each
    // call is a fresh measurement, so calling it twice checks that the state lasts.
    bool Blocked() {
        const FakeTaskbarClient::Changes change = m_taskbar.Round(shelltest::Pump);
        EXPECT_EQ(change[kSyncs], 1) << "the taskbar did not answer";
        EXPECT_EQ(change[kOtherMessages], 1) << "other messages always pass";
        EXPECT_EQ(change[kWindowsKeyMessages] + change[kNeutralised], 1);
        return change[kNeutralised] == 1;
    }

    // A hidden window to hold the lock. The caller destroys it, which in TheLockEndsWithItsOwner
    // is the event under test.
    HWND NewOwner() {
        return CreateWindowExA(0, "STATIC", "studio", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }

    FakeTaskbarClient m_taskbar;
};

TEST_F(WindowsKey, LockedWhileTheOwnerLives) {
    EXPECT_EQ(Shell().enableWindowsKey(nullptr), 1) << "unlocking when nothing is locked";
    EXPECT_FALSE(Blocked());

    HWND owner = NewOwner();
    EXPECT_EQ(Shell().disableWindowsKey(owner), 1);
    HWND watchdog = FindWindowA("no_windowskey_watchdog", nullptr);
    ASSERT_NE(watchdog, nullptr);
    EXPECT_FALSE(IsWindowVisible(watchdog));
    EXPECT_TRUE(Blocked());
    // One neutralised message must not use up the lock.
    EXPECT_TRUE(Blocked());

    EXPECT_EQ(Shell().enableWindowsKey(nullptr), 1);
    // The watchdog has to be gone by the time the call returns, as the test pumps no messages in
    // between.
    EXPECT_EQ(FindWindowA("no_windowskey_watchdog", nullptr), nullptr);
    EXPECT_FALSE(Blocked());
    DestroyWindow(owner);
}

TEST_F(WindowsKey, TheLockEndsWithItsOwner) {
    HWND owner = NewOwner();
    Shell().disableWindowsKey(owner);
    EXPECT_TRUE(Blocked());
    DestroyWindow(owner);
    // No call has unlocked anything yet; the end of the owner alone must do it.
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(Blocked()) << "and stays open";
    Shell().enableWindowsKey(nullptr);
    EXPECT_EQ(FindWindowA("no_windowskey_watchdog", nullptr), nullptr);
}

// The studio may lock again (a second owner, a restart of its main window)
// before it unlocks: one unlock must still end every lock.
TEST_F(WindowsKey, LockingTwiceIsUndoneByOneUnlock) {
    HWND first = NewOwner();
    HWND second = NewOwner();
    Shell().disableWindowsKey(first);
    Shell().disableWindowsKey(second);
    EXPECT_TRUE(Blocked());
    HWND watchdog = FindWindowA("no_windowskey_watchdog", nullptr);
    ASSERT_NE(watchdog, nullptr);
    EXPECT_EQ(HWND(GetWindowLongPtrA(watchdog, GWLP_USERDATA)), second) << "the newest owner holds the lock";
    // The search goes on behind the watchdog already found, so a null result shows that the second
    // lock left no other.
    EXPECT_EQ(FindWindowExA(nullptr, watchdog, "no_windowskey_watchdog", nullptr), nullptr) << "one watchdog only";

    Shell().enableWindowsKey(nullptr);
    EXPECT_EQ(FindWindowA("no_windowskey_watchdog", nullptr), nullptr);
    EXPECT_FALSE(Blocked());
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST_F(WindowsKey, UnloadCheckRemovesTheHook) {
    HWND owner = NewOwner();
    Shell().disableWindowsKey(owner);
    EXPECT_TRUE(Blocked());
    Shell().canUnloadNow();
    // The owner is still alive and nothing was unlocked, so it is canUnloadNow that ended the
    // block.
    EXPECT_FALSE(Blocked());
    Shell().enableWindowsKey(nullptr);
    DestroyWindow(owner);
}

}  // namespace
