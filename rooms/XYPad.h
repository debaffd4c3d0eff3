#pragma once
// The Remixing Studio's XY pad as the studio core sees it (minimal
// declaration; the pad itself lives with the rooms). Each call repaints it.
#include "mfc/WinTypes.h"

class CXYPad {
public:
    // Non-null: recorded automation drives the pad and the mouse is ignored.
    void SetPlaybackSource(void* source);
    // Whether the pad shows the effect as engaged.
    void SetActive(int active);
    // A position in screen pixels.
    void SetPosition(int x, int y);
    // Repaints the pad.
    void Paint();
};

// The pad driven by the joystick or the controller's stick (the idle pass).
class CXYPadDrive {
public:
    static void SetJoystickDrive(CXYPad& pad, int on);
    static void BeginDrag(CXYPad& pad, int x, int y);
    static void OnJoystickMove(CXYPad& pad, int x, int y);
    static void EndDrag(CXYPad& pad);
};
