#pragma once
// Documents and settings files as start-up and the requests use them.
#include "app/MixDocuments.h"
#include "app/TrackFiles.h"
#include "mfc/String.h"

class CPerformance;
class CTrk;

// Loads the preferences and what depends on them (performance settings,
// engine switches) and opens the mixer.
void LoadPreferences();
// Stores the preferences (the user's loop choice in place of the value in
// force); only while a song exists.
void SavePreferences();
// 1 when path can be opened for reading; the program folder is current afterwards.
int FileExistsOnDrive(const char* path);
// Stores the performance settings at path; a file that cannot be opened is left alone.
void SavePerformanceSettings(const char* path, CPerformance* settings);
// Loads them from path when the file exists; a damaged file gives the defaults.
void LoadPerformanceSettings(const char* path, CPerformance* settings);

// The options sheet.
void ShowOptions();
