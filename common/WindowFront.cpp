/*
 * Shows, raises and activates a window, reporting only whether Windows granted the foreground
 * request.
 */
#include "common/WindowFront.h"

BOOL BringWindowToFront(HWND window)
{
    ::ShowWindow(window, SW_SHOW);
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetActiveWindow(window);
    return ::SetForegroundWindow(window);
}
