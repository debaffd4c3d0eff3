// Stand-ins for the rooms not built yet and for the shell's commands they
// call: every room takes its messages and does nothing with them (Escape
// asks to quit), the room screens are not made, a changed mix is discarded
// without asking and no track dialog opens. Linked into the studio program
// only; the rooms and the shell replace this file piece by piece.
#include "app/MainWnd.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"

namespace {

int QuietRoom(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) PostCloseMainWindow();
    return 0;
}

}  // namespace

int EditorRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }

void PrepareEditorRoom() {}

// The shell's document globals the Remixing Studio reads.
int g_nMixDrive = 0;

// The shell's services the Remixing Studio and the Control Room call: no
// export, no wizard and no content CD yet.
int ExportMix() { return 0; }
int IsWizardProcessRunning() { return 0; }
char g_szCdFallbackFolders[4][MAX_PATH] = {};
