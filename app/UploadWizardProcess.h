#pragma once
// The upload wizard's process as the studio started it.
#include <windows.h>

extern HANDLE g_hWizardProcess;   // null when the studio started none
extern DWORD g_dwWizardProcessId;

// Main-window timer that watches the wizard's process (500 ms).
constexpr UINT_PTR kWizardWatchTimer = 1130;
constexpr UINT kWizardWatchMs = 500;

// Starts the installed wizard in mode (1 radio, 2 personal page), shown
// normally and without waiting for it (it asks the studio while it starts),
// keeps its process and starts the watch timer; false when it
// did not start.
bool LaunchUploadWizard(int mode);
