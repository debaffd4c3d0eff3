// Stand-ins for running web browsers in the tests of the browser closing,
// chosen by the first argument:
//   wait     does nothing until it is ended (copied as iexplore.exe and
//            netscape.exe)
//   ie       an Internet Explorer frame window, which closes when asked
//   refuse   an Internet Explorer frame window that refuses to close
//   aol      an AOL main window holding a browser view in a child window;
//            the child closes when asked, the main window stays
//   list F   writes the platform the program sees and the processes the
//            enumeration reports (one module path a line) into F
#include "farsend/WebBrowsers.h"

#include <windows.h>

#include <fstream>
#include <string>

namespace {

bool g_refuse = false;

LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE && g_refuse) return 0;
    if (msg == WM_DESTROY && !GetParent(window)) PostQuitMessage(0);
    return DefWindowProcA(window, msg, wParam, lParam);
}

HWND Make(const char* className, const char* title, HWND parent) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &FrameProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, title, parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                           parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

BOOL ListProcess(DWORD, WORD, const char* path, LPARAM context) {
    *(std::ofstream*)context << path << "\n";
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "wait";
    if (mode == "list" && argc > 2) {
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof version;
        GetVersionExA(&version);
        std::ofstream out(argv[2], std::ios::binary);
        out << "platform " << version.dwPlatformId << "\n";
        const BOOL enumerated = EnumerateProcesses(&ListProcess, (LPARAM)&out);
        out << "enumerated " << enumerated << "\n";
        return 0;
    }
    if (mode == "ie" || mode == "refuse") {
        g_refuse = mode == "refuse";
        Make("IEFrame", "Start Page - Microsoft Internet Explorer", nullptr);
    } else if (mode == "aol") {
        HWND frame = Make("AOL Frame25", "America Online", nullptr);
        HWND holder = Make("AOLChild", "Web Page", frame);
        Make("_AOL_WWWView", "", holder);
    } else {
        for (;;) Sleep(1000);
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
