/*
 * Lays out the ruler's nine cells, remembers which one was last hit, prints their bar numbers and
 * snaps ticks to a grid. The snap methods share one helper and depend on the cell size last given
 * to SetCellTicks, so that size has to follow the zoom level. LayoutCells sets it back to 1920.
 */
#include "rooms/editing/MeasureRuler.h"

#include "rooms/editing/TickMath.h"

#include <cmath>
#include <cstdio>

CMeasureRuler::CMeasureRuler() { LayoutCells(0, 0); }

void CMeasureRuler::LayoutCells(int width, int height)
{
    SetCellTicks(1920);
    for (int i = 0; i < kCells; ++i) {
        const int left = kFirstLeft + kCellStep * i;
        // With the constructor's zero size, right is left - 1, so no cell can be hit until a real
        // size is laid out.
        m_cells[i] = RulerCell{left, kTop, left + width - 1, kTop + height - 1};
    }
}

void CMeasureRuler::Offset(int dx, int dy)
{
    for (RulerCell& c : m_cells) {
        c.left += dx, c.right += dx;
        c.top += dy, c.bottom += dy;
    }
}

bool CMeasureRuler::HitTest(int x, int y)
{
    for (int i = 0; i < kCells; ++i)
        if (m_cells[i].Contains(x, y)) {
            m_hitCell = i;
            return true;
        }
    m_hitCell = kNoCell;
    return false;
}

void CMeasureRuler::SetCellTicks(int ticks)
{
    m_cellTicks = ticks;
    m_halfCellTicks = ticks / 2;
}

void CMeasureRuler::SetLabels(int firstTick, int ticksPerCell)
{
    for (int i = 0; i < kCells; ++i) {
        // Computed in 64 bits, because a late first tick plus eight cells can pass INT_MAX.
        const long long t = static_cast<long long>(firstTick) + static_cast<long long>(i) * ticksPerCell;
        const long long bar = t / 1920 + 1;
        // Four digits and the terminator fill the five-byte label; other bar numbers show as a
        // blank.
        if (bar < 0 || bar > 9999)
            std::snprintf(m_labels[i], kLabelSize, " ");
        else
            std::snprintf(m_labels[i], kLabelSize, "%ld", static_cast<long>(bar));
    }
}

namespace {

// t less its distance above the step grid, rounded: trunc(c x frac(t / c) + 0.5).
int SnapDownTo(double step, long long t)
{
    if (!(step > 0.0)) return tickmath::ClampToInt(static_cast<double>(t));
    const double ratio = static_cast<double>(t) / step;
    // With step 480 and t 1000 the ratio is 2.083, the distance above the grid rounds to 40, and
    // the result is 960.
    const double above = step * (ratio - std::trunc(ratio)) + 0.5;
    return tickmath::ClampToInt(static_cast<double>(t) - std::trunc(above));
}

}  // namespace

int CMeasureRuler::SnapDown(int t) const { return SnapDownTo(m_cellTicks, t); }

// Adding a whole cell first means that with 1920-tick cells both 1920 and 2000 become 3840.
int CMeasureRuler::SnapUp(int t) const { return SnapDownTo(m_cellTicks, static_cast<long long>(t) + m_cellTicks); }

int CMeasureRuler::SnapDownBeat(int t) const { return SnapDownTo(m_cellTicks / 4.0, t); }

int CMeasureRuler::SnapUpBeat(int t) const
{
    const double quarter = m_cellTicks / 4.0;
    // The quarter is rounded before it is added: a 15-tick cell has a quarter of 3.75, so 4 is
    // added.
    return SnapDownTo(quarter, static_cast<long long>(t) + static_cast<long long>(std::trunc(quarter + 0.5)));
}
