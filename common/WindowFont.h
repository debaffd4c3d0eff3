#pragma once
// Switching a window's font between bold and normal weight.
#include <windows.h>

class CWnd;

// Replaces the window's font by the same font in bold (700) or normal (400)
// weight and redraws. Nothing happens when the window has no font. The new
// font stays alive as long as the window uses it.
void SetWindowFontBold(HWND window, BOOL bold);
void SetWindowFontBold(CWnd* window, BOOL bold);
