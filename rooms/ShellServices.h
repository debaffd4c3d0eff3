#pragma once
// The application shell's commands and globals that the rooms call, as the
// shell will declare them. Until the shell provides one, the studio program
// links a stand-in and the rooms' tests a recording fake.
#include <windows.h>

class CTrk;

// The "%s has changed" question for a modified mix (Yes saves it); the
// answer as a box gives it, IDCANCEL keeps the mix.
int PromptSaveChanges(int flag);
// The track-loading dialog; the chosen track goes onto the deck of the
// current track (mode 0) or into g_pCurrentTrack (non-zero mode). Result 4
// asks for the Recording Studio.
int LoadTrackCommand(int mode);
// Loads a .scratch file into the scratch controller; 0 when it could not.
int LoadScratchSettings(const char* path);

// The track the track save commands work on, and whether it is set.
extern CTrk* g_pCurrentTrack;
extern BOOL g_bTrackSelected;
// The drive of the mix folder (1 = A:).
extern int g_nMixDrive;
// Set when the SWEV presets could not be loaded for want of their folder:
// the shell offers a folder choice later.
extern BOOL g_bOfferSwevFolder;

// ---- what the Remixing Studio and the Control Room call in the shell ----
// The Export Mix command.
int ExportMix();
// The upload wizard started by the studio is still running.
int IsWizardProcessRunning();
// A deck's default track folder that cannot be listed: the shell's retry
// and browse questions; 1 when the folder was fixed.
int CheckDefaultTrackDirectory(int deck);
// The content CD's three edition track folders and its root, each with a
// trailing backslash (empty when start-up found no content CD).
extern char g_szCdFallbackFolders[4][MAX_PATH];
