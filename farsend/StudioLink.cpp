/*
 * Carries strings between programs as window text: one function puts a string into a never-shown
 * STATIC window, the other copies it out.
 */
#include "farsend/StudioLink.h"

HWND CreateTextWindow(const char* text) {
    return ::CreateWindowExA(0, "STATIC", text, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, ::GetModuleHandleA(nullptr),
                             nullptr);
}

CString ReadLinkText(HWND window) {
    char text[kLinkTextMax + 1] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return CString(text);
}
