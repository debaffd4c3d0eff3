#pragma once
// Message boxes of the wizards' pages, owned by the page or wizard that
// asks (so they stand above the top-most wizard), with the wizard's
// caption; texts from the string table, optionally as formats.
#include "mfc/String.h"

#include <windows.h>

// A text of the string table.
CString LoadWizardText(UINT stringId);
// The string as a format with one or two texts (the second defaults to the first).
CString FormatString(UINT stringId, const char* first, const char* second = nullptr);
int ShowPageMessage(HWND owner, const char* text, UINT type = MB_OK | MB_ICONINFORMATION);
int ShowPageMessage(HWND owner, UINT stringId, UINT type = MB_OK | MB_ICONINFORMATION);
