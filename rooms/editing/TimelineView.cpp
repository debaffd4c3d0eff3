/*
 * Does the timeline's arithmetic: it turns screen positions into ticks and back, scrolls, zooms,
 * and sizes the blocks of each lane. Nearly all of it rests on two pieces of state, the zoom
 * factor and scrollTick, the tick at the view's left edge. Block positions from LayoutLanes depend
 * on the zoom factor but not on scrollTick, so they go stale after a zoom and not after a scroll.
 * A CMeasureRuler used for snapping keeps its own cell size and needs the value of CellTicks after
 * each zoom.
 */
#include "rooms/editing/TimelineView.h"

#include "rooms/editing/LaneSet.h"
#include "rooms/editing/MeasureRuler.h"
#include "rooms/editing/TickMath.h"

#include <algorithm>
#include <climits>
#include <cmath>

using tickmath::ClampToInt;

// Each level doubles the factor: level 0 gives 1/16, level 4 gives 1, the default level 7 gives 8,
// and level 14 gives 1024.
double CTimelineZoom::FactorOf(int level) { return std::ldexp(1.0, level - 4); }

int CTimelineZoom::SetLevel(int level)
{
    if (level < 0 || level >= kLevels) return 0;
    m_level = level;
    m_factor = FactorOf(level);
    return 1;
}

namespace timeline {

int ZoomLevelForLength(unsigned ticks)
{
    const unsigned bars = ticks / 1920u;
    if (bars == 0) return 4;
    int level = 5;
    // Five bars pass the limits 2 and 4 but not 8, so the level goes from 5 to 7, whose view spans
    // eight bars. From 512 bars on the result stays at 14.
    for (unsigned limit = 2; bars >= limit && level < 14; limit *= 2) ++level;
    return level;
}

// Takes an x relative to the view's left edge. For example, x -10 with width 30 becomes panel x 64
// with width 20. The width can be zero or negative when visible is false, so visible has to be
// checked first.
BlockSpan ClipBlock(int viewX, int width)
{
    BlockSpan span;
    int x = viewX + kLaneLeft;
    if (x >= kBlockClipRight) return span;
    int w = width;
    // The sum is taken in 64 bits because LayoutLanes can give a block a width of up to INT_MAX.
    if (static_cast<long long>(x) + w > kBlockClipRight) w = kBlockClipRight - x;
    if (x < kLaneLeft) {
        w -= kLaneLeft - x;
        x = kLaneLeft;
    }
    span.visible = w > 0;
    span.x = x;
    span.width = w;
    return span;
}

}  // namespace timeline

int CTimelineView::XToTick(int x) const
{
    // Truncated before scrollTick is added, so a pixel offset yields the same tick distance
    // wherever the view is scrolled. At factor 8 one pixel is 30 ticks.
    const double ticks = std::trunc(Factor() * (static_cast<double>(x) - m_ox - 63) * 3.75);
    return ClampToInt(ticks + scrollTick);
}

int CTimelineView::PixelsToTicks(int pixels) const { return ClampToInt(std::trunc(Factor() * pixels * 3.75)); }

// Does not subtract scrollTick. Callers pass a tick relative to the view, as RangeBetween does, or
// use the difference of two results, as ZoomStep does.
int CTimelineView::TickToX(int tick) const
{
    const double x = std::trunc(512.0 / (Factor() * 1920.0) * tick);
    return ClampToInt(x + m_ox + timeline::kLaneLeft);
}

int CTimelineView::TicksToPixels(int ticks) const
{
    return ClampToInt(std::trunc(512.0 / (Factor() * 1920.0) * ticks + 0.5));
}

int CTimelineView::CellTicks() const { return ClampToInt(std::trunc(Factor() * 1920.0 / 8.0)); }

void CTimelineView::RoundScrollToCell()
{
    const unsigned cell = static_cast<unsigned>(CellTicks());
    const unsigned tick = static_cast<unsigned>(scrollTick);
    // Adding half a cell rounds to the nearest boundary: with 1920-tick cells, 900 goes to 0 and
    // 1000 to 1920. Unsigned arithmetic keeps the sum from overflowing near INT_MAX. The smallest
    // cell is 15 ticks, so the divisor is not zero.
    unsigned rounded = cell * ((cell / 2 + tick) / cell);
    // The boundary below when the one above passes the largest tick a view starts at.
    if (rounded > static_cast<unsigned>(INT_MAX)) rounded -= cell;
    scrollTick = static_cast<int>(rounded);
}

void CTimelineView::ScrollForward(int cells, int latestTick)
{
    const double cellTicks = Factor() * 1920.0 / 8.0;
    const short count = static_cast<short>(cells);
    if (count != 0) {
        const int target = ClampToInt(count * cellTicks + scrollTick);
        // A target at or past the last block leaves the view where it is, apart from the rounding
        // below.
        if (target < latestTick) scrollTick = std::max(0, target);
    } else {
        // Four of the view's eight cells lie before the last block, which puts it in the middle.
        scrollTick = std::max(0, ClampToInt(latestTick - 4.0 * cellTicks));
    }
    RoundScrollToCell();
}

void CTimelineView::ScrollBack(int cells)
{
    if (cells != 0)
        scrollTick = std::max(0, ClampToInt(static_cast<double>(scrollTick) - static_cast<double>(cells) * CellTicks()));
    else
        scrollTick = 0;
    RoundScrollToCell();
}

int CTimelineView::PageTickFor(int cursorTick) const
{
    const unsigned cell = static_cast<unsigned>(CellTicks());
    const unsigned tick = static_cast<unsigned>(std::max(0, cursorTick));
    return ClampToInt(static_cast<double>((tick + cell / 2) / cell) * cell);
}

bool CTimelineView::PageToCursor(int cursorTick, int cursorViewPx)
{
    if (cursorViewPx <= timeline::kAutoPagePixel) return false;
    scrollTick = PageTickFor(cursorTick);
    return true;
}

int CTimelineView::ZoomStep(int command, bool cursorVisible, int cursorTick)
{
    // The cursor's pixel offset has to be measured before the level changes, because the
    // conversions use the current factor.
    int offset = 0;
    if (cursorVisible)
        offset = command == timeline::kZoomDefault ? TicksToPixels(cursorTick) - TicksToPixels(scrollTick)
                                                   : TickToX(cursorTick) - TickToX(scrollTick);
    if (command == timeline::kZoomDefault)
        m_zoom.Reset();
    else if (command == timeline::kZoomOut)
        m_zoom.ZoomOut();
    else
        m_zoom.ZoomIn();
    // Cursor 19200 with scroll 15360 at factor 8 is 128 pixels in. Zooming in to factor 4 makes
    // that 1920 ticks, so the view starts at 17280.
    if (cursorVisible) scrollTick = std::max(0, ClampToInt(static_cast<double>(cursorTick) - PixelsToTicks(offset)));
    if (command != timeline::kZoomDefault) {
        const unsigned cell = static_cast<unsigned>(CellTicks());
        const unsigned tick = static_cast<unsigned>(scrollTick);
        // With the cursor in the left half of the view the start rounds down; otherwise it moves
        // to the next boundary above, even from a boundary. A hidden cursor has offset 0 and
        // rounds down.
        const unsigned rounded = offset < 256 ? tick / cell * cell : (tick + cell) / cell * cell;
        scrollTick = std::max(0, ClampToInt(static_cast<double>(rounded)));
    }
    return CellTicks();
}

bool CTimelineView::ZoomToLength(unsigned ticks)
{
    const int level = timeline::ZoomLevelForLength(ticks);
    if (level == m_zoom.GetLevel()) return false;
    scrollTick = 0;
    m_zoom.SetLevel(level);
    return true;
}

void CTimelineView::LayoutLanes(CLaneSet& lanes) const
{
    for (int i = 0; i < CLaneSet::kLanes; ++i) {
        CLaneList& lane = lanes.Lane(i);
        for (CLaneList::Node* node = lane.First(); !lane.AtEnd(node); node = node->next) {
            LaneBlock& block = node->block;
            block.x = TicksToPixels(block.tick);
            if (lane.AtEnd(node->next)) {
                // The last block has no successor to end it, so it gets the width of the whole
                // view.
                block.width = timeline::kViewPixels;
            } else {
                const long long gap = static_cast<long long>(node->next->block.tick) - block.tick;
                const int pixels = TicksToPixels(ClampToInt(static_cast<double>(gap)));
                // A block reaches one pixel into the next: a gap of 1920 ticks at factor 8 is 64
                // pixels and gives 65. The minimum of 2 also covers equal or descending ticks, and
                // the INT_MAX test keeps the added pixel from overflowing.
                block.width = std::max(2, pixels < INT_MAX ? pixels + 1 : INT_MAX);
            }
        }
    }
}

int CTimelineView::HitTestLane(int x, int y) const
{
    if (x < m_ox || x > m_ox + timeline::kBlockClipRight) return timeline::kNoLane;
    for (int lane = 0; lane < timeline::kLaneCount; ++lane) {
        const int row = timeline::kLaneRowY[lane];
        // Each box is 15 pixels high, matching the row spacing, so neighbours meet without
        // overlapping. Only the strip between lanes 7 and 8 belongs to no lane.
        if (y >= m_oy + row - 2 && y <= m_oy + row + 12) return lane;
    }
    return timeline::kNoLane;
}

int CTimelineView::ClampPaintX(int x) const { return std::clamp(x, m_ox + 64, m_ox + 560); }

timeline::DrawnRange CTimelineView::RangeBetween(const CMeasureRuler& ruler, int fromX, int toX) const
{
    const int low = XToTick(std::min(fromX, toX)), high = XToTick(std::max(fromX, toX));
    timeline::DrawnRange r;
    r.startTick = ruler.SnapDownBeat(low);
    r.endTick = ruler.SnapUpBeat(high);
    // The x values snap ticks relative to scrollTick, because TickToX measures from the view's
    // left edge.
    r.startX = TickToX(ruler.SnapDownBeat(low - scrollTick));
    r.endX = TickToX(ruler.SnapUpBeat(high - scrollTick));
    return r;
}
