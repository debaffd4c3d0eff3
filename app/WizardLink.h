#pragma once
// The studio's side of the link with the upload wizard: its requests in the
// first stage of the main window's procedure, the replacement of the wizard
// by a downloaded newer one, and the watch that brings the studio back to
// the front when the wizard ends.
#include "mfc/String.h"

#include <windows.h>

extern HWND g_hWizardHostWnd;          // the wizard's host window, from its announcement
extern CString g_szWizardUpdatePath;   // a downloaded wizard waiting to be copied; empty when none
extern int g_nWizardRelaunchMode;      // the restart's mode (1 radio, 2 personal page), -1 when none

// Main-window timer that copies the downloaded wizard into place (250 ms).
constexpr UINT_PTR kWizardReplaceTimer = 1113;
constexpr UINT kWizardReplaceMs = 250;

// The link's handling of one message of the main window: true with the
// answer in *result when the message stops there; false when it goes on.
bool HandleWizardMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// True while the wizard the studio started still runs.
int IsWizardProcessRunning();

// A request's text split at tabs (a run of tabs is one separator): the
// output path, the artist, the title and the copyright; missing ones empty.
struct CWizardExportRequest {
    CString path, artist, title, copyright;
};
CWizardExportRequest SplitExportRequest(const char* text);
