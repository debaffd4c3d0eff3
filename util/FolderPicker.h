#pragma once
// The Windows folder picker with a preselected start folder, and a path
// shortened to fit a control.
#include "mfc/String.h"

#include <windows.h>

class CWnd;

// The picker tells the box seam's dialog driver (mfc/BoxSeam.h) its window
// under this id once it is open, so a test can press its buttons.
const UINT kFolderPickerDialogId = 0xF01D;

// The chosen folder with a trailing "\", empty when the user cancelled.
CString BrowseForFolder(HWND owner, const char* startFolder, UINT titleId);

// Sets the control's text to path shortened to the control's width (a path
// under the content root shows as "..." + the rest) and returns that text.
CString FitPathToControl(const char* path, CWnd* control);
CString FitPathToControl(const char* path, HWND control);
