#pragma once
// What the rooms ask of the keyboard, the mouse, the clock and the modal
// menus, in one replaceable place: the real calls by default; a test holds
// keys, places the cursor, moves time and answers the menus without a modal
// loop. File dialogs go through the shell's own (app/FileDialogs.h).
#include <windows.h>

#include <functional>

struct RoomInput {
    // GetAsyncKeyState: bit 15 set while the key is down.
    std::function<SHORT(int key)> asyncKeyState;
    // The 256-byte keyboard state (Num Lock's toggle is bit 0 of VK_NUMLOCK).
    std::function<BOOL(BYTE* state)> getKeyboardState;
    std::function<BOOL(BYTE* state)> setKeyboardState;
    // Cursor position in screen coordinates.
    std::function<BOOL(POINT* point)> getCursorPos;
    std::function<BOOL(int x, int y)> setCursorPos;
    // TrackPopupMenu: the id of the item picked, 0 when dismissed.
    std::function<int(HMENU menu, UINT flags, int x, int y, HWND owner)> trackPopupMenu;
    // A pause of the user-interface thread (Sleep).
    std::function<void(DWORD ms)> wait;
};

// The seam; every entry is set (to the real call) when the program starts.
RoomInput& Rooms();
// Every entry back to the real call.
void ResetRoomInput();

// The one millisecond clock of the studio: the song's (model/SongServices.h).
DWORD RoomNow();

// The conveniences the rooms use.
bool IsKeyDown(int key);
BOOL GetRoomCursor(POINT* point);
BOOL SetRoomCursor(int x, int y);
int RoomPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
void RoomWait(DWORD ms);
