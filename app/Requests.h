#pragma once
// Single instance, the command-line document and the three requests that
// other programs (a sibling product, a second studio) send to the studio.
#include <windows.h>

// Registers the three request messages (start-up does this once).
void RegisterStudioRequests();
// Handles message when it is one of the requests; later stages see it too.
void HandleStudioRequest(UINT message, LPARAM lParam);

// Start-up of the application object, before its window exists: takes the
// instance mutex and, when it already existed, looks for the first studio.
void FindRunningInstance();
// The first studio's main window: a top-level window with the studio's
// caption that answers the heartbeat; null when none does.
HWND FindInstanceWindow();
// A second studio: hands its command-line mix path to the first one (which
// comes to the front) with the load request, synchronously.
void ForwardToFirstInstance();

// Fills g_szCmdLineMix and g_szCmdLineTrack from the command line.
void ParseCommandLine(const char* line);
// Opens the command-line mix or puts its track on the first empty deck; 1
// when one was named (loaded or not), 0 when neither was. Each is used once.
int OpenCommandLineDocument();

// The registered message names.
constexpr const char* kLoadMixRequest = "DJTOLV_KORVEL_LOADMIX";
constexpr const char* kNewMixRequest = "KORVEL_NEWMIX";
constexpr const char* kOptionsRequest = "KORVEL_OPTIONSDLG";
constexpr const char* kInstanceMutexName = "OneKorvelOnly";
