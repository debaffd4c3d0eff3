/*
 * Routes the rooms' input calls through one table of functions, so replacing an entry redirects
 * the wrappers that use it. RealInput fills the table with the Win32 calls, on first use and again
 * in ResetRoomInput. The clock is the exception: RoomNow asks the song.
 */
#include "rooms/RoomInput.h"

#include "model/SongServices.h"

namespace {

RoomInput RealInput()
{
    RoomInput input;
    input.asyncKeyState = [](int key) { return ::GetAsyncKeyState(key); };
    input.getKeyboardState = [](BYTE* state) { return ::GetKeyboardState(state); };
    input.setKeyboardState = [](BYTE* state) { return ::SetKeyboardState(state); };
    input.getCursorPos = [](POINT* point) { return ::GetCursorPos(point); };
    input.setCursorPos = [](int x, int y) { return ::SetCursorPos(x, y); };
    input.trackPopupMenu = [](HMENU menu, UINT flags, int x, int y, HWND owner) {
        return static_cast<int>(::TrackPopupMenu(menu, flags | TPM_RETURNCMD, x, y, 0, owner, nullptr));
    };
    input.wait = [](DWORD ms) { ::Sleep(ms); };
    return input;
}

}  // namespace

RoomInput& Rooms()
{
    static RoomInput input = RealInput();
    return input;
}

void ResetRoomInput() { Rooms() = RealInput(); }

DWORD RoomNow() { return SongNow(); }

// The mask keeps only the "down now" bit, as GetAsyncKeyState can also set its lowest bit for an
// earlier press.
bool IsKeyDown(int key) { return (Rooms().asyncKeyState(key) & 0x8000) != 0; }
BOOL GetRoomCursor(POINT* point) { return Rooms().getCursorPos(point); }
BOOL SetRoomCursor(int x, int y) { return Rooms().setCursorPos(x, y); }

int RoomPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    return Rooms().trackPopupMenu(menu, flags, x, y, owner);
}

void RoomWait(DWORD ms) { Rooms().wait(ms); }
