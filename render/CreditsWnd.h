#pragma once
// The credits scroller: a never-visible child window of the main window that
// owns a 100 ms timer and, on each tick, composes the saved skin background
// and the credits picture (black shows the background through) in memory and
// copies the frame onto the main window.
#include "mfc/String.h"
#include "mfc/Wnd.h"
#include "render/CreditsScroll.h"

#include <windows.h>

class CCreditsWnd : public CWnd {
public:
    static constexpr UINT_PTR kTimerId = 5643;
    static constexpr UINT kTimerMs = 100;
    static constexpr UINT kControlId = 1400;

    CCreditsWnd() = default;
    ~CCreditsWnd() override;
    CCreditsWnd(const CCreditsWnd&) = delete;
    CCreditsWnd& operator=(const CCreditsWnd&) = delete;

    // Names the picture and measures it (then lets it go again); true only
    // when a picture was already held, which is then kept as it is.
    bool SetPicture(LPCTSTR fileName);
    void SetGeometry(int offsetX, int offsetY, int left, int right, int top, int height);
    void SetAlignment(int alignment) { m_alignment = alignment; }
    // Loads <program folder>drivers\<name> when no picture is held.
    HBITMAP LoadPicture();
    // Creates the window over the main window on first use (saving the skin
    // under it) and starts the timer unless it runs already.
    void Start();
    // Timer off, picture freed, not running; the window and its saved
    // background stay for the next start.
    void Stop();
    // One scroll step and one frame.
    void Step();
    void DrawFrame();

    bool IsRunning() const { return m_bRunning != 0; }
    int Position() const { return m_scrollY; }
    int PictureWidth() const { return m_pictureWidth; }
    int PictureHeight() const { return m_pictureHeight; }
    const RECT& ScrollRect() const { return m_scrollRect; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool CreateOverMainWindow();

    HBITMAP m_hBackground = nullptr;
    HBITMAP m_hWork = nullptr;
    HBITMAP m_hPicture = nullptr;
    int m_scrollY = 0;
    int m_pictureHeight = 0, m_pictureWidth = 0;
    RECT m_scrollRect{};
    credits::ScrollArea m_area;
    int m_alignment = 0;
    int m_bRunning = 0;
    CString m_fileName;
};
