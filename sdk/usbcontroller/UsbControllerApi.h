#pragma once
// The functions of the USB DJ controller's driver library
// (Drivers\KorvelUSBController.dll), bound by name at run time, and the
// registered messages it sends to the window given to InitTrevo:
//   KorvelKeyDown / KorvelKeyUp   wParam = button 0..30
//   KorvelRxxPlugged             lParam = the new device handle
//   KorvelRxxUnPlugged
//   KorvelScratchRings           wParam = ring 1 (high word), ring 2 (low word), signed 16-bit
// Every function answers 0 for success where a result is used.
#include <windows.h>

typedef HANDLE TrevoHandle;

typedef int(__cdecl* InitTrevoFn)(HWND window);
typedef int(__cdecl* ExitTrevoFn)(void);
typedef int(__cdecl* OpenAllTrevoFn)(TrevoHandle* handle);
typedef int(__cdecl* CloseAllTrevoFn)(void);
typedef int(__cdecl* SetLightStateFn)(TrevoHandle handle, int light, int on);
typedef int(__cdecl* SetAllLightStateFn)(TrevoHandle handle, short mask);
typedef int(__cdecl* GetCrossfaderPosFn)(TrevoHandle handle, int* position);
typedef int(__cdecl* GetJoystickPosFn)(TrevoHandle handle, int* x, int* y);
typedef int(__cdecl* IntoCalibrationModeFn)(TrevoHandle handle);
typedef int(__cdecl* ExitCalibrationModeFn)(TrevoHandle handle);
typedef int(__cdecl* SetJoystickCalibrationDataFn)(TrevoHandle handle, const void* data);
typedef int(__cdecl* SetFaderCalibrationDataFn)(TrevoHandle handle, const void* data);
typedef int(__cdecl* GetFwVersionFn)(TrevoHandle handle);
typedef int(__cdecl* GetDriVersionFn)(void);
typedef int(__cdecl* EnableMessagingFn)(int on);

#define KORVEL_MSG_KEYDOWN "KorvelKeyDown"
#define KORVEL_MSG_KEYUP "KorvelKeyUp"
#define KORVEL_MSG_PLUGGED "KorvelRxxPlugged"
#define KORVEL_MSG_UNPLUGGED "KorvelRxxUnPlugged"
#define KORVEL_MSG_SCRATCHRINGS "KorvelScratchRings"
