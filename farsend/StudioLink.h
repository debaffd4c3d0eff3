#pragma once
// The link between the wizard and the studio: eleven window messages
// registered by name in both programs, and texts passed as the window text
// of hidden STATIC windows (style WS_POPUP only, no parent), which belong
// to the wizard and end with its process.
#include "mfc/String.h"

#include <windows.h>

inline constexpr char kMsgHeartbeat[] = "KorvelSimpleHeartbeatRequest";
inline constexpr char kMsgBeginFarsend[] = "KorvelBeginFarsend";
inline constexpr char kMsgGetPathname[] = "KorvelGetPathname";
inline constexpr char kMsgExportGetName[] = "KorvelExportGetName";
inline constexpr char kMsgHasPerformance[] = "KorvelExportHasPreformanceData";
inline constexpr char kMsgGotUpdatedWizard[] = "KorvelGotUpdatedWizard";
inline constexpr char kMsgShutDownNow[] = "KorvelUpdateWizardShutDownNow";
inline constexpr char kMsgDoExport[] = "KorvelDoExport";
inline constexpr char kMsgExportCompleted[] = "KorvelExportCompleted";
inline constexpr char kMsgShutdownForUrlSpawn[] = "KorvelShutdownForUrlSpawn";
inline constexpr char kMsgShuttingDown[] = "KorvelUpdateWizardShuttingDown";

inline constexpr LRESULT kHeartbeatReply = 1285;
inline constexpr LRESULT kStudioAgrees = 9061;

// Texts in text windows are read up to this many characters.
inline constexpr int kLinkTextMax = 4095;

inline UINT LinkMessage(const char* name) { return ::RegisterWindowMessageA(name); }

// A new hidden text window holding text; null when it cannot be made.
HWND CreateTextWindow(const char* text = "");
// A window's text, up to kLinkTextMax characters.
CString ReadLinkText(HWND window);
