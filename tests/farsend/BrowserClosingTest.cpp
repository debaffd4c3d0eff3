// The closing of web browsers before the personal page opens: stand-in
// browser processes ended, Internet Explorer and AOL browser windows asked
// to close once, and the note for the player plug-in naming the browser
// closed last.
#include "TestFiles.h"
#include "farsend/WebBrowsers.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace farsendtest;

std::string Windows(const char* unixPath) { return Slashes(std::string("Z:") + unixPath); }
const std::string kFakes = Windows(BROWSER_FAKES_EXE);
const std::string kExplorer = Windows(BROWSER_DIR) + "\\Explorer\\IEXPLORE.EXE";
const std::string kNavigator = Windows(BROWSER_DIR) + "\\Navigator\\netscape.exe";
const char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";
const char kExplorerInstalled[] = "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE";

// The cast to unsigned char matters: tolower is undefined for negative values, which a signed char
// above 127 would give.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return (char)tolower(c); });
    return text;
}

// A process started for the test, ended with the test when still running.
class Started {
public:
    explicit Started(const std::string& program, const std::string& args = "") {
        // The program is quoted so that a path with spaces stays one argument. When the start
        // fails m_process stays null, and Running then gives false and EndedWith gives -1.
        std::string line = "\"" + program + "\" " + args;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            m_process = process.hProcess;
        }
    }
    ~Started() {
        if (!m_process) return;
        // Only a process still running is terminated, with code 1; the wait then lets it disappear
        // before the next test looks for windows or processes.
        if (Running()) TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 10000);
        CloseHandle(m_process);
    }
    bool Running() const { return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }
    // The exit code once it ended within the wait, else -1.
    long EndedWith(DWORD waitMs = 10000) const {
        DWORD code = 0;
        // A wait of 0 merely polls: -1 then means that the process is still running at this
        // moment, or was never started.
        if (!m_process || WaitForSingleObject(m_process, waitMs) != WAIT_OBJECT_0) return -1;
        GetExitCodeProcess(m_process, &code);
        return (long)code;
    }

private:
    HANDLE m_process = nullptr;
};

// Polls for about 10 seconds (200 times 50 ms), since a process just started needs time to create
// its window. With a parent only its direct children are searched, without one the top-level
// windows.
HWND WaitForWindowOfClass(const char* className, HWND parent = nullptr) {
    for (int i = 0; i < 200; ++i) {
        HWND window = parent ? FindWindowExA(parent, nullptr, className, nullptr) : FindWindowA(className, nullptr);
        if (window) return window;
        Sleep(50);
    }
    return nullptr;
}

// Enumeration callback: context points to the vector being filled. Paths are lower-cased here, so
// whatever they are compared with must be lower-cased too. TRUE asks for the next process.
BOOL NoteProcess(DWORD, WORD, const char* path, LPARAM context) {
    ((std::vector<std::string>*)context)->push_back(Lower(path));
    return TRUE;
}

std::vector<std::string> RunningPrograms() {
    std::vector<std::string> paths;
    EnumerateProcesses(&NoteProcess, (LPARAM)&paths);
    return paths;
}

// Waits until the enumeration reports every program named; their order in it.
std::vector<std::string> WaitUntilListed(const std::vector<std::string>& programs) {
    // Matches are counted, not names: with two programs asked for, a single entry gives size 1 and
    // the loop polls again. After about 10 seconds the empty result makes the caller's size check
    // fail.
    for (int i = 0; i < 200; ++i) {
        std::vector<std::string> listed;
        for (const std::string& path : RunningPrograms())
            if (std::find(programs.begin(), programs.end(), path) != programs.end()) listed.push_back(path);
        if (listed.size() == programs.size()) return listed;
        Sleep(50);
    }
    return {};
}

// Returns "(none)" when the key or value cannot be read, which keeps a missing value apart from
// one that is present but empty. A null valueName reads the key's default value.
std::string RegistryText(HKEY root, const char* keyName, const char* valueName) {
    char text[512] = "(none)";
    // One byte is held back for the terminator written below, because registry data need not end
    // in one. "abc" stored with its end gives size 4, and text[4] is still inside the buffer.
    DWORD size = sizeof text - 1;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyName, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        if (RegQueryValueExA(key, valueName, nullptr, nullptr, (BYTE*)text, &size) == ERROR_SUCCESS) text[size] = 0;
        RegCloseKey(key);
    }
    return text;
}

void SetRegistryText(HKEY root, const char* keyName, const char* valueName, const std::string& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) return;
    // The size passed for a REG_SZ value has to include the terminating null, hence the 1 added.
    RegSetValueExA(key, valueName, 0, REG_SZ, (const BYTE*)text.c_str(), (DWORD)text.size() + 1);
    RegCloseKey(key);
}

std::string BeatnikNote() { return RegistryText(HKEY_LOCAL_MACHINE, "Software\\Headspace\\Beatnik", "RestartBrowser"); }

// Gives CloseWebBrowsers the signature CreateThread needs; its result becomes the thread's exit
// code.
DWORD WINAPI CloseOnThread(LPVOID) { return CloseWebBrowsers() ? 0 : 1; }

// Runs the closing; false when it has not returned after half a minute
// (a window it keeps asking would hold it for ever).
bool CloseBrowsers() {
    HANDLE thread = CreateThread(nullptr, 0, &CloseOnThread, nullptr, 0, nullptr);
    // True says that the call came back in time, not what it returned. Closing the handle
    // afterwards does not end the thread.
    const bool returned = WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return returned;
}

// Gives each test a known App Paths entry and a known old note, so the expected texts do not
// depend on the machine. The App Paths value found before is put back afterwards.
class BrowserClosing : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedAppPath = RegistryText(HKEY_LOCAL_MACHINE, kAppPaths, nullptr);
        SetRegistryText(HKEY_LOCAL_MACHINE, kAppPaths, nullptr, kExplorerInstalled);
        // A text that no test expects: if the closing failed to write the note, this would still
        // be there and the comparison with "" or a path would fail.
        SetRegistryText(HKEY_LOCAL_MACHINE, "Software\\Headspace\\Beatnik", "RestartBrowser", "from before");
    }
    void TearDown() override {
        if (m_savedAppPath != "(none)") SetRegistryText(HKEY_LOCAL_MACHINE, kAppPaths, nullptr, m_savedAppPath);
    }

private:
    std::string m_savedAppPath;
};

TEST_F(BrowserClosing, NothingRunningStillWritesTheNoteEmpty) {
    ASSERT_TRUE(CloseBrowsers());
    EXPECT_EQ(BeatnikNote(), "");
}

TEST_F(BrowserClosing, BrowserProcessesAreEndedAndTheLastOneEnumeratedIsNamed) {
    // The third process only shows an IEFrame window. It is there to prove that windows are left
    // alone once a browser process has been ended.
    Started explorer(kExplorer), navigator(kNavigator), explorerWindow(kFakes, "ie");
    ASSERT_TRUE(WaitForWindowOfClass("IEFrame"));
    // The enumeration order is not fixed by the start order, so it is recorded while both run and
    // its last entry is the path expected in the note.
    const std::vector<std::string> order = WaitUntilListed({Lower(kExplorer), Lower(kNavigator)});
    ASSERT_EQ(order.size(), 2u) << "both stand-ins running";
    ASSERT_TRUE(CloseBrowsers());
    EXPECT_EQ(explorer.EndedWith(), 0);
    EXPECT_EQ(navigator.EndedWith(), 0);
    EXPECT_EQ(BeatnikNote(), order.back()) << "the lower-cased path of the one enumerated last";
    EXPECT_TRUE(FindWindowA("IEFrame", nullptr)) << "with an Internet Explorer process ended, windows are not sought";
}

// Only the browsers' own programs are ended: a program whose path merely
// contains a browser's file name keeps running and is not named.
TEST_F(BrowserClosing, AProgramOnlyNamedLikeABrowserKeepsRunning) {
    // The first path ends in a browser's file name but has "my" before it; the second has one as
    // the start of a folder name. Comparing by ending or by substring would wrongly match one or
    // both.
    const std::string lookalikes[] = {Windows(BROWSER_DIR) + "\\Tools\\mynetscape.exe",
                                      Windows(BROWSER_DIR) + "\\iexplore.exe.d\\helper.exe"};
    Started first(lookalikes[0]), second(lookalikes[1]);
    ASSERT_EQ(WaitUntilListed({Lower(lookalikes[0]), Lower(lookalikes[1])}).size(), 2u) << "both running";
    ASSERT_TRUE(CloseBrowsers());
    EXPECT_TRUE(first.Running()) << lookalikes[0];
    EXPECT_TRUE(second.Running()) << lookalikes[1];
    EXPECT_EQ(BeatnikNote(), "");
}

// The player plug-in reads the note as a string: it is stored with its end.
TEST_F(BrowserClosing, TheNoteIsStoredWithItsTerminator) {
    for (const char* text : {"", "AOLBrowser"}) {
        WriteBeatnikValue("RestartBrowser", text);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Headspace\\Beatnik", 0, KEY_QUERY_VALUE, &key),
                  ERROR_SUCCESS);
        DWORD size = 0;
        // With a null data pointer the query returns only the stored size: 1 for the empty text
        // and 11 for "AOLBrowser".
        EXPECT_EQ(RegQueryValueExA(key, "RestartBrowser", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(size, strlen(text) + 1) << '"' << text << '"';
    }
}

TEST_F(BrowserClosing, ExplorerWindowsAreAskedToCloseOnce) {
    // In both modes the note names Internet Explorer; the modes differ only in whether the
    // window's process ends.
    const struct {
        const char* mode;
        bool closes;
    } cases[] = {{"ie", true}, {"refuse", false}};
    for (const auto& c : cases) {
        Started window(kFakes, c.mode);
        ASSERT_TRUE(WaitForWindowOfClass("IEFrame")) << c.mode;
        ASSERT_TRUE(CloseBrowsers()) << c.mode << ": a window that refuses is not asked again";
        // The closing window gets 10 seconds to end with code 0. The refusing one is polled once,
        // where -1 means still running, so no time is spent waiting for an end that should not
        // come.
        EXPECT_EQ(window.EndedWith(c.closes ? 10000 : 0), c.closes ? 0 : -1) << c.mode;
        EXPECT_EQ(BeatnikNote(), kExplorerInstalled) << c.mode << ": the program path from App Paths";
    }
}

TEST_F(BrowserClosing, AnAolBrowserViewIsClosedAndAolKeepsRunning) {
    Started navigator(kNavigator), aol(kFakes, "aol");
    HWND frame = WaitForWindowOfClass("AOL Frame25");
    ASSERT_TRUE(frame);
    // The view sits two levels down, frame, then AOLChild, then _AOL_WWWView. The middle window is
    // kept because it is the one expected to be closed, while the frame must survive.
    HWND holder = WaitForWindowOfClass("AOLChild", frame);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(FindWindowExA(holder, nullptr, "_AOL_WWWView", nullptr));
    ASSERT_EQ(WaitUntilListed({Lower(kNavigator)}).size(), 1u);
    ASSERT_TRUE(CloseBrowsers());
    EXPECT_EQ(navigator.EndedWith(), 0);
    EXPECT_FALSE(IsWindow(holder)) << "the view's parent window was closed";
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_TRUE(aol.Running());
    EXPECT_EQ(BeatnikNote(), "AOLBrowser") << "even after a Netscape path was recorded";
}

// The process list as a program sees it on each platform branch: on
// Windows 98 (the prefix's version for that program) the snapshot, on
// Windows NT the process status library. Each finds the program itself.
TEST(ProcessEnumeration, BothPlatformBranchesListTheRunningPrograms) {
    const std::string dir = Slashes(testsupport::ScratchDir("process-list"));
    const char kAppDefaults[] = "Software\\Wine\\AppDefaults\\BrowserFakes.exe";
    const struct {
        const char* version;
        const char* platform;
    } cases[] = {{"win98", "platform 1"}, {"winxp", "platform 2"}};
    for (const auto& c : cases) {
        // Wine takes the Windows version for a program from its AppDefaults key, so this has to be
        // set before the process starts.
        SetRegistryText(HKEY_CURRENT_USER, kAppDefaults, "Version", c.version);
        const std::string list = dir + "\\" + c.version + ".txt";
        Started lister(kFakes, "list " + list);
        ASSERT_EQ(lister.EndedWith(), 0) << c.version;
        const std::string text = Lower(ReadText(list));
        // rfind with position 0 tests only the beginning of the text. On a mismatch the loop goes
        // on, so the other platform is still checked.
        if (text.rfind(c.platform, 0) != 0) {
            ADD_FAILURE() << c.version << ": the prefix did not give this platform: " << text.substr(0, 20);
            continue;
        }
        EXPECT_NE(text.find("enumerated 1"), std::string::npos) << c.version;
        EXPECT_NE(text.find("browserfakes.exe"), std::string::npos) << c.version << ": " << text;
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, kAppDefaults);
}

}  // namespace
