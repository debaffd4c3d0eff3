#pragma once
// The main window and the application-wide values that the lower layers read.
#include <windows.h>

class CWnd;

extern HWND g_hMainWnd;            // null until the main window exists
extern CWnd* g_pMainWnd;           // its window object
extern HINSTANCE g_hInstance;      // module with the string table and dialogs
extern char g_szAppCaption[260];   // caption of the main window and every box

// Moves a window to the middle of the screen, keeping its size.
void CenterWindowOnScreen(HWND window);
