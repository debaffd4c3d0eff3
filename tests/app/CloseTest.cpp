// The real studio program started to its rooms and closed as the system
// closes a program, with WM_CLOSE: it ends cleanly, having shut down in its
// order (the exit trace's three lines) and released its instance.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Requests.h"
#include "app/StudioApp.h"
#include "app/StudioStartup.h"
#include "tests/app/ScopedContentRoot.h"
#include "tests/app/StudioProcess.h"
#include "util/Processes.h"
#include "util/Registry.h"

namespace {

struct FindStudio {
    DWORD pid;
    HWND window;
};

BOOL CALLBACK FindStudioWindow(HWND window, LPARAM param)
{
    auto* find = reinterpret_cast<FindStudio*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char caption[260] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (pid != find->pid || std::string(caption) != kStudioCaption) return TRUE;
    find->window = window;
    return FALSE;
}

// The studio's main window once its thread answers messages (start-up over), or null.
HWND WaitForMainWindow(const PROCESS_INFORMATION& process, DWORD ms)
{
    const DWORD until = GetTickCount() + ms;
    while (int(until - GetTickCount()) > 0 && WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        FindStudio find{process.dwProcessId, nullptr};
        EnumWindows(FindStudioWindow, reinterpret_cast<LPARAM>(&find));
        DWORD_PTR answer = 0;
        if (find.window && SendMessageTimeoutA(find.window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer))
            return find.window;
        WaitForStudio(process, 200);
    }
    return nullptr;
}

BOOL CALLBACK AddChildText(HWND child, LPARAM param)
{
    char text[512] = {};
    GetWindowTextA(child, text, sizeof text);
    if (*text) *reinterpret_cast<std::string*>(param) += std::string(" \"") + text + "\"";
    return TRUE;
}

BOOL CALLBACK DescribeWindow(HWND window, LPARAM param)
{
    auto* find = reinterpret_cast<std::pair<DWORD, std::string>*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != find->first) return TRUE;
    char caption[260] = {}, name[128] = {};
    GetWindowTextA(window, caption, sizeof caption);
    GetClassNameA(window, name, sizeof name);
    find->second += std::string(" [") + name + " \"" + caption + "\"" + (IsWindowVisible(window) ? " visible" : "");
    EnumChildWindows(window, AddChildText, reinterpret_cast<LPARAM>(&find->second));
    find->second += "]";
    return TRUE;
}

// The studio's top-level windows, to say what it was showing when it did not end.
std::string StudioWindows(DWORD pid)
{
    std::pair<DWORD, std::string> find{pid, ""};
    EnumWindows(DescribeWindow, reinterpret_cast<LPARAM>(&find));
    return find.second;
}

std::string ReadText(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(StudioProgram, WmCloseShutsTheRunningStudioDownInOrder)
{
    ::DeleteFileA(kExitTracePath);
    // The factory performance settings, as a fresh installation has them, and
    // its content (the scratch settings among it) named in the product key.
    ::DeleteFileA((std::string(GetAppFolder()) + "drivers\\Default.pfm").c_str());
    SetProductKeyName(kStudioCaption);
    const ScopedContentRoot contentRoot("Z:" VELMARO_INSTALL_ROOT);
    ASSERT_TRUE(contentRoot.Set());

    PROCESS_INFORMATION studio{};
    ASSERT_TRUE(StartStudio("", &studio));
    const HWND window = WaitForMainWindow(studio, 90000);
    ASSERT_NE(window, nullptr) << "the studio did not come up";
    EXPECT_TRUE(IsWindowVisible(window));

    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    const bool ended = WaitForStudio(studio, 30000);
    const std::string shown = ended ? "" : StudioWindows(studio.dwProcessId);
    const DWORD code = EndStudio(&studio);
    ASSERT_TRUE(ended) << "the studio did not end after WM_CLOSE; its windows:" << shown;
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(IsWindow(window));
    // Start-up ran to its end, then shutdown and the instance's release, in order.
    EXPECT_EQ(ReadText(kExitTracePath), "the bool is 1\r\nAfter KorvelUnInitAPI()\r\nAfter KorvelAlwaysUnitAPI()\r\n");
    // The instance mutex went with it: a new studio would be the first.
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, kInstanceMutexName);
    EXPECT_EQ(mutex, nullptr);
    if (mutex) CloseHandle(mutex);
    ::DeleteFileA(kExitTracePath);
}

}  // namespace
