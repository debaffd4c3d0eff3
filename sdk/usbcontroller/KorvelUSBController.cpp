// A stand-in for the controller's driver library. It keeps one device in
// memory: its answers are set by the Test* functions, and the Test*Post
// functions send the driver's messages as the real device would.
#include "sdk/usbcontroller/StandInControl.h"

#include <cstring>

namespace {

// Only state is handed out by TestGetState. The other fields are the answers the driver functions
// give back, set through the Test* functions.
struct Device {
    TrevoStandInState state;
    int driverVersion;
    int initResult;
    int crossfader, crossfaderResult;
    int joystickX, joystickY, joystickResult;
};

Device g_device;

// Clears the configured answers along with the counters, so a test must set its positions and
// results after TestReset, not before.
void Reset() {
    // A raw wipe is allowed here only while Device holds plain data. A member with a constructor,
    // such as a string, would be destroyed by it.
    std::memset(&g_device, 0, sizeof(g_device));
    g_device.state.messagingEnabled = -1;
    g_device.driverVersion = 20;
}

// Appends one letter at the first zero byte of callOrder. The bound keeps the last byte zero, so
// the text stays terminated: with 128 bytes the first 127 calls are recorded and later ones are
// dropped.
void Note(char call) {
    size_t n = std::strlen(g_device.state.callOrder);
    if (n + 1 < sizeof(g_device.state.callOrder)) g_device.state.callOrder[n] = call;
}

// The message number comes from the name, so a window that registers the same name gets the same
// number. Posting only queues the message; the result 1 does not mean the window has handled it.
int Post(const char* name, WPARAM wParam, LPARAM lParam) {
    // The initial -1 blocks posting just as 0 does, so a test sees a caller that forgot
    // EnableMessaging.
    if (g_device.state.messagingEnabled != 1 || !g_device.state.window) return 0;
    return ::PostMessageA(g_device.state.window, ::RegisterWindowMessageA(name), wParam, lParam) ? 1 : 0;
}

struct Init {
    Init() { Reset(); }
} g_init;

}  // namespace

extern "C" {

__declspec(dllexport) int __cdecl InitTrevo(HWND window) {
    ++g_device.state.initCalls;
    Note('I');
    // A failed init leaves the stored window as it was, so after a reset there is still no window
    // to post to.
    if (g_device.initResult == 0) g_device.state.window = window;
    return g_device.initResult;
}

__declspec(dllexport) int __cdecl ExitTrevo(void) {
    ++g_device.state.exitCalls;
    Note('X');
    return 0;
}

__declspec(dllexport) int __cdecl OpenAllTrevo(TrevoHandle* handle) {
    ++g_device.state.openCalls;
    Note('O');
    if (handle) *handle = TREVO_STANDIN_HANDLE;
    return 0;
}

__declspec(dllexport) int __cdecl CloseAllTrevo(void) {
    ++g_device.state.closeCalls;
    Note('C');
    return 0;
}

__declspec(dllexport) int __cdecl SetLightState(TrevoHandle, int, int) { return 0; }

__declspec(dllexport) int __cdecl SetAllLightState(TrevoHandle, short mask) {
    TrevoStandInState& s = g_device.state;
    // lightCalls keeps counting past 16, so a reader of lights must stop at the smaller of the
    // two. The mask is signed: 0x8000 is stored as -32768.
    if (s.lightCalls < 16) s.lights[s.lightCalls] = mask;
    ++s.lightCalls;
    s.lastLights = mask;
    Note('L');
    return 0;
}

__declspec(dllexport) int __cdecl GetCrossfaderPos(TrevoHandle, int* position) {
    // The position is delivered even when the configured result reports a failure.
    if (position) *position = g_device.crossfader;
    return g_device.crossfaderResult;
}

__declspec(dllexport) int __cdecl GetJoystickPos(TrevoHandle, int* x, int* y) {
    if (x) *x = g_device.joystickX;
    if (y) *y = g_device.joystickY;
    return g_device.joystickResult;
}

__declspec(dllexport) int __cdecl IntoCalibrationMode(TrevoHandle) { return 0; }
__declspec(dllexport) int __cdecl ExitCalibrationMode(TrevoHandle) { return 0; }
__declspec(dllexport) int __cdecl SetJoystickCalibrationData(TrevoHandle, const void*) { return 0; }
__declspec(dllexport) int __cdecl SetFaderCalibrationData(TrevoHandle, const void*) { return 0; }
__declspec(dllexport) int __cdecl GetFwVersion(TrevoHandle) { return 1; }
__declspec(dllexport) int __cdecl GetDriVersion(void) { return g_device.driverVersion; }

__declspec(dllexport) int __cdecl EnableMessaging(int on) {
    ++g_device.state.enableCalls;
    g_device.state.messagingEnabled = on ? 1 : 0;
    Note('E');
    return 0;
}

__declspec(dllexport) void __cdecl TestReset(void) { Reset(); }

__declspec(dllexport) void __cdecl TestConfigure(int driverVersion, int initResult) {
    g_device.driverVersion = driverVersion;
    g_device.initResult = initResult;
}

__declspec(dllexport) void __cdecl TestSetCrossfader(int position, int result) {
    g_device.crossfader = position;
    g_device.crossfaderResult = result;
}

__declspec(dllexport) void __cdecl TestSetJoystick(int x, int y, int result) {
    g_device.joystickX = x;
    g_device.joystickY = y;
    g_device.joystickResult = result;
}

__declspec(dllexport) int __cdecl TestPostButton(int button, int down) {
    return Post(down ? KORVEL_MSG_KEYDOWN : KORVEL_MSG_KEYUP, (WPARAM)button, 0);
}

__declspec(dllexport) int __cdecl TestPostRings(int ring1, int ring2, LPARAM param) {
    // MAKEWPARAM takes the low word first, hence ring 2 before ring 1. Rings -1 and 2 give
    // 0xFFFF0002.
    return Post(KORVEL_MSG_SCRATCHRINGS, MAKEWPARAM((WORD)ring2, (WORD)ring1), param);
}

__declspec(dllexport) int __cdecl TestPostPlugged(TrevoHandle handle) {
    return Post(KORVEL_MSG_PLUGGED, 0, (LPARAM)handle);
}

__declspec(dllexport) int __cdecl TestPostUnplugged(void) { return Post(KORVEL_MSG_UNPLUGGED, 0, 0); }

__declspec(dllexport) void __cdecl TestGetState(TrevoStandInState* state) {
    if (state) *state = g_device.state;
}

}  // extern "C"
