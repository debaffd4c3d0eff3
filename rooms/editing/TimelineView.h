#pragma once
// The arithmetic of the performance timeline: the 15 zoom levels, the
// conversions between screen x, pixels and ticks, scrolling and zooming on
// cell boundaries, the zoom level for a session's length, the lanes' pixel
// layout and the clipping of a block to the lane area.
//
// The zoom factor z is ticks per pixel divided by 3.75: the 512-pixel view
// spans z bars, one 64-pixel ruler cell z x 240 ticks. Going from x to a
// tick subtracts 63 from the left edge, going back adds 64: a round trip
// gains one pixel's worth of ticks, and both are used in exactly that form.
class CLaneSet;
class CMeasureRuler;

class CTimelineZoom {
public:
    static constexpr int kLevels = 15;
    static constexpr int kDefaultLevel = 7;

    CTimelineZoom() { Reset(); }
    double GetFactor() const { return m_factor; }
    int GetLevel() const { return m_level; }
    // 1, or 0 and no change for a level outside 0..14.
    int SetLevel(int level);
    void ZoomIn() { SetLevel(m_level > 0 ? m_level - 1 : 0); }
    void ZoomOut() { SetLevel(m_level < kLevels - 1 ? m_level + 1 : kLevels - 1); }
    void Reset() { SetLevel(kDefaultLevel); }
    static double FactorOf(int level);

private:
    int m_level = kDefaultLevel;
    double m_factor = 8.0;
};

namespace timeline {

constexpr int kViewPixels = 512;
constexpr int kLaneLeft = 64, kLaneRight = 576, kBlockClipRight = 575;
constexpr int kLaneCount = 16;
constexpr int kBlockHeight = 8;
constexpr int kAutoPagePixel = 509;
// Top of each lane's 8-pixel block row, panel coordinates.
constexpr int kLaneRowY[kLaneCount] = {90, 105, 120, 135, 150, 165, 180, 195, 223, 238, 253, 268, 283, 298, 313, 328};
// The two segments of the cursor line and the marker strip, panel coordinates.
constexpr int kCursorTop1 = 88, kCursorBottom1 = 205, kCursorTop2 = 221, kCursorBottom2 = 338;
constexpr int kMarkerTop = 206, kMarkerBottom = 221;
constexpr int kNoLane = 32;

// The commands the timeline takes.
enum Command : int {
    kZoomDefault = 1000,
    kZoomOut = 1001,
    kZoomIn = 1002,
    kPlay = 1003,
    kStop = 1004,
    kShuttleLeft = 1011,
    kShuttleRight = 1012,
    kToolFirst = 2000,
    kToolLast = 2004,
};

// The zoom level whose view holds a session of that many ticks plus at least a bar.
int ZoomLevelForLength(unsigned ticks);

// A block's part inside the lane area: x and width in panel coordinates.
struct BlockSpan {
    bool visible = false;
    int x = 0, width = 0;
};
BlockSpan ClipBlock(int viewX, int width);

// The ticks and screen x of a painted range between two clamped screen x.
struct DrawnRange {
    int startTick = 0, endTick = 0;
    int startX = 0, endX = 0;
};

}  // namespace timeline

class CTimelineView {
public:
    CTimelineZoom& Zoom() { return m_zoom; }
    const CTimelineZoom& Zoom() const { return m_zoom; }
    double Factor() const { return m_zoom.GetFactor(); }
    void SetOrigin(int x, int y) { m_ox = x, m_oy = y; }
    int OriginX() const { return m_ox; }
    int OriginY() const { return m_oy; }

    int scrollTick = 0;

    int XToTick(int x) const;
    int PixelsToTicks(int pixels) const;
    int TickToX(int tick) const;
    int TicksToPixels(int ticks) const;
    // trunc(z x 1920 / 8): a ruler cell's ticks at the current level.
    int CellTicks() const;

    // Scroll by whole cells; forward only while the new tick lies before the
    // last block (cells 0: the end in the middle of the view); back down to
    // tick 0 (cells 0: to tick 0). Both end on the nearest cell boundary.
    void ScrollForward(int cells, int latestTick);
    void ScrollBack(int cells);
    // While playing: the tick the view pages to when the cursor passes pixel 509.
    int PageTickFor(int cursorTick) const;
    // Pages the view to the cursor (on the nearest cell boundary) when its
    // offset in the view has passed pixel 509; true when it did.
    bool PageToCursor(int cursorTick, int cursorViewPx);
    // A zoom command (1000 default, 1001 out, 1002 in) that keeps a visible
    // cursor at its pixel offset in the view; zoom out and in then land on a
    // cell boundary. Returns the ruler's new cell ticks.
    int ZoomStep(int command, bool cursorVisible, int cursorTick);
    // Sets a level and resets the view to tick 0 when the length asks for
    // another level: true when it changed.
    bool ZoomToLength(unsigned ticks);

    // Block x and widths of every lane at the current level.
    void LayoutLanes(CLaneSet& lanes) const;
    // The lane whose hit box holds the screen point, or 32.
    int HitTestLane(int x, int y) const;
    // Screen x clamped to the painting range of the lanes.
    int ClampPaintX(int x) const;
    // The snapped range from one screen x to another (either order).
    timeline::DrawnRange RangeBetween(const CMeasureRuler& ruler, int fromX, int toX) const;

private:
    void RoundScrollToCell();

    CTimelineZoom m_zoom;
    int m_ox = 0, m_oy = 0;
};
