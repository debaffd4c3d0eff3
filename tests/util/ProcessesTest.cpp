/*
 * Runs the process helpers against a real child program, then checks the driver paths, the memory
 * size and the detection of CD installations. The launch tests need util_test_window.exe in the
 * same folder as the test program; it opens one window and exits with code 7 when that window is
 * destroyed. Installation data is read from the registry, so tests first switch to a product key
 * name of their own and delete that key afterwards. The CD tests also record message boxes, to
 * show that no prompt appears.
 */
#include "tests/util/BoxRecorder.h"
#include "common/PathNames.h"
#include "util/ContentCd.h"
#include "util/Processes.h"
#include "util/Registry.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

namespace {

CString TestProgram() { return GetAppFolder() + "util_test_window.exe"; }

// Both functions give the same folder, but only GetAppFolder ends in a backslash, so file names
// can be appended to it directly.
TEST(Processes, ProgramFolders) {
    CString module = GetModuleLongPath();
    EXPECT_EQ(GetPathFileName(module).CompareNoCase("util_tests.exe"), 0) << (const char*)module;
    CString folder = GetProgramFolder();
    EXPECT_NE(folder[folder.GetLength() - 1], '\\');
    CString app = GetAppFolder();
    EXPECT_EQ(app[app.GetLength() - 1], '\\');
    EXPECT_EQ(app.CompareNoCase(folder + "\\"), 0);
}

TEST(Processes, MissingProgramGivesNoHandle) {
    // The value 99 shows that a failed launch really writes 0 to the process id and does not just
    // leave it alone.
    DWORD pid = 99;
    EXPECT_EQ(LaunchProcess("C:\\no\\such\\program.exe", SW_HIDE, &pid, ""), nullptr);
    EXPECT_EQ(pid, 0u);
    pid = 99;
    EXPECT_EQ(LaunchProgram("C:\\no\\such\\program.exe", SW_HIDE, &pid, nullptr), nullptr);
    EXPECT_EQ(pid, 0u);
}

TEST(Processes, StartedProgramIsFoundAndClosed) {
    DWORD pid = 0;
    HANDLE process = LaunchProcess(TestProgram(), SW_SHOWNOACTIVATE, &pid, "/switch");
    ASSERT_NE(process, nullptr);
    ASSERT_NE(pid, 0u);
    HWND window = nullptr;
    // The window appears some time after the launch returns, so it is polled up to 100 times, 20
    // ms apart, about two seconds in all.
    for (int i = 0; i < 100 && !window; ++i, ::Sleep(20)) window = FindProcessWindow(pid);
    ASSERT_NE(window, nullptr);
    char title[64] = "";
    ::GetWindowTextA(window, title, sizeof(title));
    EXPECT_STREQ(title, "Velmaro test window");
    CloseProgramWindows(pid);
    EXPECT_EQ(::WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    // 7 is what the program returns after its message loop ends, so this shows an orderly close by
    // way of the window and not a killed process.
    EXPECT_EQ(code, 7u);
    ::CloseHandle(process);
    EXPECT_EQ(FindProcessWindow(pid), nullptr);
    CloseProgramWindows(pid);  // nothing left to close
}

TEST(Processes, IntroProgramClosesWithItsObject) {
    HANDLE process = nullptr;
    {
        CIntroProcess intro(TestProgram(), SW_SHOWNOACTIVATE);
        // The test waits on a handle of its own, because the one in the object may not outlive it.
        // SYNCHRONIZE is all the access that waiting needs.
        ASSERT_NE(intro.m_hProcess, nullptr);
        ::DuplicateHandle(::GetCurrentProcess(), intro.m_hProcess, ::GetCurrentProcess(), &process, SYNCHRONIZE,
                          FALSE, 0);
        // The window must exist before the scope ends, or closing by window would find nothing to
        // close.
        for (int i = 0; i < 100 && !FindProcessWindow(intro.m_pid); ++i) ::Sleep(20);
    }
    EXPECT_EQ(::WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    ::CloseHandle(process);
}

TEST(Processes, FarsendPathAndSwitches) {
    EXPECT_STREQ(GetFarsendOption(0), "");
    EXPECT_STREQ(GetFarsendOption(1), "/radio");
    EXPECT_STREQ(GetFarsendOption(2), "/myharbrel");
    EXPECT_STREQ(GetFarsendOption(3), "");

    SetProductKeyName("Velmaro Process Test");
    // Without a stored AppVersion the folder part is empty. With one, its file name is dropped:
    // C:\Korvel\VelmaroLimited.exe gives C:\Korvel, and \Drivers\Farsend.exe follows.
    EXPECT_STREQ(GetFarsendPath(), "\\Drivers\\Farsend.exe");
    WriteProductRegistryString("5.0", "AppVersion", "C:\\Korvel\\VelmaroLimited.exe");
    EXPECT_STREQ(GetFarsendPath(), "C:\\Korvel\\Drivers\\Farsend.exe");
    WriteProductRegistryString("5.0", "AppVersion", "D:\\Velmaro.exe");
    EXPECT_STREQ(GetFarsendPath(), "D:\\Drivers\\Farsend.exe");
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvel Technologies, Inc.\\Velmaro Process Test");
}

TEST(Processes, PhysicalMemory) { EXPECT_GT(GetPhysicalMemoryMB(), 16); }

class ContentCd : public BoxRecorder {
protected:
    void SetUp() override {
        BoxRecorder::SetUp();
        SetProductKeyName("Velmaro CD Test");
    }
    void TearDown() override {
        ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvel Technologies, Inc.\\Velmaro CD Test");
        // This global outlives the fixture and would otherwise carry a folder into the next test.
        g_CdTracksFolder.Empty();
        BoxRecorder::TearDown();
    }
};

TEST_F(ContentCd, HardDiskInstallationsNeedNoCd) {
    EXPECT_EQ(IsCdInstall(), 0);
    EXPECT_STREQ(GetCdTracksFolder(), "");
    EXPECT_EQ(CheckTracksCdPresent(), 1);
    EXPECT_EQ(IsCdRomPath("\\\\server\\share\\Tracks"), 0);
    EXPECT_EQ(IsCdRomPath("C:\\"), 0);
    EXPECT_EQ(IsCdRomPath(nullptr), 0);
    EXPECT_EQ(IsProgramOnCdRom(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ContentCd, CdInstallationGivesTheTracksFolder) {
    WriteProductRegistryString("CD", "", "C:\\");
    EXPECT_EQ(IsCdInstall(), 1);
    EXPECT_STREQ(GetCdTracksFolder(), "C:\\data\\Tracks\\");
    // The folder is not on a CD-ROM drive here: no box.
    g_CdTracksFolder = GetCdTracksFolder();
    EXPECT_EQ(CheckTracksCdPresent(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ContentCd, ContentCdLetterDefaultsToD) {
    char before = g_ContentCdDrive;
    FindContentCd();
    bool anyCdRom = false;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        char root[] = {letter, ':', '\\', 0};
        anyCdRom = anyCdRom || ::GetDriveTypeA(root) == DRIVE_CDROM;
    }
    // The outcome depends on the machine's drives, so the letter is compared only where no CD-ROM
    // drive exists.
    if (!anyCdRom) {
        EXPECT_EQ(g_ContentCdDrive, before);
    }
    EXPECT_EQ(before, 'D');
}

}  // namespace
