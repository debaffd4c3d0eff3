// What the studio's shell provides to the utilities this program links (the
// message boxes, the string table and the status text of the renders): the
// main window, the module with the string table, the caption, the
// controller's play key, and no screen renderer.
#include <windows.h>

#include "app/MainWindow.h"
#include "render/SongUI.h"

CWnd* g_pMainWnd = nullptr;
CSongUI* g_pSongUI = nullptr;
int CSongUI::DrawTitleText(LPCTSTR) { return 0; }

HWND g_hMainWnd = nullptr;
HINSTANCE g_hInstance = ::GetModuleHandleA(nullptr);
char g_szAppCaption[260] = "Velmaro Test Studio";

int StartPlayback(int) { return 1; }
