// What the studio's shell provides to the utilities this program links (the
// message boxes and the string table): the main window, the module with the
// string table, the caption, and the controller's play key.
#include <windows.h>

#include "app/MainWindow.h"

HWND g_hMainWnd = nullptr;
HINSTANCE g_hInstance = ::GetModuleHandleA(nullptr);
char g_szAppCaption[260] = "Velmaro Test Studio";

int StartPlayback(int) { return 1; }
