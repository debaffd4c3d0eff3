// The Windows-key lock against a fake taskbar in a second process.
#include "tests/korvelshell/FakeTaskbarProtocol.h"
#include "tests/korvelshell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using shelltest::Shell;

class WindowsKey : public ::testing::Test {
protected:
    void SetUp() override {
        std::string command = "\"" + shelltest::ProgramFile("korvelshell_fake_taskbar.exe") + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &m_process));
        // The lock finds the taskbar by its class: ours must be the one found.
        for (int i = 0; i < 500 && !m_taskbar; ++i) {
            HWND found = FindWindowA("Shell_TrayWnd", nullptr);
            DWORD pid = 0;
            if (found) GetWindowThreadProcessId(found, &pid);
            if (pid == m_process.dwProcessId) m_taskbar = found;
            else Sleep(20);
        }
        ASSERT_NE(m_taskbar, nullptr) << "the fake taskbar is not the first Shell_TrayWnd";
    }

    void TearDown() override {
        if (m_taskbar) PostMessageA(m_taskbar, WM_CLOSE, 0, 0);
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(m_process.hProcess, 1);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
    }

    LONG Count(Counter counter) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(m_taskbar, kQueryCount, counter, 0, SMTO_NORMAL, 5000, &result);
        return LONG(result);
    }

    // Posts the Windows-key message and another one, then waits until the
    // taskbar has retrieved both; the changes of the counters.
    std::array<LONG, kCounterCount> Round() {
        std::array<LONG, kCounterCount> before;
        for (int c = 0; c < kCounterCount; ++c) before[c] = Count(Counter(c));
        PostMessageA(m_taskbar, kTaskbarWindowsKeyMessage, kProbeWParam, 0);
        PostMessageA(m_taskbar, kOtherMessage, kProbeWParam, 0);
        PostMessageA(m_taskbar, kSyncMessage, kProbeWParam, 0);
        for (int i = 0; i < 250 && Count(kSyncs) == before[kSyncs]; ++i) shelltest::Pump(20);
        std::array<LONG, kCounterCount> change;
        for (int c = 0; c < kCounterCount; ++c) change[c] = Count(Counter(c)) - before[c];
        EXPECT_EQ(change[kSyncs], 1) << "the taskbar did not answer";
        EXPECT_EQ(change[kOtherMessages], 1) << "other messages always pass";
        return change;
    }

    bool Blocked() {
        std::array<LONG, kCounterCount> change = Round();
        EXPECT_EQ(change[kWindowsKeyMessages] + change[kNeutralised], 1);
        return change[kNeutralised] == 1;
    }

    HWND NewOwner() {
        return CreateWindowExA(0, "STATIC", "studio", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }

    PROCESS_INFORMATION m_process = {};
    HWND m_taskbar = nullptr;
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
    EXPECT_TRUE(Blocked());

    EXPECT_EQ(Shell().enableWindowsKey(nullptr), 1);
    EXPECT_EQ(FindWindowA("no_windowskey_watchdog", nullptr), nullptr);
    EXPECT_FALSE(Blocked());
    DestroyWindow(owner);
}

TEST_F(WindowsKey, TheLockEndsWithItsOwner) {
    HWND owner = NewOwner();
    Shell().disableWindowsKey(owner);
    EXPECT_TRUE(Blocked());
    DestroyWindow(owner);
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
    EXPECT_FALSE(Blocked());
    Shell().enableWindowsKey(nullptr);
    DestroyWindow(owner);
}

}  // namespace
