#pragma once
// The modeless "Save Tracks with Mix File" progress dialog. Cancel only hides
// it; the copier stops when it finds the dialog no longer visible.
#include <windows.h>

// Creates, centres and shows the dialog over the main window (bar range
// 0..100); returns it and hands back its bar and text line.
HWND OpenSaveTracksProgress(HWND* progress, HWND* text);
void SetSaveTracksProgress(HWND progress, int position);
void SetSaveTracksText(HWND text, const char* line);
// Destroys the dialog, updates the main window and clears the three handles.
void CloseSaveTracksProgress(HWND* dialog, HWND* progress, HWND* text);
