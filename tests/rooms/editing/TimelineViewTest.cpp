// The timeline's arithmetic: zoom levels, conversions, scrolling, zoom
// steps, the zoom for a session's length, lane layout and block clipping.
#include "rooms/editing/TimelineView.h"

#include "rooms/editing/LaneSet.h"
#include "rooms/editing/MeasureRuler.h"
#include "tests/model/performance/ListText.h"

#include <gtest/gtest.h>

#include <climits>

using namespace timeline;

namespace {

CTimelineView ViewAt(int level, int ox = 0, int oy = 0, int scroll = 0)
{
    CTimelineView view;
    view.Zoom().SetLevel(level);
    view.SetOrigin(ox, oy);
    view.scrollTick = scroll;
    return view;
}

TEST(TimelineZoom, FifteenLevelsFromASixteenthTo1024)
{
    CTimelineZoom zoom;
    EXPECT_EQ(zoom.GetLevel(), 7);
    EXPECT_EQ(zoom.GetFactor(), 8.0);
    EXPECT_EQ(CTimelineZoom::FactorOf(0), 1.0 / 16);
    EXPECT_EQ(CTimelineZoom::FactorOf(14), 1024.0);
    EXPECT_EQ(zoom.SetLevel(15), 0);
    EXPECT_EQ(zoom.SetLevel(-1), 0);
    EXPECT_EQ(zoom.GetLevel(), 7);
    zoom.SetLevel(14);
    zoom.ZoomOut();
    EXPECT_EQ(zoom.GetLevel(), 14);
    zoom.SetLevel(0);
    zoom.ZoomIn();
    EXPECT_EQ(zoom.GetLevel(), 0);
    zoom.Reset();
    EXPECT_EQ(zoom.GetLevel(), 7);
}

TEST(TimelineView, ConversionsAtSeveralLevelsAndOrigins)
{
    const struct {
        int level, ox, scroll;
        int x, xToTick;
        int pixels, pixelsToTicks;
        int tick, tickToX, ticksToPixels;
        int cellTicks;
    } cases[] = {
        {7, 0, 0, 128, 1950, 64, 1920, 1920, 128, 64, 1920},
        {7, 0, 3840, 63, 3840, 1, 30, 44, 65, 1, 1920},
        {4, 10, 0, 100, 101, 64, 240, 240, 138, 64, 240},
        {4, 10, 0, 100, 101, 7, 26, 100, 100, 27, 240},
        {0, 0, 0, 66, 0, 64, 15, 15, 128, 64, 15},
        {14, 5, 0, 69, 3840, 1, 3840, 1966080, 581, 512, 245760},
        {7, 0, 0, 0, -1890, -3, -90, -45, 63, -1, 1920},
    };
    for (const auto& c : cases) {
        const CTimelineView view = ViewAt(c.level, c.ox, 0, c.scroll);
        EXPECT_EQ(view.XToTick(c.x), c.xToTick) << "level " << c.level << " x " << c.x;
        EXPECT_EQ(view.PixelsToTicks(c.pixels), c.pixelsToTicks) << "level " << c.level;
        EXPECT_EQ(view.TickToX(c.tick), c.tickToX) << "level " << c.level << " tick " << c.tick;
        EXPECT_EQ(view.TicksToPixels(c.tick), c.ticksToPixels) << "level " << c.level << " tick " << c.tick;
        EXPECT_EQ(view.CellTicks(), c.cellTicks) << "level " << c.level;
    }
}

TEST(TimelineView, ARoundTripGainsOnePixelOfTicks)
{
    for (int level : {4, 7, 10}) {
        const CTimelineView view = ViewAt(level, 20);
        for (int tick : {0, 1920, 7680}) {
            const int back = view.XToTick(view.TickToX(tick));
            EXPECT_EQ(back, tick + view.PixelsToTicks(1)) << "level " << level << " tick " << tick;
        }
    }
}

TEST(TimelineView, TicksFarBeyondAnyViewStayInsideTheIntRange)
{
    const CTimelineView view = ViewAt(0);
    EXPECT_EQ(view.TicksToPixels(INT_MAX), INT_MAX);
    EXPECT_EQ(view.TickToX(INT_MAX), INT_MAX);
    EXPECT_EQ(view.TicksToPixels(INT_MIN), INT_MIN);
    const CTimelineView wide = ViewAt(14, 0, 0, INT_MAX - 10);
    EXPECT_EQ(wide.XToTick(600), INT_MAX);
}

TEST(TimelineView, ZoomLevelForASessionsLength)
{
    const struct {
        unsigned ticks;
        int level;
    } cases[] = {{0, 4}, {1919, 4}, {1920, 5}, {2 * 1920, 6}, {7 * 1920, 7}, {8 * 1920, 8},
                 {255 * 1920, 12}, {256 * 1920, 13}, {512 * 1920, 14}, {0xFFFFFFFFu, 14}};
    for (const auto& c : cases) EXPECT_EQ(ZoomLevelForLength(c.ticks), c.level) << c.ticks;
    CTimelineView view = ViewAt(7, 0, 0, 3840);
    EXPECT_FALSE(view.ZoomToLength(7 * 1920));
    EXPECT_EQ(view.scrollTick, 3840);
    EXPECT_TRUE(view.ZoomToLength(8 * 1920));
    EXPECT_EQ(view.Zoom().GetLevel(), 8);
    EXPECT_EQ(view.scrollTick, 0);
}

TEST(TimelineView, ScrollsByCellsWithinTheSession)
{
    CTimelineView view = ViewAt(7);
    view.ScrollForward(1, 20000);
    EXPECT_EQ(view.scrollTick, 1920);
    view.ScrollForward(10, 20000);  // past the last event: refused
    EXPECT_EQ(view.scrollTick, 1920);
    view.ScrollForward(0, 20000);   // the end in the middle of the view, on a cell
    EXPECT_EQ(view.scrollTick, 11520);
    view.ScrollBack(2);
    EXPECT_EQ(view.scrollTick, 7680);
    view.ScrollBack(100);
    EXPECT_EQ(view.scrollTick, 0);
    view.scrollTick = 5000;
    view.ScrollBack(0);
    EXPECT_EQ(view.scrollTick, 0);
    // The count is a 16-bit one.
    view.ScrollForward(65537, 20000);
    EXPECT_EQ(view.scrollTick, 1920);
    // Far past any session, the view still starts on a cell at a positive tick.
    CTimelineView distant = ViewAt(4, 0, 0, INT_MAX - 100);
    distant.ScrollBack(-1);
    EXPECT_EQ(distant.scrollTick, INT_MAX / 240 * 240);
    // An empty session does not scroll.
    CTimelineView empty = ViewAt(7);
    empty.ScrollForward(1, 0);
    EXPECT_EQ(empty.scrollTick, 0);
    empty.ScrollForward(0, 0);
    EXPECT_EQ(empty.scrollTick, 0);
}

TEST(TimelineView, PagesToTheCursorPastPixel509)
{
    CTimelineView view = ViewAt(7);
    EXPECT_FALSE(view.PageToCursor(15270, 509));
    EXPECT_EQ(view.scrollTick, 0);
    EXPECT_TRUE(view.PageToCursor(15300, 510));
    EXPECT_EQ(view.scrollTick, 15360);  // nearest cell boundary
    EXPECT_EQ(view.PageTickFor(2000), 1920);
    EXPECT_EQ(view.PageTickFor(2900), 3840);
}

TEST(TimelineView, ZoomStepsKeepTheCursorAndLandOnCells)
{
    // Default level: the cursor keeps its pixel offset exactly.
    CTimelineView view = ViewAt(9);
    const int cursor = 30720;
    const int before = view.TicksToPixels(cursor) - view.TicksToPixels(view.scrollTick);
    EXPECT_EQ(view.ZoomStep(kZoomDefault, true, cursor), 1920);
    EXPECT_EQ(view.Zoom().GetLevel(), 7);
    EXPECT_EQ(view.TicksToPixels(cursor) - view.TicksToPixels(view.scrollTick), before);
    // Out and in: on a cell boundary, rounded down in the view's left half
    // and up in its right half, the cursor still inside the view.
    const struct {
        int level, command, scroll, cursor, newLevel, newScroll;
    } cases[] = {
        {7, kZoomOut, 3840, 5760, 8, 0},
        {7, kZoomIn, 1920, 10920, 6, 6720},
        {7, kZoomIn, 1920, 1920 + 30 * 100, 6, 2880},
        {0, kZoomIn, 30, 100, 0, 45},
        {14, kZoomOut, 0, 1500000, 14, 245760},
    };
    for (const auto& c : cases) {
        CTimelineView v = ViewAt(c.level, 0, 0, c.scroll);
        const int cell = v.ZoomStep(c.command, true, c.cursor);
        EXPECT_EQ(v.Zoom().GetLevel(), c.newLevel);
        EXPECT_EQ(cell, v.CellTicks());
        EXPECT_EQ(v.scrollTick, c.newScroll) << "level " << c.level << " command " << c.command;
        EXPECT_EQ(v.scrollTick % v.CellTicks(), 0);
        const int offset = v.TicksToPixels(c.cursor) - v.TicksToPixels(v.scrollTick);
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset, 512);
    }
    // A cursor outside the view leaves the view's start, on a cell boundary.
    CTimelineView away = ViewAt(7, 0, 0, 1920);
    away.ZoomStep(kZoomOut, false, 100000);
    EXPECT_EQ(away.scrollTick, 0);
}

// The lanes of a performance written as text, laid out at a zoom level.
struct LaidOutLanes {
    LaidOutLanes(const char* text, int level)
    {
        list_text::Fill(session, text);
        lanes.Fill(&session);
        ViewAt(level).LayoutLanes(lanes);
    }
    list_text::OwnedList session;
    CLaneSet lanes;
};

TEST(TimelineView, LaneLayoutRunsEachBlockToTheNextAndTheLastToTheEdge)
{
    LaidOutLanes laid("0:1:0:0x111 960:1:0:0x100 1920:1:0:0x103 0:1:1:0x111 10:1:1:0x103", 7);
    const CLaneSet& lanes = laid.lanes;
    const CLaneList::Node* a = lanes.Lane(0).First();
    EXPECT_EQ(a->block.x, 0);
    EXPECT_EQ(a->block.width, 33);
    EXPECT_EQ(a->next->block.x, 32);
    EXPECT_EQ(a->next->next->block.x, 64);
    EXPECT_EQ(a->next->next->block.width, 512);
    const CLaneList::Node* b = lanes.Lane(1).First();
    EXPECT_EQ(b->block.width, 2);  // at least 2 pixels
    EXPECT_EQ(b->next->block.width, 512);
}

// A crafted mix can hold ticks near the top of the unsigned range: at the
// finest levels their pixel gaps pass any int, and the widths stay the
// largest int rather than overflowing.
TEST(TimelineView, LaneLayoutOfTicksBeyondTheIntRange)
{
    LaidOutLanes laid("0:1:0:0x111 4294967280:1:0:0x103 2147483647:1:1:0x111 4294967295:1:1:0x103", 0);
    const CLaneSet& lanes = laid.lanes;
    const CLaneList::Node* a = lanes.Lane(0).First();
    EXPECT_EQ(a->block.x, 0);
    EXPECT_EQ(a->block.width, INT_MAX);
    EXPECT_EQ(a->next->block.x, INT_MAX);
    EXPECT_EQ(a->next->block.width, 512);
    EXPECT_EQ(lanes.Lane(1).First()->block.width, 2) << "both ticks held at the largest int";
}

TEST(TimelineView, BlocksAreClippedToTheLaneArea)
{
    const struct {
        int viewX, width;
        bool visible;
        int x, w;
    } cases[] = {
        {0, 600, true, 64, 511}, {-10, 30, true, 64, 20}, {100, 16, true, 164, 16},
        {511, 10, false, 0, 0},  {-100, 50, false, 0, 0}, {510, 8, true, 574, 1},
        {100, INT_MAX, true, 164, 411},
    };
    for (const auto& c : cases) {
        const BlockSpan s = ClipBlock(c.viewX, c.width);
        EXPECT_EQ(s.visible, c.visible) << c.viewX;
        if (!c.visible) continue;
        EXPECT_EQ(s.x, c.x) << c.viewX;
        EXPECT_EQ(s.width, c.w) << c.viewX;
    }
}

TEST(TimelineView, LaneHitBoxesAndPaintedRanges)
{
    const CTimelineView view = ViewAt(7);
    const struct {
        int x, y, lane;
    } hits[] = {{10, 88, 0}, {10, 102, 0}, {10, 103, 1}, {10, 207, 7}, {10, 210, kNoLane},
                {10, 221, 8}, {575, 340, 15}, {576, 90, kNoLane}, {-1, 90, kNoLane}};
    for (const auto& h : hits) EXPECT_EQ(view.HitTestLane(h.x, h.y), h.lane) << h.x << "," << h.y;
    EXPECT_EQ(ViewAt(7, 100, 50).HitTestLane(100, 140), 0);
    EXPECT_EQ(view.ClampPaintX(10), 64);
    EXPECT_EQ(view.ClampPaintX(600), 560);

    CMeasureRuler ruler;
    ruler.SetCellTicks(view.CellTicks());
    // A press on one spot: one beat, 16 pixels.
    DrawnRange r = view.RangeBetween(ruler, 80, 80);
    EXPECT_EQ(r.startTick, 480);
    EXPECT_EQ(r.endTick, 960);
    EXPECT_EQ(r.startX, 80);
    EXPECT_EQ(r.endX, 96);
    // A drag to the left runs from the new x up to the press.
    r = view.RangeBetween(ruler, 200, 80);
    EXPECT_EQ(r.startTick, 480);
    EXPECT_EQ(r.endTick, 4320);
    // Scrolled, the screen x stay relative to the view.
    const CTimelineView scrolled = ViewAt(7, 0, 0, 1920);
    r = scrolled.RangeBetween(ruler, 80, 80);
    EXPECT_EQ(r.startTick, 2400);
    EXPECT_EQ(r.endTick, 2880);
    EXPECT_EQ(r.startX, 80);
}

}  // namespace
