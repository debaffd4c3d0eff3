/*
 * Filters the control's messages by returning 0 for those to be swallowed. Character 0 is tested
 * apart because strchr would match the string's terminator.
 */
#include "util/FileNameEdit.h"

#include <cstring>

const char CFileNameEdit::kForbiddenChars[] = "\\/:*?\"<>|";

LRESULT CFileNameEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) return 0;
    // Only typed characters are filtered; pasted text passes.
    if (msg == WM_CHAR && wParam != 0 && wParam < 256 && std::strchr(kForbiddenChars, (int)wParam)) return 0;
    return PassToDefault(msg, wParam, lParam);
}
