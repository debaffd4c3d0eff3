// The position counter's value and field texts, and the bar ruler's cells,
// labels, hit test and snapping.
#include "rooms/editing/EditCounter.h"
#include "rooms/editing/MeasureRuler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Position arithmetic is checked against tables of worked values, first for the counter and then
// for the ruler. A bar is 1920 ticks and a beat 480; bars and beats count from 1, ticks from 0.
// The ruler answers from what was set last, so LayoutCells comes before HitTest, SetLabels before
// Label and SetCellTicks before the snap calls. GetHitCell and GetHitCellX report on the latest
// HitTest.
TEST(EditCounter, SplitsTicksIntoBarBeatTickAndBack)
{
    const struct {
        int ticks, bar, beat, tick;
    } cases[] = {{0, 1, 1, 0}, {1919, 1, 4, 479}, {1920, 2, 1, 0}, {2400, 2, 2, 0}, {1918079, 999, 4, 479}};
    for (const auto& c : cases) {
        CEditCounter counter;
        counter.SetTicks(c.ticks);
        EXPECT_EQ(counter.Bar(), c.bar) << c.ticks;
        EXPECT_EQ(counter.Beat(), c.beat) << c.ticks;
        EXPECT_EQ(counter.Tick(), c.tick) << c.ticks;
        EXPECT_EQ(counter.GetTicks(), c.ticks);
    }
    CEditCounter counter;
    // 7 shares no factor with 480, so the steps over three bars reach every tick value from 0 to
    // 479.
    for (int t = 0; t < 3 * 1920; t += 7) {
        counter.SetTicks(t);
        ASSERT_EQ(counter.GetTicks(), t);
    }
}

TEST(EditCounter, FieldTextsAsDrawn)
{
    char text[CEditCounter::kTextSize];
    const struct {
        int bar;
        // Bars are padded with spaces to three characters, and a number that needs a fourth digit
        // becomes dashes. Ticks, below, are padded with zeros instead.
        const char* shown;
    } bars[] = {{1, "  1"}, {42, " 42"}, {999, "999"}, {1000, "---"}, {50000, "---"}};
    for (const auto& c : bars) {
        CEditCounter::FormatBars(c.bar, text);
        EXPECT_STREQ(text, c.shown) << c.bar;
    }
    const struct {
        int tick;
        const char* shown;
    } ticks[] = {{0, "000"}, {7, "007"}, {9, "009"}, {10, "010"}, {42, "042"}, {99, "099"}, {100, "100"}, {479, "479"}};
    for (const auto& c : ticks) {
        CEditCounter::FormatTicks(c.tick, text);
        EXPECT_STREQ(text, c.shown) << c.tick;
    }
    CEditCounter::FormatBeats(3, text);
    EXPECT_STREQ(text, "3");
}

TEST(EditCounter, GlyphCellsOfTheStrip)
{
    EXPECT_EQ(CEditCounter::GlyphCell('0'), 0);
    EXPECT_EQ(CEditCounter::GlyphCell('9'), 9);
    EXPECT_EQ(CEditCounter::GlyphCell('-'), 10);
    EXPECT_EQ(CEditCounter::GlyphCell(' '), 11);
    // Anything else is shown blank, never a cell beyond the strip.
    EXPECT_EQ(CEditCounter::GlyphCell('?'), 11);
    EXPECT_EQ(CEditCounter::GlyphCell('\0'), 11);
}

TEST(MeasureRuler, CellsHitLeftAndTopEdgesButNotRightAndBottom)
{
    CMeasureRuler ruler;
    // Cell i starts at x = 42 + 64 * i, so cell 8 starts at 554. Right and bottom are the start
    // plus the size less one, and both edges are outside the cell.
    ruler.LayoutCells(64, 26);
    EXPECT_EQ(ruler.Cell(0).left, 42);
    EXPECT_EQ(ruler.Cell(8).left, 554);
    EXPECT_EQ(ruler.Cell(3).right, 42 + 64 * 3 + 63);
    EXPECT_EQ(ruler.Cell(3).bottom, 52 + 25);
    EXPECT_TRUE(ruler.HitTest(42, 52));
    EXPECT_EQ(ruler.GetHitCell(), 0);
    EXPECT_TRUE(ruler.HitTest(42 + 64 * 5, 60));
    EXPECT_EQ(ruler.GetHitCell(), 5);
    // This x is measured from the ruler's left edge: 5 * 64 = 320, without the 42.
    EXPECT_EQ(ruler.GetHitCellX(), 320);
    // The right edge of cell 0 is the pixel between two cells: no cell.
    EXPECT_FALSE(ruler.HitTest(42 + 63, 60));
    // A miss also clears the cell 5 remembered from the hit before.
    EXPECT_EQ(ruler.GetHitCell(), CMeasureRuler::kNoCell);
    EXPECT_FALSE(ruler.HitTest(50, 52 + 25));
    EXPECT_FALSE(ruler.HitTest(41, 60));
    ruler.Offset(100, 20);
    EXPECT_FALSE(ruler.HitTest(42, 52));
    EXPECT_TRUE(ruler.HitTest(142, 72));
    EXPECT_EQ(ruler.GetHitCell(), 0);
}

TEST(MeasureRuler, LabelsAreBarNumbersUpTo9999ThenBlank)
{
    CMeasureRuler ruler;
    ruler.SetLabels(0, 1920);
    for (int i = 0; i < CMeasureRuler::kCells; ++i) EXPECT_EQ(std::string(ruler.Label(i)), std::to_string(i + 1));
    // Cell 0 starts bar 9999, so cell 1 would be 10000 and goes blank.
    ruler.SetLabels(9998 * 1920, 1920);
    EXPECT_STREQ(ruler.Label(0), "9999");
    EXPECT_STREQ(ruler.Label(1), " ");
    EXPECT_STREQ(ruler.Label(8), " ");
    // Negative bars are blank too; the sum never overflows.
    ruler.SetLabels(-3840, 1920);
    EXPECT_STREQ(ruler.Label(0), " ");
    // Cell 2 starts at -3840 + 2 * 1920 = 0, which is bar 1.
    EXPECT_STREQ(ruler.Label(2), "1");
    // The start is 647 below the largest int, so adding even one cell of 245760 ticks would
    // overflow.
    ruler.SetLabels(2147483000, 245760);
    EXPECT_STREQ(ruler.Label(8), " ");
}

TEST(MeasureRuler, SnapsToCellsAndQuarterCells)
{
    CMeasureRuler ruler;
    ruler.SetCellTicks(1920);
    const struct {
        // Snapping up always moves on: a tick already on a line goes to the next one, as 1920 goes
        // to 3840, or to 2400 by quarter cells.
        int t, down, up, downBeat, upBeat;
    } cases[] = {
        {0, 0, 1920, 0, 480},         {1920, 1920, 3840, 1920, 2400}, {1921, 1920, 3840, 1920, 2400},
        {2161, 1920, 3840, 1920, 2400}, {3839, 1920, 3840, 3360, 3840}, {479, 0, 1920, 0, 480},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ruler.SnapDown(c.t), c.down) << c.t;
        EXPECT_EQ(ruler.SnapUp(c.t), c.up) << c.t;
        EXPECT_EQ(ruler.SnapDownBeat(c.t), c.downBeat) << c.t;
        EXPECT_EQ(ruler.SnapUpBeat(c.t), c.upBeat) << c.t;
    }
    // Level 0: 15-tick cells, quarter steps of 3.75 ticks, rounded as the
    // formula gives.
    ruler.SetCellTicks(15);
    // 5 lies past one step of 3.75, which rounds to 4. 7 is still short of the second step at 7.5,
    // so it gives 4 too.
    EXPECT_EQ(ruler.SnapDownBeat(5), 4);
    EXPECT_EQ(ruler.SnapDownBeat(7), 4);
    EXPECT_EQ(ruler.SnapDownBeat(1), 0);
    EXPECT_EQ(ruler.SnapUpBeat(1), 4);
    EXPECT_EQ(ruler.SnapUpBeat(3), 4);
    EXPECT_EQ(ruler.SnapDown(16), 15);
    // Level 1: 30-tick cells, quarter steps of 7.5 ticks.
    ruler.SetCellTicks(30);
    EXPECT_EQ(ruler.SnapDownBeat(6), 0);
    // Two steps of 7.5 make 15, the last line at or below 17.
    EXPECT_EQ(ruler.SnapDownBeat(17), 15);
    EXPECT_EQ(ruler.SnapUpBeat(9), 15);
}

}  // namespace
