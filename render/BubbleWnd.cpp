/*
 * Runs one bubble window from creation to removal. Create makes a zero-sized visible popup, and
 * the WM_SHOWWINDOW this triggers measures the texts, asks PlaceBubble for a rectangle, saves the
 * screen pixels there and moves the window onto them. Painting then repeats the measured layout,
 * so fonts, formats and wrap widths have to agree between OnShowWindow and PaintText. On the way
 * out the owner hides the window, calls RestoreUnder and deletes the object.
 */
#include "render/BubbleWnd.h"

#include "app/MainWindow.h"
#include "render/BubbleHelp.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"

#include <algorithm>

DWORD g_dwRemixRepaintTime = 0;

namespace {

const UINT kNoPrefixLine = DT_NOPREFIX | DT_SINGLELINE;

HFONT FontOr(HFONT font, HFONT fallback) { return font ? font : fallback; }

}  // namespace

CBubbleWnd::CBubbleWnd(CBubbleHelp* owner, const CBubbleHelpEntry* entry, const CString& text, CGraphicDD* anchor)
    : m_pOwner(owner), m_pEntry(entry), m_text(text), m_pAnchor(anchor)
{
    const HFONT stock = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const CSongUI* ui = g_pSongUI;
    // The fonts from CSongUI are borrowed and not deleted here. Bold and italic fall back to the
    // regular font, which itself falls back to the stock one.
    m_hFont = FontOr(ui ? ui->m_hFont12 : nullptr, stock);
    m_hBold = FontOr(ui ? ui->m_hFont12Bold : nullptr, m_hFont);
    m_hItalic = FontOr(ui ? ui->m_hFont12Italic : nullptr, m_hFont);
    m_hPattern = ::LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(kPatternBitmap));
    if (m_hPattern)
        m_hPatternBrush = ::CreatePatternBrush(m_hPattern);
}

CBubbleWnd::~CBubbleWnd()
{
    // DestroyWindow sends messages back into this object, so it comes first, while the brush and
    // bitmaps still exist.
    Destroy();
    if (m_hSaved)
        ::DeleteObject(m_hSaved);
    if (m_hPatternBrush)
        ::DeleteObject(m_hPatternBrush);
    if (m_hPattern)
        ::DeleteObject(m_hPattern);
}

BOOL CBubbleWnd::Create(const char* className, HWND ownerWindow)
{
    // The last argument lets WM_NCCREATE tie the window to this object. WS_VISIBLE makes the call
    // send WM_SHOWWINDOW before it returns.
    m_hWnd = ::CreateWindowExA(0, className, "korvel_bubble", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0,
                               ownerWindow, nullptr, g_hInstance, this);
    return m_hWnd != nullptr;
}

void CBubbleWnd::Destroy()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);  // WM_NCDESTROY clears m_hWnd
}

LRESULT CALLBACK CBubbleWnd::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<CBubbleWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Set here and not just in Create, because OnShowWindow needs the handle before
        // CreateWindowExA has returned it.
        self->m_hWnd = hwnd;
    }
    auto* self = reinterpret_cast<CBubbleWnd*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages sent before WM_NCCREATE or after WM_NCDESTROY find no object and get the default
    // handling.
    if (!self)
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    return self->OnMessage(msg, wParam, lParam);
}

LRESULT CBubbleWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A copy, because WM_NCDESTROY clears m_hWnd and still has to pass the handle to
    // DefWindowProcA.
    const HWND hwnd = m_hWnd;
    switch (msg) {
    case WM_SHOWWINDOW:
        if (wParam)
            OnShowWindow();
        return 0;
    case WM_NCPAINT:
        PaintFrame();
        return 0;
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(hwnd, &ps);
        PaintText(dc);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        m_hWnd = nullptr;
        if (m_pOwner)
            m_pOwner->OnBubbleDestroyed();
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

BubbleSize CBubbleWnd::Measure(HDC dc, HFONT font, const CString& text, int width, UINT format) const
{
    // DT_CALCRECT draws nothing and fits this rectangle to the text; with DT_WORDBREAK the width
    // given is where lines wrap.
    RECT r{0, 0, width, ::GetSystemMetrics(SM_CYFULLSCREEN)};
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
    ::SelectObject(dc, old);
    return {static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
}

void CBubbleWnd::OnShowWindow()
{
    const HDC dc = ::GetDC(m_hWnd);
    BubblePlaceInput in;
    if (m_pEntry) {
        m_titleSize = Measure(dc, m_hBold, m_pEntry->title, 250, kNoPrefixLine);
        // DT_NOPREFIX is left out here as in PaintText, so an ampersand takes the same room in
        // both.
        m_noteSize = Measure(dc, m_hItalic, m_pEntry->note, 500, DT_SINGLELINE);
        const BubbleSize text = Measure(dc, m_hFont, m_pEntry->text, 250, DT_WORDBREAK);
        in.size = BubbleSizeForEntry(m_titleSize, m_noteSize, text);
    } else {
        in.size = BubbleSizeForText(Measure(dc, m_hFont, m_text, 500, DT_WORDBREAK));
    }
    ::ReleaseDC(m_hWnd, dc);

    if (m_pAnchor) {
        in.hasAnchor = true;
        const RECT& dest = m_pAnchor->DestRect();
        in.anchorX = m_pAnchor->PlacementX();
        in.anchorY = m_pAnchor->PlacementY();
        // A sprite that reports width 0 is measured by its destination rectangle instead.
        in.anchorWidth = m_pAnchor->Width() ? m_pAnchor->Width() : static_cast<int>(dest.right - dest.left);
        if (g_pSongUI) {
            const POINT origin = g_pSongUI->GetOrigin();
            in.originX = origin.x, in.originY = origin.y;
        }
    }
    POINT cursor;
    if (::GetCursorPos(&cursor)) {
        in.hasCursor = true;
        in.cursorX = cursor.x, in.cursorY = cursor.y;
    }
    in.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    // SM_CYFULLSCREEN is the client height of a full-screen window, so the room for the taskbar
    // and a caption is left out.
    in.screenHeight = ::GetSystemMetrics(SM_CYFULLSCREEN);
    const BubbleRect placed = PlaceBubble(in);
    const RECT rect{placed.left, placed.top, placed.right, placed.bottom};
    // The pixels must be read before the move, while the window still covers nothing.
    SaveUnder(rect);
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

// The pixels under `rect` (screen coordinates), kept so that hiding the
// bubble does not need a repaint of the room. They are read from the screen:
// the sprites are blitted straight onto it, past what GDI keeps of the window.
void CBubbleWnd::SaveUnder(const RECT& rect)
{
    // RestoreUnder compares this time with g_dwRemixRepaintTime and takes 0 to mean that nothing
    // is saved.
    m_savedTime = ::GetTickCount();
    m_savedRect = rect;
    if (m_hSaved)
        ::DeleteObject(m_hSaved);
    m_hSaved = nullptr;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    // 32 bits a pixel hold any screen's pixels exactly; a bitmap compatible
    // with a 5-6-5 screen may be 5-5-5 (Wine's is), which loses green.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_hSaved = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If the section cannot be made, m_hSaved stays null and RestoreUnder asks for a repaint
    // instead.
    if (m_hSaved) {
        const HGDIOBJ old = ::SelectObject(memory, m_hSaved);
        ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        ::SelectObject(memory, old);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

void CBubbleWnd::RestoreUnder()
{
    const HWND main = g_hMainWnd;
    // A repeated call draws nothing, since the first one resets m_savedTime.
    if (main && m_savedTime) {
        // The rectangle was saved in screen coordinates, but the main window's DC and
        // InvalidateRect work in its client coordinates.
        RECT client = m_savedRect;
        ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&client), 2);
        // Pixels saved at 5000 are put back if the last repaint was at 4000; after a repaint at
        // 5200 they are stale and the area is invalidated.
        if (m_hSaved && g_dwRemixRepaintTime <= m_savedTime) {
            const HDC screen = ::GetDC(main);
            const HDC memory = ::CreateCompatibleDC(screen);
            const HGDIOBJ old = ::SelectObject(memory, m_hSaved);
            ::BitBlt(screen, client.left, client.top, client.right - client.left, client.bottom - client.top, memory,
                     0, 0, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
            ::ReleaseDC(main, screen);
        } else {
            ::InvalidateRect(main, &client, FALSE);
        }
    }
    if (m_hSaved)
        ::DeleteObject(m_hSaved);
    m_hSaved = nullptr;
    m_savedTime = 0;
    m_savedRect = RECT{};
}

void CBubbleWnd::PaintFrame()
{
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    const HDC dc = ::GetWindowDC(m_hWnd);
    const HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    // The null brush leaves the inside alone. The window DC starts at the window's corner, border
    // included, so the rectangle lands on the outer edge.
    const HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, 0, 0, window.right - window.left, window.bottom - window.top);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, pen);
    ::ReleaseDC(m_hWnd, dc);
}

// White behind a help entry; the pale yellow pattern behind a short text.
void CBubbleWnd::EraseBackground(HDC dc)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const HBRUSH brush =
        m_pEntry || !m_hPatternBrush ? static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)) : m_hPatternBrush;
    ::FillRect(dc, &client, brush);
}

void CBubbleWnd::PaintText(HDC dc)
{
    ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ old = ::SelectObject(dc, m_hFont);
    if (m_pEntry) {
        RECT title{8, 4, 8 + m_titleSize.cx, 4 + m_titleSize.cy};
        ::SelectObject(dc, m_hBold);
        ::DrawTextA(dc, m_pEntry->title, -1, &title, kNoPrefixLine);
        // With title 60x14 and note 40x13, the title spans 8 to 68, the note 80 to 124, and the
        // text below starts at 4 + 14 + 3 = 21.
        RECT note{title.right + 12, 4, title.right + 12 + m_noteSize.cx + 4, 4 + m_noteSize.cy};
        ::SelectObject(dc, m_hItalic);
        ::DrawTextA(dc, m_pEntry->note, -1, &note, DT_SINGLELINE);
        const int top = 4 + std::max(m_titleSize.cy, m_noteSize.cy) + 3;
        // 250 is the width OnShowWindow measured with, so the lines break at the same places; the
        // tall rectangle just avoids cutting the text.
        RECT text{8, top, 8 + 250, top + ::GetSystemMetrics(SM_CYFULLSCREEN)};
        ::SelectObject(dc, m_hFont);
        ::DrawTextA(dc, m_pEntry->text, -1, &text, DT_WORDBREAK);
    } else {
        // Here too the width, 500, repeats the one used for measuring.
        RECT text{4, 2, 4 + 500, 2 + ::GetSystemMetrics(SM_CYFULLSCREEN)};
        ::DrawTextA(dc, m_text, -1, &text, DT_WORDBREAK);
    }
    ::SelectObject(dc, old);
}
