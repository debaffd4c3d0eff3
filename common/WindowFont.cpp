#include "common/WindowFont.h"

#include "mfc/Wnd.h"

void SetWindowFontBold(HWND window, BOOL bold) {
    if (!window) return;
    HFONT font = (HFONT)::SendMessageA(window, WM_GETFONT, 0, 0);
    if (!font) return;
    LOGFONTA description;
    if (!::GetObjectA(font, sizeof(description), &description)) return;
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT replacement = ::CreateFontIndirectA(&description);
    if (replacement) ::SendMessageA(window, WM_SETFONT, (WPARAM)replacement, MAKELPARAM(TRUE, 0));
}

void SetWindowFontBold(CWnd* window, BOOL bold) {
    if (window) SetWindowFontBold(window->GetSafeHwnd(), bold);
}
