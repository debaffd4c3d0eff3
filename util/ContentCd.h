#pragma once
// Installations that left their Track content on the product CD.
#include "mfc/String.h"

// The content CD's drive letter, 'D' until FindContentCd finds a CD-ROM drive.
extern char g_ContentCdDrive;
// The CD tracks folder (set by start-up from GetCdTracksFolder).
extern CString g_CdTracksFolder;

// 1 when the current drive is a CD-ROM drive.
int IsProgramOnCdRom();
// 1 when path holds ":" and its first character names a CD-ROM drive.
int IsCdRomPath(const char* path);
// 1 when the product key's "CD" subkey exists.
int IsCdInstall();
// The "CD" subkey's default value + "data\Tracks\", or empty.
CString GetCdTracksFolder();
// Stores the first CD-ROM drive's letter unless the program runs from one.
void FindContentCd();
// Asks for the content CD (Retry/Cancel) until the CD tracks folder exists;
// 0 when the user cancels, else 1.
int CheckTracksCdPresent();
