/*
 * Puts an icon resource on a dialog button, which stays as it was when loading fails.
 */
#include "app/ButtonIcons.h"

#include "app/MainWindow.h"

void SetButtonIcon(HWND window, int id, int icon)
{
    HICON image = static_cast<HICON>(::LoadImageA(g_hInstance, MAKEINTRESOURCEA(icon), IMAGE_ICON, 0, 0, 0));
    if (image) ::SendDlgItemMessageA(window, id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(image));
}
