#pragma once
// The Editing Studio's room: its window procedure's helpers that the screen
// calls back (play position, zoom, buttons pressed from the keyboard,
// scrolling), the position conversions, the edit commands with their undo
// stack and clipboard, and the edit dialogs. User-interface thread only.
#include <windows.h>

#include "rooms/editing/EditPositions.h"

class CSessionList;
class CLockedDWordArray;

// The room's main-window timers.
enum EditorTimer : UINT_PTR {
    kEditorBlinkTimer = 1,
    kEditorCutHoldTimer = 2,
    kEditorPasteHoldTimer = 3,
    kEditorDrawHoldTimer = 4,
    kEditorPlayTimer = 5,
    kEditorScrollTimer = 6,
};

// ---- the room's helpers ----
void SetPlayPosition(DWORD tick);
void EditorSetZoomLevel(int level);
// Sends the main window a press and a release at the centre of button i.
void PressEditorButton(int i);
void ScrollBackPage();
void ScrollForwardPage();
void ScrollBackCell();
void ScrollForwardCell();
void FreezeTimelineCursor();
void UnfreezeTimelineCursor();
void SetDrawKind(int choice);
// Starts or stops a main-window timer of the room.
void StartEditorTimer(UINT_PTR id, UINT ms);
void KillEditorTimer(UINT_PTR id);

// ---- the room's modes (they persist while the program runs) ----
struct EditorModes {
    int cutMode = 0;    // 0 Cut, 1 Cut and Ripple
    int pasteMode = 0;  // 0 replace, 1 insert, 2 merge
    int drawChoice = 1; // 0 key-down, 1 lock
};
EditorModes& EditorRoomModes();

// ---- undo and clipboard ----
void PushEditorUndo();
void ResetEditorUndo();
void ClearEditorUndo();
int EditorUndoDepth();
// Undo; fromKey picks the message shown when nothing is left.
void EditorUndo(bool fromKey);
void EditorCopy();
void EditorCut();
void EditorPaste();
void EditorRampPan();
void EditorRampPitch();
void EditorRampVolume();
void EditorRampTempo();
void EditorQuantize();
// The clipboard's events and length (read by the tests and the paste).
CSessionList& EditorClipboardList();
DWORD EditorClipLength();
CLockedDWordArray& EditorEffectClipboard();

// ---- the edit dialogs ----
struct EditorDialogValues {
    SHORT panStart = 64, panEnd = 64;
    SHORT volumeStart = 100, volumeEnd = 100;
    SHORT transposeStart = 0, transposeEnd = 0;
    float tempoStart = 120.0f, tempoEnd = 120.0f;
    int quantizeChoice = 8;
    int quantizeGrid = 1920;
    int triplet = 0;
    DWORD markerPosition = 0;
};
EditorDialogValues& EditorDialogs();
int ShowQuantizationDialog();
void ShowMarkerInfoDialog(DWORD tick);
int ShowSetPitchDialog();
int ShowSetPanDialog();
int ShowSetVolumeDialog();
int ShowSetTempoDialog();
int ShowSelectionEditDialog();

// The position conversions of the dialogs.
inline editpos::BarBeatTick TicksToBarBeatTick(DWORD ticks) { return editpos::TicksToBarBeatTick(ticks); }
inline DWORD BarBeatTickToTicks(SHORT bar, SHORT beat, SHORT tick) { return editpos::BarBeatTickToTicks(bar, beat, tick); }
