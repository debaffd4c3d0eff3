/*
 * Checks the arithmetic that sizes a help bubble from measured texts and places it on the screen,
 * with plain numbers and no window. Placement starts from the anchor, or from the cursor or the
 * screen's middle without one, keeps the bubble inside the screen and then moves it sideways if it
 * would lie under the cursor.
 */
#include "render/BubblePlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(BubblePlacement, SizesFromMeasuredTexts)
{
    // Heading wider than the text: title + 12 + (note + 4), then 8 pixels a side.
    BubbleSize s = BubbleSizeForEntry({100, 14}, {80, 12}, {150, 40});
    // The heading comes to 196 and beats the text's 150, so the width is 212; the height is 73.
    EXPECT_EQ(s.cx, 100 + 12 + 84 + 16);
    EXPECT_EQ(s.cy, 14 + 3 + 40 + 16);
    // Text wider than the heading; the note sets the heading's height.
    s = BubbleSizeForEntry({50, 12}, {20, 15}, {250, 60});
    EXPECT_EQ(s.cx, 250 + 16);
    EXPECT_EQ(s.cy, 15 + 3 + 60 + 16);
    // The short text alone.
    s = BubbleSizeForText({70, 14});
    // A lone text has smaller margins, 9 pixels across and 8 down.
    EXPECT_EQ(s.cx, 79);
    EXPECT_EQ(s.cy, 22);
}

struct PlaceCase {
    const char* name;
    BubblePlaceInput in;
    BubbleRect want;
};

// Leaves the cursor and the screen size at their defaults; the expected places below rest on a
// screen of 640 x 480.
BubblePlaceInput Anchor(int x, int y, int width, int originX = 0, int originY = 0)
{
    BubblePlaceInput in;
    in.size = {100, 40};
    in.hasAnchor = true;
    in.anchorX = x, in.anchorY = y, in.anchorWidth = width;
    in.originX = originX, in.originY = originY;
    return in;
}

BubblePlaceInput WithCursor(BubblePlaceInput in, int x, int y)
{
    in.hasCursor = true;
    in.cursorX = x, in.cursorY = y;
    return in;
}

TEST(BubblePlacement, StandsAboveTheAnchorInsideTheScreenAndOffTheCursor)
{
    BubblePlaceInput noAnchor;
    noAnchor.size = {100, 40};
    BubblePlaceInput wide = Anchor(300, 200, 40);
    wide.screenWidth = 800, wide.screenHeight = 600;
    // An anchor at 300, 40 wide, puts the left edge at 320. The bubble counts as under the cursor
    // from 24 pixels left of it, so 296 moves it and 295 doesn't. It then starts 12 right of the
    // cursor, 330 + 12 = 342. With the cursor at 600 that would end at 712, so it ends 12 left of
    // the cursor instead, at 588.
    const PlaceCase cases[] = {
        {"left edge at the anchor's middle, bottom on its top", Anchor(300, 200, 40), {320, 160, 420, 200}},
        {"the layout origin moves it", Anchor(300, 200, 40, 80, 60), {400, 220, 500, 260}},
        {"near the right edge it ends at the screen edge", Anchor(600, 200, 30), {540, 160, 640, 200}},
        {"above the top it drops to y 3", Anchor(100, 20, 20), {110, 3, 210, 43}},
        {"below the bottom it rises to 3 above it", Anchor(100, 700, 20), {110, 437, 210, 477}},
        {"no anchor: up and right of the cursor", WithCursor(noAnchor, 100, 200), {135, 165, 235, 205}},
        {"no anchor, no cursor: the middle of the screen", noAnchor, {270, 220, 370, 260}},
        {"a cursor inside the grown bubble pushes it right of the cursor",
         WithCursor(Anchor(300, 200, 40), 330, 190), {342, 160, 442, 200}},
        {"a cursor 24 pixels left of it still counts", WithCursor(Anchor(300, 200, 40), 296, 195), {308, 160, 408, 200}},
        {"a cursor further away leaves it", WithCursor(Anchor(300, 200, 40), 295, 195), {320, 160, 420, 200}},
        {"pushed past the right edge it goes left of the cursor",
         WithCursor(Anchor(560, 200, 40), 600, 190), {488, 160, 588, 200}},
        {"the screen size counts", wide, {320, 160, 420, 200}},
    };
    for (const PlaceCase& c : cases) {
        const BubbleRect r = PlaceBubble(c.in);
        EXPECT_EQ(r.left, c.want.left) << c.name;
        EXPECT_EQ(r.top, c.want.top) << c.name;
        EXPECT_EQ(r.right, c.want.right) << c.name;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.name;
    }
}

}  // namespace
