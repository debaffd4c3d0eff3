#pragma once
// The performance timeline, the lower panel of the Editing Studio: sixteen
// lanes of blocks drawn from the recorded performance, the bar ruler, the
// position counter, the song markers and the blinking play cursor. One
// timeline exists, driven through the Timeline* functions below; the draw
// tool paints or erases blocks on a lane and rewrites that deck's events.
#include "rooms/editing/EditCounter.h"
#include "rooms/editing/LaneSet.h"
#include "rooms/editing/MeasureRuler.h"
#include "rooms/editing/TimelineView.h"

#include <windows.h>

class CGraphicDD;
class CSessionList;

class CPerformanceTimeline {
public:
    CPerformanceTimeline();
    ~CPerformanceTimeline();
    CPerformanceTimeline(const CPerformanceTimeline&) = delete;
    CPerformanceTimeline& operator=(const CPerformanceTimeline&) = delete;

    // Conversions (screen x; pixels and ticks from tick 0).
    int XToTick(int x) const { return m_view.XToTick(x); }
    int PixelsToTicks(int pixels) const { return m_view.PixelsToTicks(pixels); }
    int TickToX(int tick) const { return m_view.TickToX(tick); }
    int TicksToPixels(int ticks) const { return m_view.TicksToPixels(ticks); }

    void ScrollForward(int cells);
    void ScrollBack(int cells);
    int UpdateFrame();
    void HideCursor();
    void ShowCursor();
    // The screen under the line was painted over (a whole room repaint):
    // the line is no longer there to be erased.
    void ForgetCursorLine();
    // -1 while suppressed, -2 when the cursor is outside the view, else 1
    // after drawing the XOR line once more.
    int ToggleCursorLine();
    void Reset(CSessionList* list);
    void Refresh();
    int OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    int OnCommand(int code);
    int HitTestLane(int x, int y) const { return m_view.HitTestLane(x, y); }
    void Reload(CSessionList* list);
    void ZoomToLength(DWORD ticks);
    static void DrawRectOutline(HWND window, const RECT& rect, int rop, COLORREF colour);
    void DrawRulerLabel(int i);
    void DrawRulerLabelHighlighted(int i);

    CTimelineZoom& Zoom() { return m_view.Zoom(); }
    CLaneSet& Lanes() { return m_lanes; }
    const CTimelineView& View() const { return m_view; }
    bool CursorDrawn() const { return m_cursorDrawn; }
    int CursorViewPx() const { return m_cursorViewPx; }
    int GestureLane() const { return m_gesture.lane; }

    // Read and written by the Editing Studio.
    CEditCounter* counter = nullptr;
    CMeasureRuler* ruler = nullptr;
    int& scrollTick;
    int cursorTick = 0;
    bool dirty = true;
    bool cursorVisible = true;
    bool cursorSuppressed = false;
    bool autoPage = true;

private:
    struct Gesture {
        int lane = 16;  // 16: none
        int deck = 0;
        int rowY = 0;
        int pressX = 0;
        int startTick = 0, endTick = 0;
        int startX = 0, endX = 0;
    };

    void FollowPlayCursor(bool playing);
    void UpdateCounter(bool playing);
    void DrawLanes();
    void DrawBlock(int viewX, int y, int width, int category);
    void ClearLaneArea(const RECT& panelRect);
    void DrawRulerLabels();
    void DrawLabel(int i, COLORREF colour);
    void DrawMarkerStrip();
    void ApplyZoomCommand(int code);
    void SetRulerCellTicks();
    int OnDrawModeMouse(UINT msg, int x, int y);
    void PreviewRange();
    void FinishGesture();
    CGraphicDD* BlockSprite(int category) const;
    CGraphicDD* EditorSprite(int item) const;

    CLaneSet m_lanes;
    CTimelineView m_view;
    int m_prevScrollTick = 0;
    int m_cursorPx = 0;
    int m_cursorViewPx = 0;
    int m_lastCursorPx = -1;
    bool m_cursorDrawn = false;
    DWORD m_blinkElapsed = 301, m_blinkPeriod = 300;
    DWORD m_frameMs = 0, m_lastFrameTime = 0;
    bool m_layoutDirty = true;
    int m_brush = 1;
    Gesture m_gesture;
};

// The timeline; null before TimelineCreate and after TimelineDestroy.
extern CPerformanceTimeline* g_pTimeline;
// What the draw tool writes: 1 key held, 2 latched, 7 erase (the room's
// draw-kind choice sets it).
extern int g_editorDrawKind;

int TimelineCreate();
int TimelineInit(CSessionList* list);
void TimelineRefresh();
// TimelineUpdate() is declared with the shell's calls (rooms/RoomServices.h).
int TimelineOnMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
int TimelineOnCommand(int code);
int TimelineReload(CSessionList* list);
void TimelineZoomToLength(DWORD ticks);
void TimelineDestroy();
