#pragma once
// The classic single-page options dialog the Options command opens while
// Shift is held. Its launcher buttons close it with a code that asks the
// command to start a program or the Sound Card Settings dialog.
#include "mfc/String.h"

#include <windows.h>

enum ClassicOptionsResult {
    kRunVolumeControl = 99,
    kShowSoundCardSettings = 100,
    kRunCdPlayer = 101,
    kRunSoundEditor = 102,
};

// Folder targets of the dialog: decks 0..15, then these.
enum ClassicFolderTarget { kClassicAllTracks = 16, kClassicExport = 17, kClassicMixes = 18 };

// Runs the dialog over the main window; its result code (0 or 99..102).
INT_PTR RunClassicOptionsDialog();
// What the Options command does after the dialog closed with result.
void RunClassicFollowUp(INT_PTR result);
INT_PTR CALLBACK ClassicOptionsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The folder above folder (which ends with a backslash): its last character
// dropped and everything after the last remaining backslash cut. False when
// no backslash remains (a drive root).
bool ClassicParentFolder(const CString& folder, CString& parent);
// The folder a drive change proposes for target on drive letter.
CString ClassicDriveFolder(int target, char letter, bool cdRom, const CString& contentRoot);
