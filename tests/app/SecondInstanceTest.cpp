// A second studio process: this test program plays the first studio (the
// mutex, a window with the studio's caption that answers the heartbeat) and
// starts the real studio program with a document; the studio must forward
// the document and end without opening anything of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/MainWnd.h"
#include "app/Requests.h"
#include "app/StudioStartup.h"
#include "tests/app/StudioProcess.h"

namespace {

std::string g_received;
int g_loadRequests = 0;
int g_heartbeats = 0;

LRESULT CALLBACK FirstStudioProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT heartbeat = RegisterWindowMessageA(kHeartbeatMessage);
    static const UINT loadMix = RegisterWindowMessageA(kLoadMixRequest);
    if (message == heartbeat) {
        ++g_heartbeats;
        return kHeartbeatAnswer;
    }
    if (message == loadMix) {
        char text[4096] = {};
        GetWindowTextA((HWND)lParam, text, sizeof text - 1);
        g_received = text;
        ++g_loadRequests;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Runs the studio with arguments and pumps this thread's messages until it ends.
DWORD RunSecondStudio(const std::string& arguments)
{
    PROCESS_INFORMATION process{};
    if (!StartStudio(arguments, &process)) return 0xFFFFFFFF;
    WaitForStudio(process, 60000);
    return EndStudio(&process);
}

TEST(SecondInstance, ForwardsItsDocumentToTheFirstStudioAndEnds)
{
    HANDLE mutex = CreateMutexA(nullptr, TRUE, kInstanceMutexName);
    WNDCLASSA wc{};
    wc.lpfnWndProc = FirstStudioProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmaroFirstStudio";
    RegisterClassA(&wc);
    HWND first = CreateWindowA(wc.lpszClassName, kStudioCaption, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ASSERT_NE(first, nullptr);

    const struct {
        const char* arguments;
        const char* forwarded;
    } cases[] = {
        {"\"C:\\Mixes\\Party Mix.mix\"", "C:\\Mixes\\Party Mix.mix"},
        {"\"C:\\Tracks\\Beat.trk\"", "C:\\Tracks\\Beat.trk"},
        {"", ""},
    };
    for (const auto& c : cases) {
        g_received = "not sent";
        g_loadRequests = g_heartbeats = 0;
        EXPECT_EQ(RunSecondStudio(c.arguments), 0u) << c.arguments;
        EXPECT_GE(g_heartbeats, 1) << c.arguments;
        EXPECT_EQ(g_loadRequests, 1) << c.arguments;
        EXPECT_EQ(g_received, c.forwarded) << c.arguments;
    }
    DestroyWindow(first);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

}  // namespace
