#pragma once
// The export's save dialog: the standard save dialog with the export
// information panel (template 1571) below it: a description line for WAV
// and Track files, the quality list, title, author and copyright for the
// compressed formats.
#include <windows.h>

#include "app/ExportInfo.h"
#include "mfc/String.h"

constexpr UINT kExportSaveTemplate = 1571;
constexpr int kExportFullGroup = 1343;
constexpr int kExportQualityList = 1344;
constexpr int kExportTitleEdit = 1345;
constexpr int kExportAuthorEdit = 1346;
constexpr int kExportCopyrightEdit = 1347;
constexpr int kExportTitleLabel = 1348;
constexpr int kExportAuthorLabel = 1349;
constexpr int kExportCopyrightLabel = 1350;
constexpr int kExportQualityLabel = 1351;
constexpr int kExportQualityText = 1352;
constexpr int kExportShortGroup = 1353;
constexpr int kExportShortText = 1354;
constexpr int kExportNoteLine = 1311;

// Heights of the whole save dialog in its two layouts, in pixels.
constexpr int kExportShortHeight = 320;
constexpr int kExportTallHeight = 486;

// The save dialog's filter, in type order (filter index 1 to 4).
extern const char kExportFilter[];

// Shows the dialog proposing name; true with the chosen path and the
// record filled (author and copyright also stored for next time) on OK.
bool RunExportSaveDialog(const CString& name, CExportInfo& info, CString& path);

// The record's author and copyright from the registry (or their defaults).
void LoadExportInfoDefaults(CExportInfo& info);

// The hook and its helpers; dialog is the panel (the template's child).
UINT_PTR CALLBACK ExportHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void LayoutExportDialog(HWND dialog, bool first);
void UpdateExportDescription(HWND dialog);
void ShowShortExportInfo(HWND dialog, bool show);
void ShowFullExportInfo(HWND dialog, bool show);
