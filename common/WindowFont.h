#pragma once
// Switching a window's font between bold and normal weight.
#include <windows.h>

class CWnd;

// Replaces the window's font by the same font in bold (700) or normal (400)
// weight and redraws. Nothing happens when the window has no font. The new
// font stays alive as long as the window uses it; the font an earlier call
// made is deleted when this one replaces it (the window's own first font is
// left to its owner).
void SetWindowFontBold(HWND window, BOOL bold);
void SetWindowFontBold(CWnd* window, BOOL bold);
