// What the rendering tests need from the application shell and the studio
// core: the main window's globals, and the playback start the controller
// bridge in the utility library refers to.
#include "app/MainWindow.h"
#include "rooms/RemixRoom.h"

HWND g_hMainWnd = nullptr;
HINSTANCE g_hInstance = ::GetModuleHandleA(nullptr);
char g_szAppCaption[260] = "Velmaro Render Tests";

int StartPlayback(int) { return 0; }
