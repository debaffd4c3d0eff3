#pragma once
// The pieces of the Remixing Studio's window procedure (RemixRoomProc) that
// its files share.
#include <windows.h>

// Mouse messages of the room (buttons, moves, double clicks).
int OnRemixMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The help key and button: help on or off, the room drawn again.
void ToggleRemixHelp();
void HideRoomBubble();
void AllowRoomBubbles(BOOL allow);
// The key map's Ctrl flag read again.
void RefreshCtrl();
// A command code sent back through the main window as a key message.
void Redispatch(UINT message, int code);
bool SongPlaying();
// The main window's timer (re)started.
void StartRoomTimer(UINT_PTR timer, UINT ms);
// Before another room is shown: the room's timers stop (the main window's
// timers reach whichever room is shown) and the crossfader's highlight ends.
void LeaveRemixRoom();
