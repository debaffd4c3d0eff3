// The timeline's draw tool: a press on a lane starts a block one snap step
// wide, a drag stretches it (the row is restored from a capture of the
// screen on both sides), and the release writes it into the performance.
#include "rooms/PerformanceTimeline.h"

#include "model/Song.h"
#include "render/GraphicDD.h"
#include "rooms/EditorUI.h"
#include "rooms/RoomInput.h"
#include "rooms/editing/DrawnBlock.h"

int CPerformanceTimeline::OnMessage(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_KEYUP) return 0;
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    const int result = OnDrawModeMouse(msg, x, y);
    UpdateFrame();
    return result;
}

int CPerformanceTimeline::OnDrawModeMouse(UINT msg, int rawX, int y)
{
    const int x = m_view.ClampPaintX(rawX);
    const bool active = m_gesture.lane < timeline::kLaneCount;
    switch (msg) {
    case WM_LBUTTONDOWN: {
        // The line is taken off first, so the capture never holds it.
        HideCursor();
        if (CGraphicDD* snapshot = g_pEditorUI ? g_pEditorUI->ScreenSnapshot() : nullptr) snapshot->CaptureScreen();
        const int lane = HitTestLane(x, y);
        if (lane >= timeline::kLaneCount) {
            m_gesture.lane = timeline::kLaneCount;
            return 1;
        }
        m_gesture.lane = lane;
        m_gesture.deck = CSong::InputToDeck(lane);
        m_gesture.rowY = timeline::kLaneRowY[lane];
        m_gesture.pressX = x;
        const timeline::DrawnRange range = m_view.RangeBetween(*ruler, x, x);
        m_gesture.startTick = range.startTick, m_gesture.endTick = range.endTick;
        m_gesture.startX = range.startX, m_gesture.endX = range.endX;
        m_brush = g_editorDrawKind;
        DrawBlock(m_gesture.startX - m_view.OriginX() - timeline::kLaneLeft, m_gesture.rowY,
                  m_gesture.endX - m_gesture.startX, m_brush);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!active || !IsKeyDown(VK_LBUTTON)) return active ? 0 : 1;
        HideCursor();
        const timeline::DrawnRange range = m_view.RangeBetween(*ruler, m_gesture.pressX, x);
        m_gesture.startTick = range.startTick, m_gesture.endTick = range.endTick;
        if (range.startX != m_gesture.startX || range.endX != m_gesture.endX) {
            m_gesture.startX = range.startX, m_gesture.endX = range.endX;
            PreviewRange();
        }
        ShowCursor();
        return 0;
    }
    case WM_LBUTTONUP:
        if (!active) return 1;
        FinishGesture();
        return 0;
    default:
        return active ? 0 : 1;
    }
}

// The row as captured on both sides of the range, the range as a block.
void CPerformanceTimeline::PreviewRange()
{
    const int ox = m_view.OriginX(), oy = m_view.OriginY(), row = m_gesture.rowY;
    CGraphicDD* snapshot = g_pEditorUI ? g_pEditorUI->ScreenSnapshot() : nullptr;
    if (snapshot && CGraphicDD::s_bGraphicsOn) {
        const int left = m_gesture.startX - ox, right = m_gesture.endX + 1 - ox;
        if (left > timeline::kLaneLeft)
            snapshot->DrawPart(ox, oy, RECT{timeline::kLaneLeft, row, left, row + timeline::kBlockHeight});
        if (right < timeline::kBlockClipRight)
            snapshot->DrawPart(ox, oy, RECT{right, row, timeline::kBlockClipRight, row + timeline::kBlockHeight});
    }
    DrawBlock(m_gesture.startX - ox - timeline::kLaneLeft, row, m_gesture.endX - m_gesture.startX, m_brush);
}

void CPerformanceTimeline::FinishGesture()
{
    CSessionList* session = m_lanes.Source();
    if (!session) return;
    timeline::ApplyDrawnBlock(*session, m_brush, m_gesture.deck, m_gesture.startTick, m_gesture.endTick);
    m_lanes.Fill(session);
    dirty = m_layoutDirty = true;
}
