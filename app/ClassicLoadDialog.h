#pragma once
// The classic Load Track dialog: the files and folders of one folder with a
// drive box, a preview of the highlighted file and, in its full size, the
// pitch, time, customising and sound-file options the track is loaded with.
// It works on the studio's current track, which each load replaces.
#include <windows.h>

// Results: 0 cancelled or failed, 1 a track was accepted, 4 Record a Sound,
// 5 DSP Screen.
INT_PTR CALLBACK LoadTrackDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over the main window; place non-zero puts the accepted
// track on the selected deck.
int RunClassicLoadDialog(int place);
