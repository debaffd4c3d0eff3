/*
 * Redraws a window, gives the drawing time to reach the screen and writes the window's rectangle
 * as a PNG into the artefact folder. The rectangle is read only after the waiting, and an empty
 * one ends in false.
 */
#include "Screenshots.h"

#include "TestFiles.h"
#include "tests/rooms/PngFile.h"
#include "tests/support/ScreenCapture.h"

namespace farsendtest {

std::string ArtefactDir() {
    std::string dir = VELMARO_ARTEFACT_DIR;
    if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
    dir = Slashes(dir);
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

bool KeepScreenshot(HWND window, const std::string& name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // Paint what waits, then give the X server time to draw what Wine sent.
    for (int i = 0; i < 10; ++i) {
        // Only paint messages are taken out; input and other posted messages stay queued for the
        // code under test.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
        GdiFlush();
        Sleep(30);
    }
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    return WritePng(ArtefactDir() + "\\" + name + ".png", width, height,
                    testsupport::CaptureScreen(r.left, r.top, width, height));
}

}  // namespace farsendtest
