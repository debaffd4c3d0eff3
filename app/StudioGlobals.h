#pragma once
// The studio's global state: set up at start-up, read by every part of the
// studio on the user-interface thread. The main window's handle, object,
// module and caption are declared in app/MainWindow.h; the global objects
// with their own classes (song, renderer, preferences, performance settings,
// synthesizer, effect bank, bubble help, pools) beside those classes.
#include "app/MainWindow.h"

class CMainWnd;
class CVGlobal;

// Start-up and instance state.
extern BOOL g_bStartHidden;          // started with SW_HIDE: the window is never shown
extern BOOL g_bSecondInstance;       // another studio was running at start
extern HWND g_hFirstInstanceWnd;     // its main window (null when none answered)
extern HANDLE g_hInstanceMutex;
extern char g_szCmdLineMix[260];     // documents named on the command line
extern char g_szCmdLineTrack[260];

// Folders and files.
extern char g_szStartFolder[260];    // program folder with a trailing backslash
extern int g_nStartDrive;            // drive current at start, 1 = A:
extern char g_szMixFolder[260];
extern char g_szEffectsFolder[260];
extern char g_szSwevFolder[260];
extern char g_szScratchFolder[260];
extern char g_szPrefsPath[260];
extern char g_szPerformancePath[260];
extern char g_szLanguageSuffix[8];

// Memory.
extern int g_nPhysicalMemoryMB;
extern short g_nMemoryLimitMB;       // half the memory: the track-memory limit
extern CVGlobal g_SongPool;
extern CVGlobal* g_pEffectPool;
extern int g_nEffectPoolSize;
extern DWORD g_nSongPoolSize;        // what a new mix reserves for its song pool

// State flags.
extern BOOL g_bHaveSong;
extern BOOL g_bGraphicsLoaded;
extern BOOL g_bRoomsReady;           // the main window hands messages to the rooms
extern BOOL g_bFileDialogOpen;
extern BOOL g_bTrackSelected;
extern BOOL g_bDocFromCommandLine;
extern BOOL g_bEffectsEnabled;
extern BYTE g_nSavedNumLock;
extern BOOL g_bExitPageRequested;
extern int g_nExitPageId;            // 0: the local HTML page
extern int g_nLastRoomCommand;       // the rooms' last command code, 26 = none
extern char g_szHelpFilePath[260];
extern char g_szTempRecordingName[32];
