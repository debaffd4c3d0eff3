/*
 * Takes the screen surface's context when graphics are on and GetDC succeeds, else the window's;
 * m_onSurface tells the destructor which release call matches.
 */
#include "rooms/ScreenDc.h"

#include "render/GraphicDD.h"

CScreenDc::CScreenDc(HWND window) : m_window(window)
{
    IDirectDrawSurface* screen = CGraphicDD::Screen();
    if (CGraphicDD::s_bGraphicsOn && screen && SUCCEEDED(screen->GetDC(&m_dc))) {
        m_onSurface = true;
        ::ClientToScreen(window, &m_shift);
        return;
    }
    m_dc = ::GetDC(window);
}

CScreenDc::~CScreenDc()
{
    if (!m_dc) return;
    if (m_onSurface)
        CGraphicDD::Screen()->ReleaseDC(m_dc);
    else
        ::ReleaseDC(m_window, m_dc);
}
