#pragma once
// The Export Mix command: to a file (WAV, RealAudio, Windows Media or one
// Track file, by the chosen name's extension) or to the web service through
// the upload wizard; and the export entry points the wizard's requests use.
#include "app/ExportInfo.h"
#include "mfc/String.h"

// The choice the last confirmed Export Mix dialog ended with (0 file, 1 upload).
extern int g_nLastExportChoice;
// The file type selected in the export save dialog (1-based filter index).
extern int g_nExportFilterIndex;
// The record the export save dialog's hook fills while the dialog is open.
extern CExportInfo* g_pExportInfo;

int ExportMix();
int ExportMixToWav(const CString& path);
int ExportMixToRealAudio(const CString& path, CExportInfo* info);
int ExportMixToWindowsMedia(const CString& path, CExportInfo* info);
int ExportMixToSoundFont(const CString& path);
int ExportMixToTrackFile(const CString& path);
// The whole mix as one Track file; 1 when written and the mix reloaded.
int ExportMixAsTrack(const CString& path);

class CSong;
// True when one of the song's decks holds a loaded track.
bool HasLoadedDeck(const CSong& song);

// The export's file types, by filter index of the save dialog.
enum class ExportType { None = 0, Wav = 1, RealAudio = 2, WindowsMedia = 3, Track = 4, SoundFont = 5 };
// The type a chosen name exports to (its extension, case ignored).
ExportType ExportTypeOfPath(const CString& path);
// The name the save dialog proposes for a song title: what follows the
// title's last '.' is dropped (the dot stays).
CString ProposedExportName(const CString& songTitle);
// The WAV size estimate for a render of bytes, for the studio's language.
CString WavEstimateText(DWORD bytes, const char* languageSuffix);
