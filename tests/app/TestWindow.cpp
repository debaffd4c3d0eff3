/*
 * Registers a class with the given name and procedure, then makes a 64 by 64 window of it.
 */
#include "tests/app/TestWindow.h"

HWND MakeTestWindow(const char* className, WNDPROC procedure, DWORD style)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowA(className, className, style, 0, 0, 64, 64, nullptr, nullptr, wc.hInstance, nullptr);
}
