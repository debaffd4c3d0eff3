#pragma once
// The Remixing Studio's operations: track selection and the track commands,
// the transport, tap tempo, scratch input and the key map. User-interface
// thread only.
#include <windows.h>

class CSessionList;
class CTrk;

// ---- track selection and track operations ----
// NewMix(show) and SelectTrack(deck) are declared with the shell's calls
// (rooms/RoomServices.h).
void SelectTrackByKey(int code);
void ClearTrackSelection();
void SelectAllTracks();
int CountSelectedTracks();
// Lowest selected deck, -1 when none.
int FirstSelectedTrack();
// The one selected deck, else message 13 and -1.
int GetSingleSelectedTrack();
void GetSelectedTracks(CTrk* tracks[16], int& count);
void DeleteSelectedTracks();
void CopyTrack();
void CutTrack();
void PasteTrack();
void FreeClipboardTrack();
// The track on the clipboard (null when empty) and its five deck values.
CTrk* ClipboardTrack();
void LoadTrackToSelectedDeck();
// 1 for the sixteen track keys.
int IsTrackKey(UINT virtualKey);

// ---- transport, tap tempo, scratch input ----
// Starts the mix from the Remixing Studio on a track key; 1 when it plays.
int StartPlayback(int key);
// The record command; the performance it replaces is copied into
// g_pBackupPerformance when the Editing Studio has set one up for its undo.
void StartPerformanceRecording();
extern CSessionList* g_pBackupPerformance;
// The song started with a cue code, the overload watch and the scratch
// tempo reset first.
void StartSong(int code);
void TapTempo();
// Forgets the taps (a new first tap follows).
void ResetTapTempo();
void MouseScratch(HWND window, int pressed);
// The side the mouse scratches (or last scratched).
int MouseScratchSide();
// The song's current tick lies within the punch range (both ends included).
bool IsTickInPunchRange();
int IsScratchInputAllowed();
void ChooseScratchSource(int side);
void ReleaseScratchSide(int side);
// The side's rings turn the other way (the side is mirrored).
void SetScratchSideReversed(int side, int reversed);
// Forgets the rings' and the mouse's scratch state.
void ResetScratchInput();
int CheckAudioMixer();

// ---- key map ----
// Event kinds of RemixKeyToCommand.
constexpr int kKeyDown = 25;
constexpr int kKeyUp = 24;
constexpr int kSysKeyDown = 96;
// One key event of the room as a command code (26: none).
int RemixKeyToCommand(UINT virtualKey, int kind);
