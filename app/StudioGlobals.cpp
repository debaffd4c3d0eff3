/*
 * Defines the studio's shared variables with their values before start-up: null handles, empty
 * names, flags off. The initialisers are constants, so static objects in other files can read them
 * from their constructors.
 */
#include "app/StudioGlobals.h"

HWND g_hMainWnd = nullptr;
CWnd* g_pMainWnd = nullptr;
HINSTANCE g_hInstance = nullptr;
char g_szAppCaption[260] = "";

BOOL g_bStartHidden = FALSE;
BOOL g_bSecondInstance = FALSE;
HWND g_hFirstInstanceWnd = nullptr;
HANDLE g_hInstanceMutex = nullptr;
// An empty first character means no document was named; ForwardToFirstInstance then takes the
// track name.
char g_szCmdLineMix[260] = "";
char g_szCmdLineTrack[260] = "";

char g_szStartFolder[260] = "";
int g_nStartDrive = 0;
char g_szMixFolder[260] = "";
char g_szEffectsFolder[260] = "";
char g_szSwevFolder[260] = "";
char g_szScratchFolder[260] = "";
char g_szPrefsPath[260] = "";
char g_szPerformancePath[260] = "";
char g_szLanguageSuffix[8] = "";

int g_nPhysicalMemoryMB = 0;
short g_nMemoryLimitMB = 0;
CVGlobal* g_pEffectPool = nullptr;
int g_nEffectPoolSize = 0;
DWORD g_nSongPoolSize = 0x60000;

BOOL g_bHaveSong = FALSE;
BOOL g_bGraphicsLoaded = FALSE;
BOOL g_bRoomsReady = FALSE;
BOOL g_bFileDialogOpen = FALSE;
BOOL g_bTrackSelected = FALSE;
BOOL g_bDocFromCommandLine = FALSE;
BOOL g_bEffectsEnabled = FALSE;
BYTE g_nSavedNumLock = 0;
BOOL g_bExitPageRequested = FALSE;
int g_nExitPageId = 0;
// Starts at 26, since 0 does not mean "none" here.
int g_nLastRoomCommand = 26;
char g_szHelpFilePath[260] = "";
char g_szTempRecordingName[32] = "";
