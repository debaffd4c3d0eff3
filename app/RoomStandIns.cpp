// Stand-ins for the rooms not built yet and for the shell's commands they
// call: every room takes its messages and does nothing with them (Escape
// asks to quit), the room screens are not made, a changed mix is discarded
// without asking and no track dialog opens. Linked into the studio program
// only; the rooms and the shell replace this file piece by piece.
#include "app/MainWnd.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "rooms/XYPad.h"

namespace {

int QuietRoom(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) PostCloseMainWindow();
    return 0;
}

}  // namespace

int RemixRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }
int FxRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }
int ControlRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }
int EditorRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }

void CreateRoomScreens() {}
void RestoreRoomScreens() {}
void ShowFxRoom() {}
void ShowEditorRoom() {}
void PrepareEditorRoom() {}
void DeleteRoomScreens() {}
void TimelineUpdate() {}

void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
void CXYPad::Paint() {}
void CXYPadDrive::SetJoystickDrive(CXYPad&, int) {}
void CXYPadDrive::BeginDrag(CXYPad&, int, int) {}
void CXYPadDrive::OnJoystickMove(CXYPad&, int, int) {}
void CXYPadDrive::EndDrag(CXYPad&) {}

// The shell's track and document commands the Remixing Studio calls.
int g_nMixDrive = 0;
BOOL g_bOfferSwevFolder = FALSE;
int LoadTrackCommand(int) { return 0; }
