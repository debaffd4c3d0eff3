#pragma once
// Tracks a mix names by a path where they no longer are: the likely places,
// the remembered folders of drivers\TrackFinderMap.txt, a full-disk search
// and the "Missing Track File" questions; and the check that a deck's
// default track folder exists.
#include <windows.h>

#include <functional>

#include "mfc/String.h"

// 1 with found = where the track is; 0 with found empty.
int FindMissingTrack(const char* path, CString& found);
// Puts the folder of foundPath (and the Tracks folder above it) first among
// the track finder's folders and writes them to TrackFinderMap.txt.
void RememberTrackFolder(const char* foundPath);
// An open dialog for the track named fileName, starting in folder; 1 with
// folder = the chosen file, 0 when cancelled.
int BrowseForTrack(CString& folder, const char* fileName);
// The plain "Missing Track File" box for path: 1 OK, 0 Cancel.
int ShowMissingTrackPrompt(const char* path);
// 1 when the deck's default track folder exists or the user chose a new
// one; 0 otherwise.
int CheckDefaultTrackDirectory(int deck);

// The track finder's folder list file under the program folder.
CString TrackFinderMapPath();
// Set by "Cancel All": the mix being read asks about no more tracks.
extern BOOL g_bCancelAllMissingTracks;
// Tests: the drive type of a root such as "C:\" (unset: the system's).
void SetDriveTypeQuery(std::function<UINT(const char* root)> query);
