// LCD texts: the fitting text service the screens share, the title display,
// the track name and the number displays of the selected track, and the
// picture shown while a mix is read.
#include "render/SongUI.h"

#include <cstdio>
#include <string>

#include "mfc/String.h"
#include "mfc/Wnd.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "render/TextFit.h"
#include "util/ResStrings.h"

#include <ddraw.h>

namespace {

constexpr UINT kIdsNoMixLoaded = 229;
constexpr UINT kIdsNoTrackSelected = 864;

// Copies a text into one of the renderer's fixed buffers, cut to fit; a
// buffer copied onto itself stays as it is.
template <size_t N>
void StoreText(char (&buffer)[N], LPCTSTR text)
{
    // ShowTrackInfo and RedrawTrackInfo pass m_trackName to ShowTrackName, which stores it back
    // into m_trackName. snprintf has undefined behaviour when source and target overlap, so that
    // case must leave here.
    if (text == buffer) return;
    // N includes the terminating zero, so a 30-byte buffer keeps at most 29 characters. A null
    // text is stored as an empty one.
    std::snprintf(buffer, N, "%s", text ? text : "");
}

RECT Offset(RECT r, int dx, int dy)
{
    ::OffsetRect(&r, dx, dy);
    return r;
}

}  // namespace

// The track displays test this before drawing, so late updates can't paint over another room.
bool CSongUI::IsRemixShown() const { return !m_bFrozen && m_room == kRoomRemixingStudio; }

// Takes the rectangle in layout coordinates, without the skin's origin. A background passed in is
// used as given; with null, the current room's own background is chosen.
void CSongUI::RestoreTextBackground(const RECT& layoutRect, CGraphicDD* background, int bx, int by)
{
    if (background) {
        // A place of 0, 0 means that none was given, and only the part under the text is drawn.
        // Any other value draws the whole sprite at that place.
        if (bx || by) {
            background->DrawAt(bx, by);
            return;
        }
        background->DrawPart(m_originX, m_originY, layoutRect);
        // DrawPart worked with just the text's rectangle. The source and destination are set up
        // again here so that a later draw of this sprite isn't limited to that part.
        background->ResetSourceRect();
        background->DestFromSource();
        background->OffsetDestRect(background->PlacementX() + m_originX, background->PlacementY() + m_originY);
        return;
    }
    // Stays the choice for every room not named below, so the Remixing Studio background is the
    // default.
    int item = kItemRemixBackground;
    if (m_room == kRoomRecordingStudio) return;  // drawn over what the screen shows
    if (m_room == kRoomCredits) item = kItemCreditsBackground;
    if (m_room == kRoomControlRoom) item = kItemControlRoomBackground;
    if (CGraphicDD* sprite = Sprite(item)) {
        sprite->DrawPart(m_originX, m_originY, layoutRect);
        sprite->ResetSourceRect();
    }
}

// Expects the rectangle in window coordinates with the skin's origin already added, and draws in
// whatever font m_hFont holds. Callers with layout coordinates go through DrawBoldText or
// DrawLcdText, which add the origin.
void CSongUI::DrawTextFit(const RECT& rect, LPCTSTR text, BOOL centred, CGraphicDD* background, int bx, int by,
                          COLORREF colour)
{
    const HWND window = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    // Without a window nothing is drawn, not even the background.
    if (!window) return;
    // The background must be drawn before GetDC below: DirectDraw keeps a surface locked while its
    // device context is out, and blits to it fail until ReleaseDC. The origin is taken off again
    // because the background works in layout coordinates.
    RestoreTextBackground(Offset(rect, -m_originX, -m_originY), background, bx, by);

    // The text goes into the screen surface, where the sprites are: a display
    // that keeps that surface apart from the window (as Wine's does) would
    // paint over text drawn on the window at its next blit. The surface
    // covers the whole screen, so the rectangle moves by the window's place.
    POINT shift{0, 0};
    HDC dc = nullptr;
    // If the surface is missing or gives no context, the text goes straight onto the window, and
    // shift stays 0, 0.
    const bool onSurface = m_pScreen && SUCCEEDED(m_pScreen->GetDC(&dc));
    if (onSurface)
        ::ClientToScreen(window, &shift);
    else
        dc = ::GetDC(window);
    if (!dc) return;
    // With the client area at 100, 50 on the screen, a rectangle starting at 200, 300 is drawn on
    // the surface at 300, 350.
    const RECT target = Offset(rect, shift.x, shift.y);
    // DT_NOPREFIX keeps an ampersand in a title as a character instead of underlining the next
    // one.
    const UINT format = DT_SINGLELINE | DT_NOPREFIX | (centred ? DT_CENTER : 0);
    const COLORREF oldColour = ::SetTextColor(dc, colour);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    // The font has to be selected before FitText runs, because its callback measures with this
    // context.
    const HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);

    const std::string shown = FitText(text ? text : "", target.right - target.left, [&](const std::string& t) {
        // DT_CALCRECT draws nothing but changes the rectangle it is given, so each measurement
        // starts from a fresh copy.
        RECT measured = target;
        ::DrawTextA(dc, t.c_str(), -1, &measured, format | DT_CALCRECT);
        return int(measured.right - measured.left);
    });
    RECT drawn = target;
    ::DrawTextA(dc, shown.c_str(), -1, &drawn, format);

    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColour);
    // A context must go back to where it came from, the surface or the window. A surface context
    // that is not released would keep the surface locked.
    if (onSurface)
        m_pScreen->ReleaseDC(dc);
    else
        ::ReleaseDC(window, dc);
}

void CSongUI::DrawTextInFont(HFONT font, const RECT& rect, LPCTSTR text, BOOL centred, CGraphicDD* background, int bx,
                             int by, COLORREF colour)
{
    // DrawTextFit takes its font from m_hFont, so the font is swapped in for this one call and
    // then put back. An early return between the two would leave the wrong font for later texts.
    const HFONT previous = m_hFont;
    m_hFont = font;
    DrawTextFit(rect, text, centred, background, bx, by, colour);
    m_hFont = previous;
}

void CSongUI::DrawText12Bold(const RECT& rect, LPCTSTR text, BOOL centred, CGraphicDD* background, int bx, int by,
                             COLORREF colour)
{
    DrawTextInFont(m_hFont12Bold, rect, text, centred, background, bx, by, colour);
}

void CSongUI::DrawText13Bold(const RECT& rect, LPCTSTR text, BOOL centred, CGraphicDD* background, int bx, int by,
                             COLORREF colour)
{
    DrawTextInFont(m_hFont13Bold, rect, text, centred, background, bx, by, colour);
}

void CSongUI::DrawBoldText(LPCTSTR text, int x, int y, int x2, BOOL centred, CGraphicDD* background, int bx, int by,
                           COLORREF colour)
{
    // The line is always 16 pixels high. With an origin of 10 down, y = 40 gives a rectangle from
    // 50 to 66.
    const RECT rect{x + m_originX, y + m_originY, x2 + m_originX, y + 16 + m_originY};
    DrawText12Bold(rect, text, centred, background, bx, by, colour);
}

void CSongUI::DrawLcdText(LPCTSTR text, int x, int y, int x2, BOOL centred, CGraphicDD* background, int bx, int by)
{
    const RECT rect{x + m_originX, y + m_originY, x2 + m_originX, y + 16 + m_originY};
    // Uses the current m_hFont, unlike DrawBoldText, which brings its own font.
    DrawTextFit(rect, text, centred, background, bx, by, kLcdGreen);
}

// ---- The title display ------------------------------------------------------

void CSongUI::DrawMixName()
{
    if (m_bFrozen) return;
    // Without a song the display shows a resource string instead of a title.
    const CString title = g_pSong ? g_pSong->GetTitleWithSize() : LoadResString(kIdsNoMixLoaded);
    DrawText13Bold(m_titleRect, title, TRUE, nullptr, 0, 0, kLcdGreen);
}

// Returns 0 only when frozen; 1 means that the draw was attempted, not that the text reached the
// screen.
int CSongUI::DrawTitleText(LPCTSTR text)
{
    if (m_bFrozen) return 0;
    DrawText13Bold(m_titleRect, text, FALSE, nullptr, 0, 0, kLcdGreen);
    return 1;
}

// Does not test m_bFrozen itself; ShowCreditsScreen calls it only after CanPaint.
void CSongUI::DrawTitleTextCentered(LPCTSTR text)
{
    DrawText13Bold(m_titleRect, text, TRUE, nullptr, 0, 0, kLcdGreen);
}

// ---- The selected track's displays -------------------------------------------

void CSongUI::SetTrackInfoValues(int pan, int pitch, int volume, float tempo, LPCTSTR /*mixText*/, LPCTSTR trackText)
{
    // The cast keeps the low eight bits, so a pan of 256 would be stored as 0. Callers must pass
    // values that fit a byte.
    m_trackPan = BYTE(pan);
    m_trackPitch = pitch;
    m_trackVolume = BYTE(volume);
    m_trackTempo = tempo;
    if (trackText && *trackText)
        StoreText(m_trackName, trackText);
    else
        StoreText(m_trackName, LoadResString(kIdsNoTrackSelected));
}

void CSongUI::ShowTrackInfo(CTrk* track)
{
    if (!IsRemixShown() || !track) return;
    // The tempo is not taken from the track: m_trackTempo keeps its value and is drawn again with
    // the rest.
    m_trackPan = track->GetPan();
    m_trackPitch = track->GetTranspose();
    m_trackVolume = track->GetLevel();
    StoreText(m_trackName, track->GetTitle());
    // RedrawTrackInfo does nothing without a song, so this call is what shows the name in that
    // case.
    ShowTrackName(m_trackName);
    RedrawTrackInfo();
}

void CSongUI::RedrawTrackInfo()
{
    if (!IsRemixShown() || !g_pSong) return;
    ShowTrackName(m_trackName);
    DrawPanKnob(m_trackPan);
    DrawTempo(m_trackTempo);
    DrawPitchKnob(m_trackPitch);
    DrawVolumeKnob(m_trackVolume);
}

void CSongUI::ShowTrackName(LPCTSTR name)
{
    if (!IsRemixShown()) return;
    DrawText12Bold(m_trackNameRect, name, TRUE, nullptr, 0, 0, kLcdGreen);
    // The name is kept for later redraws. A call made while the room isn't shown returns above and
    // leaves the old name in place.
    StoreText(m_trackName, name);
}

void CSongUI::ShowTrackName(const CString& name) { ShowTrackName(name.GetString()); }

void CSongUI::RedrawMixTitle()
{
    if (!IsRemixShown()) return;
    DrawMixName();
    DrawTempo(m_trackTempo);
}

// Shared by the four number displays. The stored copy changes only when the text is drawn, and is
// cut to 29 characters even if more were shown.
void CSongUI::DrawNumberText(const RECT& rect, LPCTSTR text, char (&stored)[30])
{
    if (!IsRemixShown()) return;
    DrawText12Bold(rect, text, TRUE, nullptr, 0, 0, kLcdGreen);
    StoreText(stored, text);
}

void CSongUI::DrawPanText(LPCTSTR text) { DrawNumberText(m_panRect, text, m_panText); }
void CSongUI::DrawTempoText(LPCTSTR text) { DrawNumberText(m_tempoRect, text, m_tempoText); }
void CSongUI::DrawVolumeText(LPCTSTR text) { DrawNumberText(m_volumeRect, text, m_volumeText); }
void CSongUI::DrawPitchText(LPCTSTR text) { DrawNumberText(m_pitchRect, text, m_pitchText); }

// ---- A picture over the whole skin --------------------------------------------

int CSongUI::ShowBitmapFile(LPCTSTR path)
{
    CGraphicDD* picture = new CGraphicDD;
    if (!picture) return 0;
    picture->Set565(m_b565);
    // Drawing is tried only after a successful load. The sprite can be deleted right after, since
    // its pixels are already on the screen.
    const bool drawn = picture->LoadBitmapFile(path, m_originX, m_originY, m_screenDepth) != 0 &&
                       picture->DrawAt(m_originX, m_originY) != 0;
    delete picture;
    return drawn ? 1 : 0;
}
