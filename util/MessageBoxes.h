#pragma once
// Message boxes of the studio: texts from the string table by number, the
// application caption as title, and the hardware controller's messages
// switched off while a box is open.
#include "mfc/WinTypes.h"

#include <windows.h>

// Categories of filtered boxes; a box is shown when its category AND the mask is not 0.
extern WORD g_MessageMask;

// Any box of the studio: owner, text and type as given, the application
// caption as title, controller messaging suspended meanwhile.
int StudioMessageBox(HWND owner, const char* text, UINT type);

// Entry id in an information box over the main window.
void MessageBoxById(UINT id);
// Entry id as a format with one integer conversion, formatted with value.
void MessageBoxByIdArg(UINT id, int value);
// MessageBoxFiltered(g_hMainWnd, 1, text).
int MessageBoxText(const char* text);
// An information box unless category AND g_MessageMask is 0 (then 0).
int MessageBoxFiltered(HWND owner, WORD category, const char* text);
// Entry id as a Yes/No question; 1 for Yes.
int AskYesNoById(UINT id);

// A program that shows its own progress window can register it here; the
// shell's idle code then waits for its position to reach target.
void RegisterProgressWindow(HWND window, int target);
void ClearProgressWindow();
// 1 when no progress window is registered or it reports at least the target.
int IsProgressWindowDone();
