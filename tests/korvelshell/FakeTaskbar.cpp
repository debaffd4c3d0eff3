// A stand-in for the Windows taskbar in the Windows-key tests: a window of
// class "Shell_TrayWnd" in its own process whose thread counts the messages
// it retrieves. Sent message kQueryCount with wParam n answers counter n.
#include "tests/korvelshell/FakeTaskbarProtocol.h"

#include <windows.h>

namespace {

LONG g_counts[kCounterCount] = {};

LRESULT CALLBACK TaskbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kQueryCount) return wParam < kCounterCount ? g_counts[wParam] : -1;
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Count(const MSG& msg) {
    if (msg.wParam != kProbeWParam) return;
    if (msg.message == kTaskbarWindowsKeyMessage) ++g_counts[kWindowsKeyMessages];
    if (msg.message == WM_NULL) ++g_counts[kNeutralised];
    if (msg.message == kOtherMessage) ++g_counts[kOtherMessages];
    if (msg.message == kSyncMessage) ++g_counts[kSyncs];
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TaskbarProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "Shell_TrayWnd";
    RegisterClassA(&windowClass);
    HWND taskbar = CreateWindowExA(WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP | WS_VISIBLE, 0, 740, 1024, 28,
                                   nullptr, nullptr, instance, nullptr);
    SetWindowPos(taskbar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        Count(msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
