#pragma once
// The test side of the controller stand-in: functions a test program finds
// with GetProcAddress in the loaded library to play the device and to read
// what the bridge asked of it.
#include "sdk/usbcontroller/UsbControllerApi.h"

struct TrevoStandInState {
    HWND window;            // given to InitTrevo
    int initCalls;
    int openCalls;
    int closeCalls;         // CloseAllTrevo
    int exitCalls;          // ExitTrevo
    int messagingEnabled;   // last EnableMessaging value, -1 before any
    int enableCalls;
    int lightCalls;         // SetAllLightState calls so far
    int lights[16];         // the first 16 masks, as received
    int lastLights;
    char callOrder[128];    // one letter per call: I O L E C X (init, open, lights, enable, close, exit)
};

typedef void(__cdecl* TestResetFn)(void);
typedef void(__cdecl* TestConfigureFn)(int driverVersion, int initResult);
typedef void(__cdecl* TestSetCrossfaderFn)(int position, int result);
typedef void(__cdecl* TestSetJoystickFn)(int x, int y, int result);
// Each posts one driver message to the InitTrevo window; 0 when messaging
// is switched off (nothing posted).
typedef int(__cdecl* TestPostButtonFn)(int button, int down);
typedef int(__cdecl* TestPostRingsFn)(int ring1, int ring2, LPARAM param);
typedef int(__cdecl* TestPostPluggedFn)(TrevoHandle handle);
typedef int(__cdecl* TestPostUnpluggedFn)(void);
typedef void(__cdecl* TestGetStateFn)(TrevoStandInState* state);

// The device handle that OpenAllTrevo delivers.
#define TREVO_STANDIN_HANDLE ((TrevoHandle)(LONG_PTR)0x5EED)
