/*
 * Supplies a two-axis stick position, asking the USB controller first and falling back to the
 * first game controller. Poll stores the position and the times of the last read and last
 * movement, from which screen coordinates and resting time are derived. ReadPosition answers
 * directly and leaves that stored state alone.
 */
#include "util/XYController.h"

#include "util/USBController.h"

#include <mmsystem.h>

namespace {

const int kCentreOffset = 127;
const DWORD kAxisFlags = JOY_RETURNX | JOY_RETURNY;

JoystickReadFn g_readJoystick = ::joyGetPosEx;

}  // namespace

void SetJoystickReader(JoystickReadFn read) { g_readJoystick = read ? read : ::joyGetPosEx; }

CXYController::CXYController()
    : screenWidth(::GetSystemMetrics(SM_CXFULLSCREEN)),
      screenHeight(::GetSystemMetrics(SM_CYFULLSCREEN)),
      lastReadTime(::GetTickCount()) {
    for (int& flag : pressed) flag = 0;
}

int CXYController::ReadGameController(int* px, int* py, DWORD* buttons) {
    JOYINFOEX info = {};
    info.dwSize = sizeof(info);
    info.dwFlags = kAxisFlags | (buttons ? JOY_RETURNBUTTONS : 0);
    // With axes of 0..65535, 0 becomes -127, 32768 becomes 1 and 65535 becomes 128.
    if (g_readJoystick(JOYSTICKID1, &info) != JOYERR_NOERROR) return 0;
    *px = (int)(info.dwXpos / 256) - kCentreOffset;
    *py = (int)(info.dwYpos / 256) - kCentreOffset;
    if (buttons) *buttons = info.dwButtons;
    return 1;
}

int CXYController::ReadPosition(int* px, int* py) {
    *px = 0;
    *py = 0;
    // A failed read may have written its outputs: they are kept only on success.
    int rx = 0, ry = 0;
    if (!g_USBController.GetJoystick(&rx, &ry) && !ReadGameController(&rx, &ry, nullptr)) return 0;
    *px = rx;
    *py = ry;
    return 1;
}

void CXYController::Poll() {
    // The unsigned difference stays right when the tick count wraps. A failed read leaves
    // lastReadTime alone, so the next call tries again.
    if (::GetTickCount() - lastReadTime < kPollInterval) return;
    int nx = 0, ny = 0;
    DWORD buttons = 0;
    bool read = g_USBController.GetJoystick(&nx, &ny) != 0;
    if (!read) {
        read = ReadGameController(&nx, &ny, &buttons) != 0;
        if (read) NoteButtons(buttons);
    }
    if (!read) return;
    x = nx;
    y = ny;
    lastReadTime = ::GetTickCount();
    POINT position = {x, y};
    // PtInRect leaves out the right and bottom edges: a rest position of 0 with 30 each way covers
    // -30..29. Until a rest rectangle is set it is empty, and every read counts as movement.
    if (!::PtInRect(&restRect, position)) lastMoveTime = lastReadTime;
}

void CXYController::CalibrateRestArea() { SetRestRectangle(30, 30); }

int CXYController::SetRestRectangle(int dx, int dy) {
    int rx, ry;
    ReadPosition(&rx, &ry);
    if (rx == 127 && ry == 127) {
        // A stick that has just woken up may report its corner once.
        ::Sleep(20);
        ReadPosition(&rx, &ry);
    }
    ::SetRect(&restRect, rx, ry, rx, ry);
    return ::InflateRect(&restRect, dx, dy);
}

POINT CXYController::GetScreenPosition() const {
    // x = -127 maps to 0 and x = 128 to 255/256 of the width, so the point stays inside the
    // screen.
    POINT point = {(x + kCentreOffset) * screenWidth / 256, (y + kCentreOffset) * screenHeight / 256};
    return point;
}

int CXYController::TakeButtonPress(int button) {
    if (button < 1 || button > kButtons) return 0;
    if (pressed[button - 1] != 1) return 0;
    pressed[button - 1] = -1;
    return 1;
}

// A flag is 0 while the button is up, 1 for a press not yet taken and -1 for a held button whose
// press was taken. A press released before TakeButtonPress sees it is dropped.
void CXYController::NoteButtons(DWORD buttons) {
    for (int i = 0; i < kButtons; ++i) {
        bool down = (buttons >> i) & 1;
        if (!down)
            pressed[i] = 0;
        else if (pressed[i] == 0)
            pressed[i] = 1;
    }
}
