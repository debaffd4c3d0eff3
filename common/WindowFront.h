#pragma once
// Brings a top-level window in front of every other and gives it the input.
#include <windows.h>

// ShowWindow, top of the order (not moved or sized), active, foreground;
// the result of SetForegroundWindow.
BOOL BringWindowToFront(HWND window);
