#include "common/WindowFont.h"

#include "mfc/Wnd.h"

namespace {

// The window property holding the font this code made for the window; only
// that font is ours to delete (the one the window came with belongs to
// whoever set it).
const char kMadeFontProperty[] = "KorvelWeightedFont";

}  // namespace

void SetWindowFontBold(HWND window, BOOL bold) {
    if (!window) return;
    HFONT font = (HFONT)::SendMessageA(window, WM_GETFONT, 0, 0);
    if (!font) return;
    LOGFONTA description;
    if (!::GetObjectA(font, sizeof(description), &description)) return;
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT replacement = ::CreateFontIndirectA(&description);
    if (!replacement) return;
    ::SendMessageA(window, WM_SETFONT, (WPARAM)replacement, MAKELPARAM(TRUE, 0));
    // The font made by the previous call is no longer in use: free it.
    HFONT previous = (HFONT)::GetPropA(window, kMadeFontProperty);
    if (previous && previous != replacement) ::DeleteObject(previous);
    ::SetPropA(window, kMadeFontProperty, replacement);
}

void SetWindowFontBold(CWnd* window, BOOL bold) {
    if (window) SetWindowFontBold(window->GetSafeHwnd(), bold);
}
