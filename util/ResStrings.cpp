/*
 * Reads string-table entries as ANSI text; a missing entry or a failed load comes back as empty
 * text.
 */
#include "util/ResStrings.h"

#include "app/MainWindow.h"

CString LoadResString(UINT id) {
    char buffer[kResTextSize];
    LoadResText(buffer, id);
    return CString(buffer);
}

void LoadResText(char* buffer, UINT id) {
    if (!buffer) return;
    buffer[0] = 0;
    if (::LoadStringA(g_hInstance, id, buffer, kResTextSize) <= 0) buffer[0] = 0;
}
