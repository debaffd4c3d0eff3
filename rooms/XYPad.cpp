/*
 * Draws the effect pad and turns mouse or joystick drags into positions for the effect bank. A
 * press inside the pad captures the mouse, switches the effects on and sends the first point;
 * moves send further points, and the release switches the effects off. Changes of state are
 * followed by Paint, which puts the saved background, the ellipses and the ball together off
 * screen and copies the result over in one step. While a playback source is set, mouse presses,
 * moves and releases have no effect on the pad.
 */
#include "rooms/XYPad.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include <ddraw.h>

#include "common/TransparentBitmap.h"
#include "mixer/RealTimeDSPPresets.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"

int g_bXYPadEnabled = 1;

namespace {

constexpr int kActiveBall = 184;
constexpr int kIdleBall = 185;
constexpr COLORREF kMagenta = RGB(0xFF, 0x00, 0xFF);

struct PenSet {
    COLORREF wideHorizontal, wideVertical, thinHorizontal, thinVertical;
};
constexpr PenSet kActivePens{RGB(0xBE, 0x97, 0x00), RGB(0x00, 0xA9, 0xAA), RGB(0xFF, 0xCB, 0x00),
                             RGB(0x00, 0xE4, 0xE4)};
constexpr PenSet kIdlePens{RGB(0x77, 0x60, 0x00), RGB(0x00, 0x6B, 0x6B), RGB(0xA1, 0x81, 0x00),
                           RGB(0x00, 0x90, 0x91)};

HWND Owner(const CXYPad& pad) { return static_cast<HWND>(pad.m_owner); }

// The device context the pad draws through: the screen surface's own when
// the renderer has one (under Wine the surface shadows the window, so marks
// on the window's DC would be painted over; on Windows both look the same),
// else the main window's. Points of the main window's client area are
// moved by offset.
class PadDc {
public:
    explicit PadDc(HWND owner) : m_owner(owner)
    {
        IDirectDrawSurface* screen = g_pSongUI ? g_pSongUI->m_pScreen : nullptr;
        if (screen && SUCCEEDED(screen->GetDC(&m_dc))) {
            // The surface itself is remembered, so the destructor releases the context on the one
            // it came from, even if the renderer's pointer has changed.
            m_surface = screen;
            ::ClientToScreen(owner, &m_offset);
            return;
        }
        m_dc = ::GetDC(owner);
    }
    ~PadDc()
    {
        if (!m_dc) return;
        if (m_surface)
            m_surface->ReleaseDC(m_dc);
        else
            ::ReleaseDC(m_owner, m_dc);
    }
    // A copy would release the same context twice.
    PadDc(const PadDc&) = delete;
    PadDc& operator=(const PadDc&) = delete;
    HDC Get() const { return m_dc; }
    POINT Offset() const { return m_offset; }

private:
    HWND m_owner;
    HDC m_dc = nullptr;
    IDirectDrawSurface* m_surface = nullptr;
    POINT m_offset{0, 0};
};

bool InRemixRoom() { return g_pSongUI && g_pSongUI->m_room == kRoomRemixingStudio; }

SIZE BitmapSize(void* bitmap)
{
    BITMAP info{};
    // A missing bitmap counts as 0 by 0, so the layout still gets defined numbers.
    if (!bitmap || !::GetObjectA(static_cast<HBITMAP>(bitmap), sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

void ReleasePad(CXYPad& pad)
{
    for (void* bitmap : {pad.m_activeBall, pad.m_idleBall, pad.m_background})
        if (bitmap) ::DeleteObject(static_cast<HGDIOBJ>(bitmap));
    // Cleared handles make a second call harmless and keep later drawing from using deleted
    // bitmaps.
    pad.m_activeBall = pad.m_idleBall = pad.m_background = nullptr;
}

void DrawEllipse(HDC dc, const XYRect& r, COLORREF colour, int width)
{
    HPEN pen = ::CreatePen(PS_SOLID, width, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void DrawEllipses(HDC dc, const XYPadPicture& picture, const PenSet& pens)
{
    // The hollow brush leaves the insides unfilled, so the background and the other ellipse stay
    // visible.
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    // The wide, darker strokes go first; the thin, brighter ones then run along their middle. In
    // the other order the wide strokes would cover them.
    DrawEllipse(dc, picture.horizontal, pens.wideHorizontal, 5);
    DrawEllipse(dc, picture.vertical, pens.wideVertical, 5);
    DrawEllipse(dc, picture.horizontal, pens.thinHorizontal, 1);
    DrawEllipse(dc, picture.vertical, pens.thinVertical, 1);
    ::SelectObject(dc, oldBrush);
}

// A client point as the effect bank takes it; a captured drag may leave
// the window on the left or the top.
WORD Coordinate(int value) { return static_cast<WORD>(std::clamp(value, 0, 0xFFFF)); }

CXYPad* MakePad(void* owner, const XYRect& rect) { return CreateXYPad(owner, rect); }

// The renderer makes the pad through the rooms once they are linked in.
const bool g_registered = (g_pfnCreateXYPad = &MakePad, true);

}  // namespace

// Returns null only when the allocation fails. Bitmaps that do not load stay null, and Paint
// leaves them out.
CXYPad* CreateXYPad(void* owner, const XYRect& rect)
{
    CXYPad* pad = new (std::nothrow) CXYPad;
    if (!pad) return nullptr;
    pad->m_owner = owner;
    pad->m_rect = rect;
    pad->m_pfnRelease = &ReleasePad;
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    pad->m_activeBall = ::LoadBitmapA(module, MAKEINTRESOURCEA(kActiveBall));
    pad->m_idleBall = ::LoadBitmapA(module, MAKEINTRESOURCEA(kIdleBall));
    pad->m_screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    pad->m_screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    if (HDC dc = ::GetDC(Owner(*pad))) {
        pad->m_background = ::CreateCompatibleBitmap(dc, rect.right - rect.left, rect.bottom - rect.top);
        ::ReleaseDC(Owner(*pad), dc);
    }
    // This may be refused, for example while the window is not in front; Paint then tries again.
    pad->CaptureBackground();
    return pad;
}

// Only the screen as the user sees it is copied: the main window in front
// and visible, the pad idle (an active pad would copy its own drawing).
void CXYPad::CaptureBackground()
{
    HWND owner = Owner(*this);
    if (!m_background || m_active || !owner || ::GetForegroundWindow() != owner || !::IsWindowVisible(owner))
        return;
    const PadDc screen(owner);
    if (!screen.Get()) return;
    HDC memory = ::CreateCompatibleDC(screen.Get());
    HGDIOBJ old = ::SelectObject(memory, static_cast<HBITMAP>(m_background));
    ::BitBlt(memory, 0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, screen.Get(),
             m_rect.left + screen.Offset().x, m_rect.top + screen.Offset().y, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    // Set only once the copy has been made, so a refused capture is not mistaken for a finished
    // one.
    m_backgroundCaptured = 1;
}

void CXYPad::Paint()
{
    HWND owner = Owner(*this);
    if (!owner || !CGraphicDD::s_bGraphicsOn || !InRemixRoom()) return;
    // Has to come before the context below is opened: CaptureBackground opens its own, and a
    // DirectDraw surface refuses a second GetDC while the first is held.
    if (!m_backgroundCaptured) CaptureBackground();
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    const PadDc screen(owner);
    HDC dc = screen.Get();
    if (!dc) return;
    HDC memory = ::CreateCompatibleDC(dc);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would give a canvas without colours.
    HBITMAP canvas = ::CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldCanvas = ::SelectObject(memory, canvas);
    if (m_background) {
        HDC source = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(source, static_cast<HBITMAP>(m_background));
        ::BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    // The active ball's size serves both states, so the idle ball is placed as if it were equally
    // large.
    const SIZE ball = BitmapSize(m_activeBall);
    const XYPadPicture picture = LayOutXYPad(width, height, ball.cx, ball.cy, m_active != 0, m_x, m_y);
    DrawEllipses(memory, picture, m_active ? kActivePens : kIdlePens);
    void* bitmap = m_active ? m_activeBall : m_idleBall;
    if (bitmap) DrawTransparentBitmap(memory, static_cast<HBITMAP>(bitmap), picture.ballX, picture.ballY, kMagenta);
    ::RealizePalette(dc);
    ::BitBlt(dc, m_rect.left + screen.Offset().x, m_rect.top + screen.Offset().y, width, height, memory, 0, 0,
             SRCCOPY);
    ::SelectObject(memory, oldCanvas);
    ::DeleteObject(canvas);
    ::DeleteDC(memory);
}

// Changes only the look of the pad and the mouse capture; unlike BeginDrag and EndDrag it does not
// switch the effects. A disabled pad cannot become active.
void CXYPad::SetActive(int active)
{
    m_active = g_bXYPadEnabled ? active : 0;
    // A drag ended from outside (the song stopped under it) gives the mouse back.
    if (!m_active) ReleaseDragCapture();
    Paint();
}

void CXYPad::ReleaseDragCapture()
{
    // Only a capture taken by BeginDrag is given back, so another window's capture is not released
    // by mistake.
    if (m_captured) ::ReleaseCapture();
    m_captured = 0;
}

void CXYPad::SetPlaybackSource(void* source)
{
    m_playbackSource = g_bXYPadEnabled ? source : nullptr;
    Paint();
}

void CXYPad::SetPosition(int x, int y)
{
    if (!g_bXYPadEnabled || !InRemixRoom()) return;
    // Measured against the full-screen client size, not the pad's rectangle, so the range of a
    // drag is not limited to the small area of the pad.
    m_x = XYPadFraction(x, ::GetSystemMetrics(SM_CXFULLSCREEN));
    m_y = XYPadFraction(y, ::GetSystemMetrics(SM_CYFULLSCREEN));
    Paint();
}

int CXYPad::ContainsPoint(int x, int y) const
{
    // Left and top belong to the pad, right and bottom do not: with left 10 and right 20, x is
    // inside from 10 to 19.
    return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom ? 1 : 0;
}

void CXYPad::OnLButtonDown(int x, int y)
{
    if (!m_playbackSource && ContainsPoint(x, y)) BeginDrag(x, y);
}

void CXYPad::OnMouseMove(int x, int y)
{
    // m_joystickDrive lets either the mouse or the joystick move the ball, so the two cannot pull
    // it back and forth.
    if (!m_joystickDrive) MoveTo(x, y);
}

void CXYPad::OnJoystickMove(int x, int y)
{
    if (m_joystickDrive) MoveTo(x, y);
}

void CXYPad::OnLButtonUp()
{
    if (!m_playbackSource) EndDrag();
}

void CXYPad::BeginDrag(int x, int y)
{
    // An active pad ignores a further press, so the effects are not switched on twice for one
    // drag. A disabled slot or a missing effect bank stops the drag before the mouse is captured.
    if (!g_bXYPadEnabled || m_active || !g_pDSPPresets || g_pDSPPresets->IsCurrentSlotDisabled()) return;
    if (m_owner) {
        ::SetCapture(Owner(*this));
        m_captured = 1;
    }
    m_active = 1;
    // The effects are on before the first point reaches the bank.
    g_pDSPPresets->EffectsOn();
    g_pDSPPresets->OnXY(Coordinate(x), Coordinate(y));
    Paint();
}

void CXYPad::EndDrag()
{
    if (!m_active) return;
    // If the slot was disabled during the drag, the bank is not called, but the capture and the
    // active state are still given up.
    if (g_pDSPPresets && !g_pDSPPresets->IsCurrentSlotDisabled()) g_pDSPPresets->EffectsOff();
    ReleaseDragCapture();
    m_active = 0;
    Paint();
}

void CXYPad::MoveTo(int x, int y)
{
    if (m_playbackSource) return;
    SetPosition(x, y);
    // Coordinate clamps before narrowing: -5 becomes 0, where a bare cast to WORD would give
    // 65531.
    if (g_pDSPPresets) g_pDSPPresets->OnXY(Coordinate(x), Coordinate(y));
}

void CXYPadDrive::SetJoystickDrive(CXYPad& pad, int on) { pad.SetJoystickDrive(on); }
// Goes straight to the pad's BeginDrag, past the playback-source and rectangle checks of
// OnLButtonDown, so the drag may start at any point.
void CXYPadDrive::BeginDrag(CXYPad& pad, int x, int y) { pad.BeginDrag(x, y); }
void CXYPadDrive::OnJoystickMove(CXYPad& pad, int x, int y) { pad.OnJoystickMove(x, y); }
void CXYPadDrive::EndDrag(CXYPad& pad) { pad.EndDrag(); }
