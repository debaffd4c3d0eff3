#pragma once
// The Remixing Studio's right-click popups: a deck's track popup, which
// walks its browse folder, and a SWEV preset's .rfx popup, which walks the
// effects folder. One popup menu exists at a time; the choice comes back as
// WM_COMMAND to the room (RemixRoomProc). User-interface thread only.
#include <windows.h>

#include "mfc/String.h"

// Set while a popup is shown and until its command is handled; a click
// that sees it set only clears it.
extern int g_bPopupMenuOpen;
// 0: the track popup of g_nQuickBrowseDeck; 1: the .rfx popup.
enum : short { kTrackPopup = 0, kEffectPopup = 1 };
extern short g_nQuickBrowseKind;
// Where the track popup opens again after a folder change (screen point).
extern POINT g_PopupPoint;
// The preset whose .rfx popup is shown.
extern int g_nPopupPreset;
extern char g_szEffectBrowseFolder[MAX_PATH];

// A folder entry's step: "[..]" goes up a level, any other "[name]" into
// name. False when the folder would no longer fit with its listing pattern
// or is a drive's root (atRoot set); the folder is then unchanged.
bool StepIntoFolder(CString& folder, const char* entry, bool& atRoot);

void QuickBrowseTrack(int deck, int x, int y);
void BrowseEffectPresetMenu(int preset);
void ValidateDeckFolder(int deck);
// A popup entry chosen: the room's WM_COMMAND while g_bPopupMenuOpen. 1
// when a parent entry could not go up (message 22), else 0.
int OnQuickBrowseCommand(UINT id);
// A point of the main window's client area on the screen (where a popup opens).
POINT MainWindowToScreen(int x, int y);
// The popup menu destroyed and the popup forgotten.
void CloseQuickBrowse();
