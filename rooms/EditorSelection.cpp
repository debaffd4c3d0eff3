// The Editing Studio's cell selection over the sixteen lanes, the tick
// range it stands for, and the song markers.
#include "app/MainWindow.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongMarker.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"

#include <cstdlib>

namespace {

// Keeps a rectangular block of cells, given by an anchor corner and a current corner, in step with
// the screen and with a range of ticks. UpdateSelection turns the corners into a grid, draws the
// difference from m_cellGrid, then has ComputeSelectionRange derive the ticks and lane flags
// before the panel shows them. Lane 16 with cell 0 stands for no selection; lanes count from 0 but
// cells from 1. The marker functions work on a separate list in ascending tick order, which their
// searches rely on.
constexpr int kCells = 8;
constexpr DWORD kNear = 240;

bool IsNear(DWORD markerTick, DWORD tick)
{
    // The smaller tick is taken from the larger because a DWORD difference wraps: 100 - 200 would
    // be huge, not -100. A distance of exactly 240 still counts as near.
    const DWORD d = markerTick > tick ? markerTick - tick : tick - markerTick;
    return d <= kNear;
}

// Cell 1 begins 64 pixels right of the origin. Lanes 0-7 and 8-15 form two banks with a wider gap
// between them: at origin 0, lane 9 and cell 3 give x 192 to 256 and y 236 to 248.
RECT CellRect(int originX, int originY, int lane, int cell)
{
    const int x0 = originX + 64 * cell;
    const int y0 = originY + (lane < 8 ? 88 + 15 * lane : 221 + 15 * (lane - 8));
    return RECT{x0, y0, x0 + 64, y0 + 12};
}

bool HasSelection(int anchorLane, int anchorCell) { return anchorLane < editor::kLanes && anchorCell > 0; }

}  // namespace

void CEditorUI::SetSelection(int anchorLane, int anchorCell, int currentLane, int currentCell)
{
    m_anchorLane = static_cast<SHORT>(anchorLane), m_anchorCell = static_cast<SHORT>(anchorCell);
    m_currentLane = static_cast<SHORT>(currentLane), m_currentCell = static_cast<SHORT>(currentCell);
    UpdateSelection();
}

// Passes 16 in place of a lane number when the block spans several lanes. The range is read from
// the members, so it has to be computed first.
void CEditorUI::ShowSelectionValues()
{
    if (m_anchorLane > 15)
        ShowStartValues();
    else
        ShowRangeValues(m_anchorLane == m_currentLane ? m_anchorLane : 16, RangeStart(), RangeEnd());
}

void CEditorUI::UpdateSelection()
{
    ResetLaneIndicators();
    int grid[editor::kLanes][kCells] = {};
    const bool any = m_anchorLane != 16 && m_anchorCell != 0;
    const int lowLane = std::min<int>(m_anchorLane, m_currentLane), highLane = std::max<int>(m_anchorLane, m_currentLane);
    const int lowCell = std::min<int>(m_anchorCell, m_currentCell), highCell = std::max<int>(m_anchorCell, m_currentCell);
    // The clamps keep a current cell of 0, or a corner beyond the lanes, from indexing outside the
    // grid. With no selection the grid stays zero, so the loop below takes down whatever was
    // highlighted.
    if (any)
        for (int lane = std::max(lowLane, 0); lane <= highLane && lane < editor::kLanes; ++lane)
            for (int cell = std::max(lowCell, 1); cell <= highCell && cell <= kCells; ++cell) grid[lane][cell - 1] = 1;
    if (g_pTimeline) g_pTimeline->HideCursor();
    for (int lane = 0; lane < editor::kLanes; ++lane) {
        for (int cell = 1; cell <= kCells; ++cell) {
            // Cells that keep their state are not redrawn: growing a block from cells 2-3 to 2-4
            // highlights cell 4 alone.
            const int now = grid[lane][cell - 1], before = m_cellGrid[lane][cell - 1];
            if (now && !before) HighlightCell(lane, cell);
            if (!now && before) UnhighlightCell(lane, cell);
            m_cellGrid[lane][cell - 1] = now;
        }
    }
    for (int lane = 0; lane < editor::kLanes; ++lane) {
        const CTrk* track = g_pSong ? g_pSong->GetDeckTrack(CSong::InputToDeck(lane)) : nullptr;
        // Frame 1 goes to lanes inside the block whose deck track is loaded; the rest get frame 4.
        const bool inSpan = any && lane >= lowLane && lane <= highLane;
        DrawLaneIndicator(lane, inSpan && track && track->IsLoaded() ? 1 : 4);
    }
    ComputeSelectionRange();
    ShowSelectionValues();
}

// The early return leaves the old range and lane flags untouched, which is why ClearSelection
// resets both itself.
void CEditorUI::ComputeSelectionRange()
{
    if (!m_selectionAllowed || !HasSelection(m_anchorLane, m_anchorCell) || m_anchorCell > kCells || !g_pTimeline) return;
    const int lowCell = std::min<int>(m_anchorCell, m_currentCell), highCell = std::max<int>(m_anchorCell, m_currentCell);
    const int ox = g_pTimeline->View().OriginX();
    m_rangeStart = g_pTimeline->XToTick(ox + 64 * lowCell - 1);
    // The end is the tick just before the next column. Cells 2-3 start at the tick of pixel ox +
    // 127 and end one tick before that of ox + 255, which is where a block starting at cell 4
    // begins.
    m_rangeEnd = g_pTimeline->XToTick(ox + 64 * highCell + 64 - 1) - 1;
    const int lowLane = std::min<int>(m_anchorLane, m_currentLane), highLane = std::max<int>(m_anchorLane, m_currentLane);
    for (int lane = 0; lane < editor::kLanes; ++lane) m_laneSelected[lane] = lane >= lowLane && lane <= highLane;
}

void CEditorUI::ClearSelection()
{
    m_anchorLane = m_currentLane = 16;
    m_anchorCell = m_currentCell = 0;
    for (SHORT& flag : m_laneSelected) flag = 0;
    ResetLaneIndicators();
    UpdateSelection();
    m_rangeStart = m_rangeEnd = 0;
}

// Widens in two steps: part of a single lane grows to that lane's eight cells, otherwise all lanes
// are taken. Cells 2-5 of one lane differ by 3, so the lane is filled; cells 1-8 differ by 7, so
// the next call takes everything.
void CEditorUI::SelectAll()
{
    // Read before ClearSelection, which wipes the flags and corners these two lines depend on.
    const bool oneLanePartly = CountSelectedLanes() == 1 && m_currentCell - m_anchorCell < 7;
    const int lane = FirstSelectedLane();
    ClearSelection();
    CaptureScreen();
    if (oneLanePartly) {
        m_anchorLane = m_currentLane = static_cast<SHORT>(lane);
        m_anchorCell = 1, m_currentCell = kCells;
        m_laneSelected[lane] = 1;
    } else {
        m_anchorLane = 0, m_anchorCell = 1, m_currentLane = 15, m_currentCell = kCells;
        for (SHORT& flag : m_laneSelected) flag = 1;
    }
    UpdateSelection();
    // Replaces the range of the visible columns with the whole of session 0, in the one-lane case
    // too. A later UpdateSelection can bring the visible columns' range back.
    m_rangeStart = 0;
    m_rangeEnd = g_pSong ? static_cast<int>(g_pSong->GetSession(0).GetEndTick()) : 0;
}

// Repaints straight from m_cellGrid, because UpdateSelection would skip these cells as unchanged.
void CEditorUI::RedrawSelection()
{
    for (int lane = 0; lane < editor::kLanes; ++lane)
        for (int cell = 1; cell <= kCells; ++cell)
            if (m_cellGrid[lane][cell - 1]) HighlightCell(lane, cell);
    ShowSelectionValues();
}

void CEditorUI::HighlightCell(int lane, int cell)
{
    if (lane < 0 || lane >= editor::kLanes || cell < 1 || cell > kCells) return;
    if (!CGraphicDD::s_bGraphicsOn || !g_hMainWnd) return;
    const RECT r = CellRect(m_originX, m_originY, lane, cell);
    const COLORREF colours[3] = {RGB(0x7F, 0x7F, 0x7F), RGB(0xFF, 0xFF, 0xFF), RGB(0x7F, 0x7F, 0x7F)};
    for (int inset = 0; inset < 3; ++inset) {
        const RECT outline{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
        CPerformanceTimeline::DrawRectOutline(g_hMainWnd, outline, R2_COPYPEN, colours[inset]);
    }
}

void CEditorUI::UnhighlightCell(int lane, int cell)
{
    if (lane < 0 || lane >= editor::kLanes || cell < 1 || cell > kCells) return;
    if (!m_snapshot || !CGraphicDD::s_bGraphicsOn) return;
    // Origin 0 because this is a source area inside the snapshot; DrawPart gets the screen origin
    // separately. The area takes the full 15-pixel lane pitch and one extra column, more than the
    // 64 by 12 cell.
    const RECT r = CellRect(0, 0, lane, cell);
    m_snapshot->DrawPart(m_originX, m_originY, RECT{r.left, r.top, r.right + 1, r.top + 15});
    m_snapshot->ResetSourceRect();
}

BOOL CEditorUI::AllLanesSelected() const { return CountSelectedLanes() == editor::kLanes; }

int CEditorUI::CountSelectedLanes() const
{
    int count = 0;
    for (SHORT flag : m_laneSelected) count += flag ? 1 : 0;
    return count;
}

// Gives kLanes when no lane is flagged, which is not a valid index; SelectAll uses the result as
// one only after counting exactly one lane.
int CEditorUI::FirstSelectedLane() const
{
    for (int lane = 0; lane < editor::kLanes; ++lane)
        if (m_laneSelected[lane]) return lane;
    return editor::kLanes;
}

// ---- markers ----------------------------------------------------------------

int CEditorUI::AddMarker(DWORD tick, const char* name)
{
    CSongMarker* marker = new CSongMarker(tick, name ? name : "");
    for (POSITION pos = m_markers.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        // The strict test places a new marker after those already at its tick. GetNext has moved
        // pos on by now, so the insertion needs the position saved in here.
        if (static_cast<CSongMarker*>(m_markers.GetNext(pos))->GetPosition() > tick) {
            m_markers.InsertBefore(here, marker);
            return 1;
        }
    }
    m_markers.AddTail(marker);
    return 1;
}

// Returns the earliest marker within reach, not the closest: with markers at 1000 and 1200, tick
// 1200 finds the one at 1000.
CSongMarker* CEditorUI::FindMarkerNear(DWORD tick)
{
    for (POSITION pos = m_markers.GetHeadPosition(); pos;) {
        CSongMarker* marker = static_cast<CSongMarker*>(m_markers.GetNext(pos));
        if (IsNear(marker->GetPosition(), tick)) return marker;
    }
    return nullptr;
}

// Removes at most one marker, the same one FindMarkerNear would return, and gives 0 if there was
// none.
int CEditorUI::RemoveMarkerNear(DWORD tick)
{
    for (POSITION pos = m_markers.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CSongMarker* marker = static_cast<CSongMarker*>(m_markers.GetNext(pos));
        if (!IsNear(marker->GetPosition(), tick)) continue;
        m_markers.RemoveAt(here);
        delete marker;
        return 1;
    }
    return 0;
}

// Walking back from the tail makes the first marker below the tick the closest one. The strict
// test means a search from a marker's own tick moves on to an earlier one.
CSongMarker* CEditorUI::PrevMarker(DWORD tick)
{
    for (POSITION pos = m_markers.GetTailPosition(); pos;) {
        CSongMarker* marker = static_cast<CSongMarker*>(m_markers.GetPrev(pos));
        if (marker->GetPosition() < tick) return marker;
    }
    return nullptr;
}

// Strict like PrevMarker, so feeding back the returned marker's position steps forward; markers
// sharing a tick are passed in one step.
CSongMarker* CEditorUI::NextMarker(DWORD tick)
{
    for (POSITION pos = m_markers.GetHeadPosition(); pos;) {
        CSongMarker* marker = static_cast<CSongMarker*>(m_markers.GetNext(pos));
        if (marker->GetPosition() > tick) return marker;
    }
    return nullptr;
}
