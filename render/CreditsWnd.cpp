/*
 * Scrolls a credits picture up over the main window. Start loads the picture if needed and creates
 * a hidden child window that receives the timer; on each tick Step moves the picture, and
 * DrawFrame rebuilds the rectangle from the saved background and blits it straight onto the main
 * window. Picture size and geometry have to be set before Start, since the rectangle and
 * background are fixed when the child window is created. Stop frees the picture but keeps the
 * window and background for a later Start.
 */
#include "render/CreditsWnd.h"

#include "app/MainWindow.h"
#include "common/TransparentBitmap.h"
#include "util/Processes.h"

namespace {

void DeleteBitmap(HBITMAP& bitmap)
{
    if (bitmap) ::DeleteObject(bitmap);
    bitmap = nullptr;
}

}  // namespace

CCreditsWnd::~CCreditsWnd()
{
    // Destroyed here, while WindowProc still resolves to this class and can handle WM_DESTROY. The
    // Stop that follows also covers a picture loaded without a window.
    if (m_hWnd) DestroyWindow();
    Stop();
    DeleteBitmap(m_hBackground);
    DeleteBitmap(m_hWork);
}

bool CCreditsWnd::SetPicture(LPCTSTR fileName)
{
    if (m_hPicture) return true;
    m_fileName = fileName;
    if (LoadPicture()) {
        BITMAP info{};
        ::GetObjectA(m_hPicture, sizeof(info), &info);
        // The size outlives the bitmap, which Stop below frees; Start loads it again from
        // m_fileName.
        m_pictureWidth = info.bmWidth;
        m_pictureHeight = info.bmHeight;
    }
    Stop();
    return m_hPicture != nullptr;
}

void CCreditsWnd::SetGeometry(int offsetX, int offsetY, int left, int right, int top, int height)
{
    m_area = credits::ScrollArea{offsetX, offsetY, left, right, top, height};
}

HBITMAP CCreditsWnd::LoadPicture()
{
    if (!m_hPicture && !m_fileName.IsEmpty()) {
        CString path = GetAppFolder();
        path += "drivers\\";
        path += m_fileName;
        m_hPicture = (HBITMAP)::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    }
    return m_hPicture;
}

void CCreditsWnd::Start()
{
    if (!m_bRunning && !LoadPicture()) return;
    if (!m_hWnd && !CreateOverMainWindow()) return;
    if (m_bRunning) return;
    ::SetTimer(m_hWnd, kTimerId, kTimerMs, nullptr);
    // A rectangle 200 high gives 144; the picture returns to that position once it has climbed
    // past its own height above the top.
    m_scrollY = credits::StartPosition(m_scrollRect.bottom - m_scrollRect.top);
    m_bRunning = 1;
}

// Saves the main window's pixels under the scroll rectangle and makes the
// hidden child window that carries the timer.
bool CCreditsWnd::CreateOverMainWindow()
{
    songui::LayoutRect r = credits::ScrollRect(m_area, m_alignment, m_pictureWidth);
    m_scrollRect = RECT{r.left, r.top, r.right, r.bottom};
    const int width = r.right - r.left, height = r.bottom - r.top;

    HDC screen = ::GetDC(g_hMainWnd);
    HDC memory = ::CreateCompatibleDC(screen);
    DeleteBitmap(m_hBackground);
    DeleteBitmap(m_hWork);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours.
    m_hBackground = ::CreateCompatibleBitmap(screen, width, height);
    m_hWork = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, m_hBackground);
    ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(g_hMainWnd, screen);

    return CreateControl("STATIC", "Credits", WS_CHILD, m_scrollRect, g_hMainWnd, kControlId) != FALSE;
}

void CCreditsWnd::Stop()
{
    if (m_hWnd) ::KillTimer(m_hWnd, kTimerId);
    DeleteBitmap(m_hPicture);
    m_bRunning = 0;
}

void CCreditsWnd::Step()
{
    m_scrollY = credits::NextPosition(m_scrollY, m_pictureHeight, m_scrollRect.bottom - m_scrollRect.top);
    DrawFrame();
}

void CCreditsWnd::DrawFrame()
{
    if (!m_hBackground || !m_hWork) return;
    const int width = m_scrollRect.right - m_scrollRect.left, height = m_scrollRect.bottom - m_scrollRect.top;
    HDC screen = ::GetDC(g_hMainWnd);
    HDC work = ::CreateCompatibleDC(screen);
    HDC background = ::CreateCompatibleDC(screen);
    HGDIOBJ oldWork = ::SelectObject(work, m_hWork);
    HGDIOBJ oldBackground = ::SelectObject(background, m_hBackground);
    ::BitBlt(work, 0, 0, width, height, background, 0, 0, SRCCOPY);
    // The background copy has just wiped the previous frame from m_hWork; composing there lets the
    // finished frame reach the screen in one blit, without flicker.
    if (m_hPicture) DrawTransparentBitmap(work, m_hPicture, 0, m_scrollY, RGB(0, 0, 0));
    ::BitBlt(screen, m_scrollRect.left, m_scrollRect.top, width, height, work, 0, 0, SRCCOPY);
    ::SelectObject(background, oldBackground);
    ::SelectObject(work, oldWork);
    ::DeleteDC(background);
    ::DeleteDC(work);
    ::ReleaseDC(g_hMainWnd, screen);
}

LRESULT CCreditsWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // KillTimer does not remove a WM_TIMER already queued, so the m_bRunning test drops a late
    // one.
    if (msg == WM_TIMER && wParam == kTimerId && m_bRunning) Step();
    if (msg == WM_DESTROY) {
        LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
        Stop();
        return result;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
