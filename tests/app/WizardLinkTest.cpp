// The studio's side of the upload-wizard link, driven by a stand-in wizard
// in a second process (FakeWizard.exe) that speaks through the wizard's own
// link definitions.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "app/ExportInfo.h"
#include "app/ExportMix.h"
#include "app/UploadWizardProcess.h"
#include "app/WizardLink.h"
#include "model/SessionEventType.h"
#include "model/Song.h"
#include "tests/app/ExportFixture.h"
#include "tests/app/StudioProcess.h"
#include "tests/support/TestPaths.h"
#include "util/Processes.h"
#include "util/Registry.h"

#include <shlwapi.h>

namespace {

// The exports the wizard's requests ran (the real ones have tests of their own).
struct ExportCall {
    int format = -1;
    std::string path;
    CExportInfo info;
};
std::vector<ExportCall> g_exports;

}  // namespace

int ExportMixToRealAudio(const CString& path, CExportInfo* info) {
    g_exports.push_back({0, std::string(path), *info});
    return 1;
}

int ExportMixToWindowsMedia(const CString& path, CExportInfo* info) {
    g_exports.push_back({2, std::string(path), *info});
    return 1;
}

namespace {

LRESULT CALLBACK StudioProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    if (HandleWizardMessage(window, message, wParam, lParam, &answer)) return answer;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

std::string FakeWizard() { return std::string(GetAppFolder()) + "FakeWizard.exe"; }

class WizardLink : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = StudioProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "WizardLinkStudio";
        ::RegisterClassA(&wc);
        m_studio = ::CreateWindowExA(0, "WizardLinkStudio", "Studio", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                     nullptr, wc.hInstance, nullptr);
        g_exports.clear();
        m_result = Path("result.txt");
    }
    void TearDown() override {
        if (m_other.hProcess) EndStudio(&m_other);
        if (g_hWizardProcess) {
            ::TerminateProcess(g_hWizardProcess, 0);
            ::CloseHandle(g_hWizardProcess);
            g_hWizardProcess = nullptr;
        }
        g_hWizardHostWnd = nullptr;
        g_szWizardUpdatePath.Empty();
        g_nWizardRelaunchMode = -1;
        ::DestroyWindow(m_studio);
        ExportFixture::TearDown();
    }

    // Starts the stand-in with arguments (after the result file and the
    // studio's window); it is the studio's wizard when ours is true.
    bool Start(const std::string& arguments, bool ours, PROCESS_INFORMATION* process,
               const std::string& program = FakeWizard()) {
        std::string line = "\"" + program + "\" \"" + m_result + "\" " +
                           std::to_string((long long)(INT_PTR)m_studio) + " " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        *process = {};
        if (!::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, process))
            return false;
        if (ours) {
            if (g_hWizardProcess) ::CloseHandle(g_hWizardProcess);
            ::DuplicateHandle(::GetCurrentProcess(), process->hProcess, ::GetCurrentProcess(), &g_hWizardProcess, 0,
                              FALSE, DUPLICATE_SAME_ACCESS);
        }
        return true;
    }
    // Runs one request of the stand-in to its end; its answer lines.
    std::vector<std::string> Run(const std::string& arguments, bool ours = true) {
        ::DeleteFileA(m_result.c_str());
        PROCESS_INFORMATION process;
        if (!Start(arguments, ours, &process)) return {};
        const bool ended = WaitForStudio(process, 20000);
        EndStudio(&process);
        if (!ended) return {"did not end"};
        std::ifstream in(m_result);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // A stand-in that idles, as the studio's wizard: requests from any other
    // process come from a program the studio did not start.
    void StartIdleWizard() {
        ASSERT_TRUE(Start("idle", true, &m_other));
    }

    HWND m_studio = nullptr;
    std::string m_result;
    PROCESS_INFORMATION m_other = {};
};

TEST_F(WizardLink, AnswersTheWizardsQuestions) {
    m_song->m_title = "C:\\Mixes\\Night Drive";
    EXPECT_EQ(Run("name"), (std::vector<std::string>{"9061", "Night Drive"}));
    m_song->m_title = "Plain";
    EXPECT_EQ(Run("name"), (std::vector<std::string>{"9061", "Plain"}));
    EXPECT_EQ(Run("path"), (std::vector<std::string>{"9061", std::string(GetModuleLongPath())}));
    EXPECT_EQ(Run("hasperf"), std::vector<std::string>{"0"});
    RecordDeckPerformance(DeckPlaying, 1500);
    EXPECT_EQ(Run("hasperf"), std::vector<std::string>{"1"});
}

TEST_F(WizardLink, BeginIsAgreedForTheStudiosOwnWizardOnly) {
    EXPECT_EQ(Run("begin"), std::vector<std::string>{"9061"});
    EXPECT_NE(g_hWizardHostWnd, nullptr);
    const HWND host = g_hWizardHostWnd;

    StartIdleWizard();  // now the studio's wizard
    EXPECT_EQ(Run("begin", false), std::vector<std::string>{"0"});
    EXPECT_EQ(g_hWizardHostWnd, host) << "a third program changes nothing";
}

// A wizard the user started from the installed program becomes the
// studio's wizard when none of the studio's own runs; a copy of it anywhere
// else, or any program while the studio's wizard runs, does not.
TEST_F(WizardLink, TheInstalledWizardStartedByTheUserIsTakenOn) {
    SetProductKeyName("Velmaro Link Test");
    const std::string root = Path("UserStarted");
    ::CreateDirectoryA(root.c_str(), nullptr);
    ::CreateDirectoryA((root + "\\Drivers").c_str(), nullptr);
    WriteProductRegistryString("5.0", "AppVersion", (root + "\\VelmaroLimited.exe").c_str());
    const std::string installed = root + "\\Drivers\\Farsend.exe", elsewhere = root + "\\Farsend.exe";
    ASSERT_TRUE(::CopyFileA(FakeWizard().c_str(), installed.c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(FakeWizard().c_str(), elsewhere.c_str(), FALSE));
    const auto begin = [&](const std::string& program) {
        ::DeleteFileA(m_result.c_str());
        PROCESS_INFORMATION process;
        if (!Start("begin", false, &process, program)) return std::string("not started");
        WaitForStudio(process, 20000);
        EndStudio(&process);
        std::ifstream in(m_result);
        std::string answer;
        std::getline(in, answer);
        return answer;
    };

    EXPECT_EQ(begin(elsewhere), "0") << "a copy outside the installation";
    EXPECT_EQ(g_hWizardHostWnd, nullptr);
    EXPECT_EQ(g_hWizardProcess, nullptr);

    EXPECT_EQ(begin(installed), "9061");
    EXPECT_NE(g_hWizardHostWnd, nullptr);
    ASSERT_NE(g_hWizardProcess, nullptr) << "the studio watches the wizard it took on";
    EXPECT_EQ(::WaitForSingleObject(g_hWizardProcess, 0), WAIT_OBJECT_0);

    StartIdleWizard();  // the studio's own wizard runs
    const HWND host = g_hWizardHostWnd;
    EXPECT_EQ(begin(installed), "0");
    EXPECT_EQ(g_hWizardHostWnd, host);
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvel Technologies, Inc.\\Velmaro Link Test");
}

// The request's fields split at runs of tabs; the export runs inside the
// send and its result arrives after the send has returned.
TEST_F(WizardLink, ExportRequestsAsATable) {
    const struct {
        unsigned wParam;
        const char* text;
        int format;
        const char *path, *artist, *title, *copyright;
        int quality;
        const char* completed;
    } cases[] = {
        {0x30000, "C:\\Out.rm\\tArtist\\tTitle\\tCopy", 0, "C:\\Out.rm", "Artist", "Title", "Copy", 3, "1"},
        {2, "C:\\Out.wma\\t\\t\\tArtist\\t\\tTitle", 2, "C:\\Out.wma", "Artist", "Title", "", 0, "1"},
        {0, "C:\\Five.rm\\tA\\tT\\tC\\tMore", 0, "C:\\Five.rm", "A", "T", "C", 0, "1"},
        {0x10000, "C:\\Only.rm", 0, "C:\\Only.rm", "", "", "", 1, "1"},
        {0x10003, "C:\\Remix.trk\\tA\\tT\\tC", -1, "", "", "", "", 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_exports.clear();
        const std::vector<std::string> answer = Run("export " + std::to_string(c.wParam) + " \"" + c.text + "\"");
        EXPECT_EQ(answer, (std::vector<std::string>{"0", c.completed, "1"})) << "completed after the send";
        if (c.format < 0) {
            EXPECT_TRUE(g_exports.empty());
            continue;
        }
        ASSERT_EQ(g_exports.size(), 1u);
        EXPECT_EQ(g_exports[0].format, c.format);
        EXPECT_EQ(g_exports[0].path, c.path);
        EXPECT_STREQ(g_exports[0].info.author, c.artist);
        EXPECT_STREQ(g_exports[0].info.title, c.title);
        EXPECT_STREQ(g_exports[0].info.copyright, c.copyright);
        EXPECT_EQ(g_exports[0].info.quality, c.quality);
    }
    StartIdleWizard();
    g_exports.clear();
    EXPECT_EQ(Run("export 0 \"C:\\Evil.rm\\tA\"", false), (std::vector<std::string>{"0", "-1", "0"}));
    EXPECT_TRUE(g_exports.empty()) << "a third program exports nothing";
}

// An updated wizard: shut-down-now during the send, the copy retried while
// the installed one is locked, then the new one started with its mode.
TEST_F(WizardLink, AnUpdatedWizardReplacesTheInstalledOne) {
    SetProductKeyName("Velmaro Link Test");
    const struct {
        int mode;
        const char* tail;
    } cases[] = {{1, "\" /radio"}, {2, "\" /myharbrel"}, {0, "\" "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // An installation of its own for each case: no program file is
        // written over just after it ran.
        const std::string root = Path(("Install" + std::to_string(c.mode)).c_str());
        ::CreateDirectoryA(root.c_str(), nullptr);
        ::CreateDirectoryA((root + "\\Drivers").c_str(), nullptr);
        WriteProductRegistryString("5.0", "AppVersion", (root + "\\VelmaroLimited.exe").c_str());
        const std::string installed = root + "\\Drivers\\Farsend.exe";
        const std::string launched = root + "\\Drivers\\launched.txt";
        const std::string update = Path("Update.exe");
        ASSERT_TRUE(::CopyFileA(FakeWizard().c_str(), update.c_str(), FALSE));
        ::DeleteFileA(launched.c_str());
        // The installed wizard is locked until the test lets it go.
        HANDLE lock = ::CreateFileA(installed.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        EXPECT_EQ(Run("update " + std::to_string(c.mode) + " \"" + update + "\""), (std::vector<std::string>{"1", "1"}));
        EXPECT_EQ(g_hWizardHostWnd, nullptr);
        EXPECT_EQ(g_nWizardRelaunchMode, c.mode);
        ::SendMessageA(m_studio, WM_TIMER, kWizardReplaceTimer, 0);
        EXPECT_EQ(std::string(g_szWizardUpdatePath), update) << "the copy waits while the wizard is locked";
        ::CloseHandle(lock);
        ::SendMessageA(m_studio, WM_TIMER, kWizardReplaceTimer, 0);
        EXPECT_TRUE(g_szWizardUpdatePath.IsEmpty());
        EXPECT_EQ(g_nWizardRelaunchMode, -1);
        EXPECT_EQ(::GetFileAttributesA(update.c_str()), INVALID_FILE_ATTRIBUTES) << "the download is deleted";
        ASSERT_NE(g_hWizardProcess, nullptr);
        EXPECT_EQ(::WaitForSingleObject(g_hWizardProcess, 20000), WAIT_OBJECT_0);
        std::ifstream in(launched);
        std::string line;
        std::getline(in, line);
        ASSERT_GE(line.size(), std::strlen(c.tail));
        EXPECT_EQ(line.substr(line.size() - std::strlen(c.tail)), c.tail) << line;
        EXPECT_NE(line.find("Farsend.exe"), std::string::npos);
        ::CloseHandle(g_hWizardProcess);
        g_hWizardProcess = nullptr;
    }
    StartIdleWizard();
    EXPECT_EQ(Run("update 1 \"C:\\Evil.exe\"", false), (std::vector<std::string>{"0", "0"}));
    EXPECT_TRUE(g_szWizardUpdatePath.IsEmpty()) << "a third program changes nothing";
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvel Technologies, Inc.\\Velmaro Link Test");
}

// An update whose download has gone by the time of the copy: the studio
// gives it up at the next tick (no retrying for ever) and starts the
// installed wizard again in the mode asked for; a stray tick with no update
// waiting starts nothing.
TEST_F(WizardLink, AMissingUpdateBringsBackTheInstalledWizard) {
    SetProductKeyName("Velmaro Link Test");
    const std::string root = Path("Install");
    ::CreateDirectoryA(root.c_str(), nullptr);
    ::CreateDirectoryA((root + "\\Drivers").c_str(), nullptr);
    WriteProductRegistryString("5.0", "AppVersion", (root + "\\VelmaroLimited.exe").c_str());
    const std::string installed = root + "\\Drivers\\Farsend.exe";
    const std::string launched = root + "\\Drivers\\launched.txt";
    ASSERT_TRUE(::CopyFileA(FakeWizard().c_str(), installed.c_str(), FALSE));
    const std::vector<unsigned char> before = ReadFileBytes(installed);

    ::SendMessageA(m_studio, WM_TIMER, kWizardReplaceTimer, 0);
    EXPECT_EQ(g_hWizardProcess, nullptr) << "a stray tick starts nothing";

    EXPECT_EQ(Run("update 1 \"" + Path("Gone.exe") + "\""), (std::vector<std::string>{"1", "1"}));
    ::SendMessageA(m_studio, WM_TIMER, kWizardReplaceTimer, 0);
    EXPECT_TRUE(g_szWizardUpdatePath.IsEmpty());
    EXPECT_EQ(g_nWizardRelaunchMode, -1);
    EXPECT_FALSE(::KillTimer(m_studio, kWizardReplaceTimer)) << "the copy is not tried again";
    EXPECT_TRUE(ReadFileBytes(installed) == before);
    ASSERT_NE(g_hWizardProcess, nullptr);
    EXPECT_EQ(::WaitForSingleObject(g_hWizardProcess, 20000), WAIT_OBJECT_0);
    std::ifstream in(launched);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("Farsend.exe\" /radio"), std::string::npos) << line;
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvel Technologies, Inc.\\Velmaro Link Test");
}

// The watch: while the wizard runs nothing happens; the first tick after it
// ended gives the studio back its window at the front.
TEST_F(WizardLink, TheStudioComesBackWhenTheWizardEnds) {
    StartIdleWizard();
    EXPECT_TRUE(IsWizardProcessRunning());
    ::EnableWindow(m_studio, FALSE);
    ::ShowWindow(m_studio, SW_HIDE);
    ::SendMessageA(m_studio, WM_TIMER, kWizardWatchTimer, 0);
    EXPECT_FALSE(::IsWindowEnabled(m_studio));
    EXPECT_NE(g_hWizardProcess, nullptr);

    EndStudio(&m_other);
    EXPECT_FALSE(IsWizardProcessRunning());
    ::SendMessageA(m_studio, WM_TIMER, kWizardWatchTimer, 0);
    EXPECT_TRUE(::IsWindowEnabled(m_studio));
    EXPECT_TRUE(::IsWindowVisible(m_studio));
    EXPECT_EQ(::GetForegroundWindow(), m_studio);
    EXPECT_EQ(g_hWizardProcess, nullptr);
}

TEST_F(WizardLink, ShuttingDownEndsTheWatch) {
    StartIdleWizard();
    ::SendMessageA(m_studio, ::RegisterWindowMessageA("KorvelUpdateWizardShuttingDown"), 0, 0);
    EXPECT_EQ(g_hWizardProcess, nullptr);
    EXPECT_FALSE(IsWizardProcessRunning());
}

}  // namespace
