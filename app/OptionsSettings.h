#pragma once
// What the options pages and dialogs share: saving both settings files
// after a page is applied, the factory settings, the launch of an outside
// program and the prompt for a missing default folder.
#include "mfc/String.h"

// Writes the preferences and the performance settings file the preferences
// name (in the program folder's Drivers\), then hands the performance
// settings to the engine. Nothing is reopened.
void SaveOptionSettings();
// The factory preferences with the deck folders at the start-up Tracks
// folder, Mixes and Export under the registered content root, and
// drivers\Default.pfm loaded and applied. Writes nothing.
void RestoreFactorySettings();
// The folder the performance settings files live in: the program folder
// and "Drivers\" followed by name.
CString PerformanceSettingsPath(const char* folderName, const char* name);
// The registered content root (the start-up one when none is registered),
// ending with a backslash.
CString RegisteredContentRoot();
// The current song's own copy of the preferences takes the global ones.
void CopyPreferencesToSong();
// Starts program (a program path, quoted here) with WinExec; 1 on success. On failure shows the "could not
// launch" text with the program's path.
int LaunchProgram(const char* program);
// Dialog 173 naming path; always 0.
int ShowMissingDirectoryPrompt(const char* path);
