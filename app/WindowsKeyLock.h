#pragma once
// The Windows key kept from opening the Start menu over the full-screen
// studio while a mix plays, through the two entry points of the shell
// extension (found by its registered class). Without the library nothing
// happens.
#include <windows.h>

// True when both entry points are bound (a failed load is retried next time).
bool BindWindowsKeyFunctions();
void LockWindowsKey();
void UnlockWindowsKey();
// Playback is being stopped: the key is unlocked once it has stopped (timer
// 99), at the latest 51 ticks later.
void ArmWindowsKeyTimer();
void OnWindowsKeyTimer();

bool IsWindowsKeyLocked();
int WindowsKeyTicks();

// Where the library is registered (the default value of InProcServer32).
constexpr const char* kShellExtensionKey = "CLSID\\{cc3ebf80-1a70-11d3-bdf2-00902745d0a9}\\InProcServer32";
constexpr UINT kWindowsKeyTimerMs = 1000;
constexpr int kWindowsKeyUnlockTick = 51;
