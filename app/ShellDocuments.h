#pragma once
// Documents and settings files as start-up and the requests use them.
#include "mfc/String.h"

class CPerformance;
class CTrk;

// Loads the preferences and what depends on them (performance settings,
// engine switches) and opens the mixer.
void LoadPreferences();
// Stores the performance settings at path; a file that cannot be opened is left alone.
void SavePerformanceSettings(const char* path, CPerformance* settings);
// Loads them from path when the file exists; a damaged file gives the defaults.
void LoadPerformanceSettings(const char* path, CPerformance* settings);

// Opens a mix into the current song; 1 when it loaded.
int LoadMixFile(const char* path);
// A track read from its file (null when it cannot be), and the message for that.
CTrk* LoadTrack(const CString& path);
void ReportTrackLoadFailure(const CString& path);
// The options sheet.
void ShowOptions();
