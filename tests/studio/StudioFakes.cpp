// What the start-up test needs of the application shell and the rooms on
// Windows: the main window object, the centring of dialogs and the pieces
// of the remix room that the song and the effect bank call (the renderer
// itself is the real one).
#include "app/MainWindow.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

CWnd* g_pMainWnd = nullptr;

// Where a dialog stands is not what these tests look at.
void CenterWindowOnScreen(HWND) {}

void CSongUI::ShowRemixRoom() {}
void CSongUI::ResetTransportDisplay() {}
void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
void CXYPad::Paint() {}
