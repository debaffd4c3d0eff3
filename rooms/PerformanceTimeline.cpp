// The timeline object, its frame update, scrolling, zoom and commands, and
// the Timeline* functions the Editing Studio drives it through.
#include "rooms/PerformanceTimeline.h"

#include "model/SessionList.h"
#include "model/Song.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/EditorUI.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"

#include <new>

CPerformanceTimeline* g_pTimeline = nullptr;
int g_editorDrawKind = 2;

namespace {

bool SongPlays() { return g_pSong && g_pSong->IsPlaying(); }

}  // namespace

// scrollTick is a reference bound to the view's own field, so a write on either side is seen by
// both and no copying is needed. The counter and the ruler are made before Reset, which uses both
// without a null check.
CPerformanceTimeline::CPerformanceTimeline() : scrollTick(m_view.scrollTick)
{
    counter = new CEditCounter(g_pSongUI ? g_pSongUI->Sprite(kItemCounterGlyphs) : nullptr);
    ruler = new CMeasureRuler();
    Reset(nullptr);
}

CPerformanceTimeline::~CPerformanceTimeline()
{
    delete counter;
    delete ruler;
}

CGraphicDD* CPerformanceTimeline::EditorSprite(int item) const
{
    return g_pEditorUI ? g_pEditorUI->Sprite(item) : nullptr;
}

void CPerformanceTimeline::SetRulerCellTicks() { ruler->SetCellTicks(m_view.CellTicks()); }

void CPerformanceTimeline::Reset(CSessionList* list)
{
    dirty = m_layoutDirty = true;
    cursorSuppressed = false;
    const POINT origin = g_pEditorUI ? g_pEditorUI->GetOrigin() : POINT{0, 0};
    m_view.SetOrigin(origin.x, origin.y);
    counter->SetOrigin(origin.x, origin.y);
    counter->SetTicks(0);

    m_lastFrameTime = RoomNow();
    m_frameMs = 0;
    scrollTick = m_prevScrollTick = 0;
    m_brush = 1;
    m_cursorViewPx = m_cursorPx = 0;
    // No position from tick 0 on has pixel -1, so the first playing frame sees a change and draws
    // the line.
    m_lastCursorPx = -1;
    m_cursorDrawn = false;
    cursorVisible = true;
    cursorTick = 0;
    m_blinkPeriod = 300;
    // One past the period of 300, so a stopped timeline starts in the dark half of the blink. The
    // line first appears once the elapsed time reaches 600 and FollowPlayCursor sets it back to 0.
    m_blinkElapsed = 301;
    m_lanes.Clear();
    counter->SetTicks(0);
    m_lanes.Fill(list);

    ruler->Layout(EditorSprite(editor::kItemRulerCell), origin.x, origin.y);
    ruler->Offset(origin.x, origin.y);
    // The snapping follows the view's zoom level, which a reset keeps.
    SetRulerCellTicks();
    if (CGraphicDD* marker = EditorSprite(editor::kItemMarkerFlag)) marker->SetPlacement(59, timeline::kMarkerTop);
    m_view.LayoutLanes(m_lanes);
    m_layoutDirty = false;
}

void CPerformanceTimeline::Refresh()
{
    counter->SetTicks(scrollTick);
    m_view.LayoutLanes(m_lanes);
    m_layoutDirty = false;
    dirty = true;
}

void CPerformanceTimeline::Reload(CSessionList* list)
{
    const int level = Zoom().GetLevel();
    const int keptScroll = scrollTick, keptCursor = cursorTick;
    // The reset forgets the line: it comes off the screen first, or the
    // rows between the lanes would keep it.
    HideCursor();
    Reset(list);
    Refresh();
    // Reset put scroll and cursor at tick 0. The saved values go back before the zoom level, the
    // ruler cells and the lane layout are set again.
    scrollTick = keptScroll;
    cursorTick = keptCursor;
    Zoom().SetLevel(level);
    SetRulerCellTicks();
    m_view.LayoutLanes(m_lanes);
    dirty = true;
    // Goes through g_pTimeline. While a song plays this replaces the restored cursor with the play
    // position, and without a song no frame is drawn, so dirty stays set for a later one.
    TimelineUpdate();
}

void CPerformanceTimeline::ScrollForward(int cells)
{
    m_view.ScrollForward(cells, m_lanes.LatestTick());
    dirty = true;
}

void CPerformanceTimeline::ScrollBack(int cells)
{
    m_view.ScrollBack(cells);
    dirty = true;
}

// Takes the old line off the screen before UpdateFrame works out the new view position. Stopped,
// the line blinks on elapsed time: shown from 0, hidden from 300, and at 600 the time returns to
// 0. Playing, it is erased only when its pixel changed, so ticks that fall on the same pixel cause
// no flicker.
void CPerformanceTimeline::FollowPlayCursor(bool playing)
{
    m_cursorPx = TicksToPixels(cursorTick);
    if (!playing) {
        if (m_blinkElapsed >= m_blinkPeriod) {
            if (cursorVisible) HideCursor();
            if (m_blinkElapsed >= 2 * m_blinkPeriod) m_blinkElapsed = 0;
        }
        return;
    }
    if (m_cursorPx != m_lastCursorPx && cursorVisible) HideCursor();
    if (autoPage && cursorVisible && m_view.PageToCursor(cursorTick, m_cursorViewPx)) dirty = true;
}

// Draws only when the bar or the beat changed; a move inside one beat updates the counter's value
// but not the screen.
void CPerformanceTimeline::UpdateCounter(bool playing)
{
    // A jump by whole bars keeps the beat: the bar decides too.
    const int bar = counter->Bar(), beat = counter->Beat();
    counter->SetTicks(cursorTick);
    if (counter->Beat() == beat && counter->Bar() == bar) return;
    counter->DrawBars();
    counter->DrawBeats();
    if (playing)
        counter->DrawTickDashes();
    else
        counter->DrawTicks();
}

// The order matters: erase the old line, redraw what is dirty, then draw the line on the finished
// picture. Drawn any earlier, the line would be painted over and the next XOR would leave a stray
// one.
int CPerformanceTimeline::UpdateFrame()
{
    const bool playing = SongPlays();
    FollowPlayCursor(playing);
    UpdateCounter(playing);
    if (dirty) {
        // The line must not stay on an area that is drawn over.
        HideCursor();
        DrawLanes();
        ruler->SetLabels(scrollTick, PixelsToTicks(64));
        DrawRulerLabels();
        DrawMarkerStrip();
        dirty = false;
    }
    // m_frameMs was measured at the end of the previous frame, so the blink runs one frame behind
    // the clock.
    m_blinkElapsed += m_frameMs;
    const int viewLeft = TicksToPixels(scrollTick);
    m_cursorViewPx = m_cursorPx - viewLeft;
    // The sum is made in 64 bits, because a view far to the right could push viewLeft plus the
    // view's width past the range of int.
    cursorVisible = playing || (m_cursorPx >= viewLeft && m_cursorPx <= static_cast<long long>(viewLeft) + timeline::kViewPixels);
    if (!playing) {
        // Equal only when the elapsed time was 0 before this frame's time was added, which is the
        // start of a new blink.
        if (m_blinkElapsed == m_frameMs) ShowCursor();
    } else if (m_cursorPx != m_lastCursorPx) {
        ShowCursor();
        m_lastCursorPx = m_cursorPx;
    }
    const DWORD now = RoomNow();
    // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 it gives 32.
    m_frameMs = now - m_lastFrameTime;
    m_lastFrameTime += m_frameMs;
    m_prevScrollTick = scrollTick;
    return scrollTick;
}

// The line is drawn by XOR, so drawing it again erases it. m_cursorDrawn records which of the two
// a toggle would do, and a second call in a row does nothing.
void CPerformanceTimeline::HideCursor()
{
    if (!m_cursorDrawn || !cursorVisible) return;
    ToggleCursorLine();
    m_cursorDrawn = false;
}

void CPerformanceTimeline::ShowCursor()
{
    if (m_cursorDrawn || !cursorVisible) return;
    ToggleCursorLine();
    m_cursorDrawn = true;
}

void CPerformanceTimeline::ForgetCursorLine() { m_cursorDrawn = false; }

void CPerformanceTimeline::ApplyZoomCommand(int code)
{
    // The line has to go while the old scale still holds, since its pixel position depends on the
    // zoom.
    HideCursor();
    const int cellTicks = m_view.ZoomStep(code, cursorVisible, cursorTick);
    ruler->SetCellTicks(cellTicks);
    m_layoutDirty = true;
    dirty = true;
}

void CPerformanceTimeline::ZoomToLength(DWORD ticks)
{
    if (Zoom().GetLevel() == timeline::ZoomLevelForLength(ticks)) return;
    HideCursor();
    m_view.ZoomToLength(ticks);
    SetRulerCellTicks();
    dirty = true;
    TimelineRefresh();
    TimelineUpdate();
}

int CPerformanceTimeline::OnCommand(int code)
{
    switch (code) {
    case timeline::kZoomDefault:
    case timeline::kZoomOut:
    case timeline::kZoomIn:
        ApplyZoomCommand(code);
        return 1;
    case timeline::kPlay:
        if (!g_pSong) return 1;
        g_pSong->m_modeBits = kModePlayBack;
        dirty = true;
        if (m_cursorDrawn) {
            m_blinkElapsed = m_blinkPeriod;
            cursorVisible = true;
            // Makes the next playing frame see a moved cursor: it erases the blinking line and
            // draws it at the play position.
            m_lastCursorPx = -1;
        }
        // A negative tick is raised to 0 first; cast to DWORD, -1 would become 4294967295.
        g_pSong->StartPlayback(21, static_cast<DWORD>(cursorTick < 0 ? 0 : cursorTick), 0xFFFFFFFF, 0);
        return 1;
    case timeline::kStop:
        if (SongPlays()) g_pSong->OnSessionEnd(0);
        HideCursor();
        return 1;
    case timeline::kShuttleLeft:
        OnMessage(WM_KEYDOWN, VK_LEFT, 0);
        return 1;
    case timeline::kShuttleRight:
        OnMessage(WM_KEYDOWN, VK_RIGHT, 0);
        return 1;
    default:
        return code >= timeline::kToolFirst && code <= timeline::kToolLast ? 1 : 0;
    }
}

// ---- the Timeline* functions ----------------------------------------------------

int TimelineCreate()
{
    g_pTimeline = new (std::nothrow) CPerformanceTimeline();
    return g_pTimeline ? 1 : 0;
}

int TimelineInit(CSessionList* list)
{
    if (!g_pTimeline) return 0;
    g_pTimeline->Reset(list);
    g_pTimeline->Refresh();
    return 1;
}

void TimelineRefresh()
{
    if (g_pTimeline) g_pTimeline->Refresh();
}

int TimelineUpdate()
{
    if (!g_pTimeline || !g_pSong) return 0;
    // Clearing the top bit keeps the tick from turning negative in the cast to int.
    if (g_pSong->IsPlaying()) g_pTimeline->cursorTick = static_cast<int>(g_pSong->GetCurrentTick() & 0x7FFFFFFF);
    return g_pTimeline->UpdateFrame();
}

int TimelineOnMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_pTimeline ? g_pTimeline->OnMessage(msg, wParam, lParam) : 1;
}

int TimelineOnCommand(int code) { return g_pTimeline ? g_pTimeline->OnCommand(code) : 0; }

int TimelineReload(CSessionList* list)
{
    if (!g_pTimeline) return 0;
    g_pTimeline->Reload(list);
    return 1;
}

void TimelineZoomToLength(DWORD ticks)
{
    if (g_pTimeline) g_pTimeline->ZoomToLength(ticks);
}

void TimelineDestroy()
{
    delete g_pTimeline;
    g_pTimeline = nullptr;
}
