// The position counter drawn from the renderer's glyph strip.
#include "rooms/editing/EditCounter.h"

#include "render/GraphicDD.h"
#include "render/SongUI.h"

namespace {

// A missing song UI does not stop drawing; a frozen one does.
bool CanDraw() { return CGraphicDD::s_bGraphicsOn && !(g_pSongUI && g_pSongUI->m_bFrozen); }

}  // namespace

void CEditCounter::DrawGlyph(int x, int y, char ch)
{
    if (!m_glyphs || !CanDraw()) return;
    const int cell = GlyphCell(ch);
    // The glyphs stand side by side in one row, so cell 3 spans 3 to 4 times kGlyphWidth.
    m_glyphs->SetSourceRect(RECT{cell * kGlyphWidth, 0, (cell + 1) * kGlyphWidth, kGlyphHeight});
    const int left = x + m_originX, top = y + m_originY;
    m_glyphs->SetDestRect(RECT{left, top, left + kGlyphWidth, top + kGlyphHeight});
    m_glyphs->Redraw();
}

// Each character advances x by one glyph width, so the third starts two widths right of the first.
void CEditCounter::DrawString(int x, int y, const char* text)
{
    for (const char* p = text; *p; ++p, x += kGlyphWidth) DrawGlyph(x, y, *p);
}

// The text is formatted again from m_bar at each draw, so a change to the number is enough.
void CEditCounter::DrawBars()
{
    FormatBars(m_bar, m_barText);
    DrawString(kBarX, kFieldY, m_barText);
}

void CEditCounter::DrawBeats()
{
    FormatBeats(m_beat, m_beatText);
    DrawString(kBeatX, kFieldY, m_beatText);
}

void CEditCounter::DrawTicks()
{
    FormatTicks(m_tick, m_tickText);
    DrawString(kTickX, kFieldY, m_tickText);
}

// m_tick and m_tickText stay as they are, so DrawTicks brings the number back.
void CEditCounter::DrawTickDashes() { DrawString(kTickX, kFieldY, "---"); }

void CEditCounter::Draw()
{
    DrawBars();
    DrawBeats();
    DrawTicks();
}
