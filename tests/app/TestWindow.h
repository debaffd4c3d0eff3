#pragma once
// A top-level popup window of a class of its own, for the shell's tests.
#include <windows.h>

HWND MakeTestWindow(const char* className, WNDPROC procedure, DWORD style = WS_POPUP);
