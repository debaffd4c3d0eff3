#pragma once
// Two-axis input for the XY pad: the controller's joystick when one is
// connected, else the first Windows game controller, read at most every
// 15 ms on a -127..128 scale.
#include "mfc/Object.h"

#include <windows.h>
#include <mmsystem.h>

class CXYController : public CObject {
public:
    static constexpr int kButtons = 32;
    static constexpr DWORD kPollInterval = 15;

    CXYController();

    // The position now; 1 when one of the inputs answered.
    int ReadPosition(int* x, int* y);
    void Poll();
    // The rest rectangle at the present position, 30 each way.
    void CalibrateRestArea();
    int SetRestRectangle(int dx, int dy);
    POINT GetScreenPosition() const;
    // Milliseconds the stick has rested inside the rest rectangle up to the last read.
    DWORD GetElapsed() const { return lastReadTime - lastMoveTime; }
    // 1 once per press of button 1..32.
    int TakeButtonPress(int button);
    // Records the game controller's buttons (bit n = button n + 1): a new
    // press becomes takeable once; releasing the button rearms it.
    void NoteButtons(DWORD buttons);

    void SetJoystickActive(int active) { xyActive = active; }
    int IsJoystickActive() const { return xyActive; }

    int pressed[kButtons];
    int x = 0;
    int y = 0;
    int screenWidth;
    int screenHeight;
    DWORD lastReadTime;
    DWORD lastMoveTime = 0;
    RECT restRect = {0, 0, 0, 0};
    int xyActive = 0;

private:
    int ReadGameController(int* x, int* y, DWORD* buttons);
};

extern CXYController g_XYController;

// The game-controller read the class makes (joyGetPosEx). Tests put a
// stand-in here; null restores the system's function.
typedef MMRESULT(WINAPI* JoystickReadFn)(UINT id, LPJOYINFOEX info);
void SetJoystickReader(JoystickReadFn read);
