#pragma once
// Small window and display helpers: a message pump for long loops, the pixel
// value of a colour on a DirectDraw surface, and the display driver test.
#include <windows.h>

#include <ddraw.h>

// Updates window (when given), then dispatches the messages waiting for the
// thread; dialog messages of window go to it.
void PumpMessages(HWND window);

// The value colour has in the surface's pixel format (written at (0, 0)
// through GDI and read back through a lock); CLR_INVALID reads the present
// pixel without changing it. 0xFFFFFFFF when the surface cannot be locked.
DWORD SurfaceColorMatch(IDirectDrawSurface* surface, COLORREF colour);

// A display driver of the TRIDENT family cannot keep sprites in display
// memory: the switch is then turned off.
void CheckDisplayProvider();
