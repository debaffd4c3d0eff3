// What the timeline draws: the lanes' blocks, the ruler's labels, the marker
// strip, the XOR play cursor and rectangle outlines.
#include "rooms/PerformanceTimeline.h"

#include "app/MainWindow.h"
#include "model/Song.h"
#include "model/SongMarker.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/EditorUI.h"
#include "rooms/ScreenDc.h"

#include <climits>
#include <cstring>

namespace {

constexpr COLORREF kLabelColour = RGB(192, 192, 192);
constexpr COLORREF kHighlightColour = RGB(0, 255, 0);

// A missing or frozen song UI blocks drawing just as switched-off graphics do.
bool CanDraw() { return CGraphicDD::s_bGraphicsOn && g_pSongUI && !g_pSongUI->m_bFrozen; }

}  // namespace

// Item 0 means the category has no strip; the result is then null and callers must test for it.
CGraphicDD* CPerformanceTimeline::BlockSprite(int category) const
{
    const int item = editor::BlockStripItem(category);
    return item ? EditorSprite(item) : nullptr;
}

// Cleared lane areas are filled with colour 0 through the second strip.
void CPerformanceTimeline::ClearLaneArea(const RECT& panelRect)
{
    CGraphicDD* strip = EditorSprite(editor::BlockStripItem(2));
    if (!strip || !CanDraw()) return;
    RECT r = panelRect;
    OffsetRect(&r, m_view.OriginX(), m_view.OriginY());
    strip->FillRect(r, 0);
}

// viewX counts from the left edge of the lanes, as DrawLanes and the draw tool pass it.
// ClipBlock's span is relative to the panel, so only the view's origin is added to it.
void CPerformanceTimeline::DrawBlock(int viewX, int y, int width, int category)
{
    const timeline::BlockSpan span = timeline::ClipBlock(viewX, width);
    if (!span.visible || !CanDraw()) return;
    // A stop block shows as cleared lane instead of a sprite. The rectangle starts one pixel late
    // and leaves the block's first column alone: a span at 50 of width 20 clears from 51 to 71.
    if (category == CLaneSet::kStopCategory) {
        ClearLaneArea(RECT{span.x + 1, y, span.x + span.width + 1, y + timeline::kBlockHeight});
        return;
    }
    CGraphicDD* strip = BlockSprite(category);
    if (!strip) return;
    strip->DrawPart(m_view.OriginX() + span.x, m_view.OriginY() + y, RECT{0, 0, span.width, timeline::kBlockHeight});
}

void CPerformanceTimeline::DrawLanes()
{
    // Must come before the block positions are read below; the flag saves a new layout when only
    // the scroll position has changed.
    if (m_layoutDirty) {
        m_view.LayoutLanes(m_lanes);
        m_layoutDirty = false;
    }
    const int viewLeft = TicksToPixels(scrollTick);
    const long long viewRight = static_cast<long long>(viewLeft) + timeline::kViewPixels;
    for (int i = 0; i < CLaneSet::kLanes; ++i) {
        // Lane i goes to the row that InputToDeck gives, so rows need not follow the order of the
        // lane lists. The row is cleared first, or blocks since moved or shortened would leave
        // remains.
        const int row = timeline::kLaneRowY[CSong::InputToDeck(i)];
        ClearLaneArea(RECT{timeline::kLaneLeft, row - 2, timeline::kLaneRight, row + 10});
        CLaneList& lane = m_lanes.Lane(i);
        for (CLaneList::Node* node = lane.First(); !lane.AtEnd(node); node = node->next) {
            const LaneBlock& block = node->block;
            if (block.width < 1) continue;
            // 64-bit: a crafted performance's blocks lie near the int range's top.
            const long long end =
                lane.AtEnd(node->next) ? static_cast<long long>(block.x) + block.width : node->next->block.x;
            // For this test a block reaches to the start of the next one, though it is drawn with
            // its own width. With viewLeft 100, a block at 80 of width 10 followed by one at 150
            // passes, and ClipBlock then decides whether anything shows.
            if (end >= viewLeft && block.x <= viewRight)
                DrawBlock(block.x - viewLeft, row, block.width, block.category);
        }
    }
}

void CPerformanceTimeline::DrawLabel(int i, COLORREF colour)
{
    if (i < 0 || i >= CMeasureRuler::kCells || !g_pSongUI || !g_pEditorUI || !CanDraw()) return;
    const RulerCell& cell = ruler->Cell(i);
    // Ruler cells are in client coordinates; taking the origin off gives panel coordinates for the
    // text.
    const int x = cell.left - m_view.OriginX() + 10, y = cell.top - m_view.OriginY() + 8;
    const char* label = ruler->Label(i);
    // The text field is 25 pixels wide, so four characters or more are replaced by dashes: "999"
    // is drawn as it is, "1000" as "----" one pixel lower.
    const bool tooLong = std::strlen(label) > 3;
    g_pSongUI->DrawBoldText(tooLong ? "----" : label, x, tooLong ? y + 1 : y, x + 25, TRUE,
                            g_pEditorUI->Sprite(editor::kItemBackground), 0, 0, colour);
}

void CPerformanceTimeline::DrawRulerLabels()
{
    for (int i = 0; i < CMeasureRuler::kCells; ++i) DrawLabel(i, kLabelColour);
}

void CPerformanceTimeline::DrawRulerLabel(int i) { DrawLabel(i, kLabelColour); }

void CPerformanceTimeline::DrawRulerLabelHighlighted(int i) { DrawLabel(i, kHighlightColour); }

void CPerformanceTimeline::DrawMarkerStrip()
{
    if (!g_pEditorUI || !CanDraw()) return;
    g_pEditorUI->RestoreBackground(timeline::kLaneLeft, timeline::kLaneRight, timeline::kMarkerTop, timeline::kMarkerBottom);
    CGraphicDD* flag = EditorSprite(editor::kItemMarkerFlag);
    if (!flag) return;
    const int half = flag->Width() / 2;
    CObList& markers = g_pEditorUI->Markers();
    // GetNext moves pos on while it returns the marker, so the continue statements below cannot
    // stall the loop.
    for (POSITION pos = markers.GetHeadPosition(); pos;) {
        const CSongMarker* marker = static_cast<const CSongMarker*>(markers.GetNext(pos));
        const long long relative = static_cast<long long>(marker->GetPosition()) - scrollTick;
        // The difference is formed in 64 bits and checked before narrowing, so a far-off marker
        // cannot wrap round into view.
        if (relative < INT_MIN || relative > INT_MAX) continue;
        const int x = TicksToPixels(static_cast<int>(relative)) + timeline::kLaneLeft;
        // The whole flag has to fit between the lane edges; one too near is left out, not clipped.
        // With a half width of 4, a marker 4 pixels from the left edge is skipped and one at 5 is
        // drawn.
        if (!(half + timeline::kLaneLeft < x && x < timeline::kLaneRight - half)) continue;
        flag->SetPlacement(x - half, timeline::kMarkerTop);
        flag->DrawAt(m_view.OriginX(), m_view.OriginY());
    }
}

// Draws the cursor by XOR, so a second call at the same m_cursorViewPx removes it; the position
// must not change between the two. Returns -1 when suppressed, -2 when hidden or outside the view,
// and 1 otherwise, even if no context could be had.
int CPerformanceTimeline::ToggleCursorLine()
{
    if (cursorSuppressed) return -1;
    if (!cursorVisible || m_cursorViewPx < 0 || m_cursorViewPx > timeline::kViewPixels) return -2;
    if (!CanDraw() || !g_hMainWnd) return 1;
    CScreenDc dc(g_hMainWnd);
    if (!dc.Get()) return 1;
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    // The old pen is selected back before the new one is deleted, because GDI does not delete a
    // pen still in use by a context.
    const HGDIOBJ oldPen = ::SelectObject(dc.Get(), pen);
    const int oldRop = ::SetROP2(dc.Get(), R2_XORPEN);
    const int x = m_view.OriginX() + timeline::kLaneLeft + m_cursorViewPx, oy = m_view.OriginY();
    const int segments[2][2] = {{timeline::kCursorTop1, timeline::kCursorBottom1},
                                {timeline::kCursorTop2, timeline::kCursorBottom2}};
    for (const auto& s : segments) {
        const POINT top = dc.Shift(x, oy + s[0]), bottom = dc.Shift(x, oy + s[1]);
        ::MoveToEx(dc.Get(), top.x, top.y, nullptr);
        ::LineTo(dc.Get(), bottom.x, bottom.y);
    }
    ::SetROP2(dc.Get(), oldRop);
    ::SelectObject(dc.Get(), oldPen);
    ::DeleteObject(pen);
    return 1;
}

void CPerformanceTimeline::DrawRectOutline(HWND window, const RECT& rect, int rop, COLORREF colour)
{
    CScreenDc dc(window);
    if (!dc.Get()) return;
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ oldPen = ::SelectObject(dc.Get(), pen);
    const int oldRop = ::SetROP2(dc.Get(), rop);
    // Polyline does not close a figure, so the first corner is repeated at the end.
    const POINT corners[5] = {dc.Shift(rect.left, rect.top), dc.Shift(rect.right, rect.top),
                              dc.Shift(rect.right, rect.bottom), dc.Shift(rect.left, rect.bottom),
                              dc.Shift(rect.left, rect.top)};
    ::Polyline(dc.Get(), corners, 5);
    ::SetROP2(dc.Get(), oldRop);
    ::SelectObject(dc.Get(), oldPen);
    ::DeleteObject(pen);
}
