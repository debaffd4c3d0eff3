#pragma once
// What the application shell calls in the rooms and their screens: the
// rooms' window procedures, the empty mix, and the set-up, repaint and
// shutdown steps of the Recording, FX and Editing Studios.
#include <windows.h>

// The window procedure of each room (Remixing Studio and credits screen,
// Recording Studio, FX Studio, Control Room, Editing Studio).
int RemixRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int RecordingRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int FxRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int ControlRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int EditorRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Discards the current song (asking to save changes; Cancel keeps it and
// returns 1) and makes an empty one, shown in the Remixing Studio when show
// is set; 0 when the graphics are not loaded or memory fails.
int NewMix(int show);
// How many songs NewMix has made: a caller sees whether it replaced the song.
int SongsMadeByNewMix();

// The FX Studio's and the Editing Studio's screens: made once the skin is
// loaded, their surfaces restored after a loss, entered, and freed at exit.
void CreateRoomScreens();
void RestoreRoomScreens();
void ShowFxRoom();
// The FX Studio's working copy of the selected track; 0 when it cannot be entered.
int PrepareFxRoom();
void ShowEditorRoom();
void PrepareEditorRoom();
void DeleteRoomScreens();

// Recording Studio.
void StopInputMonitoring();
void OpenRecorder();
void ReloadEditedRecording();

// Track preview, timeline, scratch settings, controller scratching.
void StopTrackPreview();
// One frame of the Editing Studio's timeline: its scroll tick, 0 without a song or timeline.
int TimelineUpdate();
void LoadDefaultScratchSettings();
void JoystickScratch(int ignored, int ring1, int ring2);
void SelectTrack(int deck);
