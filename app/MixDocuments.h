#pragma once
// The mix document commands: open, load, save, save as, the save question,
// and the document kinds a path names.
#include <windows.h>

#include "mfc/String.h"

// Document kinds by the path's name (a substring test on the upper-cased path).
enum DocumentKind { kDocNone = 0, kDocMix = 3, kDocSong = 4, kDocSettings = 5, kDocIndex = 6, kDocMidi = 8, kDocPlatter = 10 };
int DocumentKindOf(const char* path);

// Template appended to the Save Mix As dialog and its check box.
constexpr UINT kSaveMixTemplate = 122;
constexpr UINT kCopySoundsCheckBox = 1052;

// 1 when the file became the current song.
int LoadMixFile(const char* path);
// 1 when a mix was loaded, 0 when an empty mix was made instead.
int OpenDocument(const char* path);
// The Open Mix command: OpenDocument's result, 0 when cancelled.
int OpenMix();
// The Save Mix command: 1 when the file was written.
int SaveMix();
// The Save Mix As command: 1 when a name was chosen and the file written.
int SaveMixAs(int flag);
// IDNO: nothing to save or declined; IDYES: saved; IDCANCEL: cancelled or
// not saved (the changes stay marked).
int PromptSaveChanges(int ignored = 0);
// LoadMixFile's result for a mix path, else 0.
int ClassifyDocument(const char* path);
// The Save Mix As dialog's hook: the check box sets the track-saving mode.
UINT_PTR CALLBACK SaveMixHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
