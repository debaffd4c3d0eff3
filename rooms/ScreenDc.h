#pragma once
// A device context for GDI drawing over the sprites: the screen surface's,
// where the sprites are, so a display that keeps that surface apart from the
// window (as Wine's does) does not paint over the drawing at its next blit;
// the window's when the surface has none. Points are the window's client
// coordinates; Shift() moves them onto the surface.
#include <windows.h>

class CScreenDc {
public:
    explicit CScreenDc(HWND window);
    ~CScreenDc();
    CScreenDc(const CScreenDc&) = delete;
    CScreenDc& operator=(const CScreenDc&) = delete;

    HDC Get() const { return m_dc; }
    POINT Shift(int x, int y) const { return POINT{x + m_shift.x, y + m_shift.y}; }

private:
    HWND m_window;
    HDC m_dc = nullptr;
    bool m_onSurface = false;
    POINT m_shift{0, 0};
};
