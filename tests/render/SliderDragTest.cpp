/*
 * Checks the arithmetic that turns a mouse drag into a pan, volume, transpose, tempo or crossfader
 * value. Most of it runs through plain functions that take a start value and a pointer offset.
 * TempoDrag instead keeps state between calls, so Begin must set the start tempo and pointer
 * position before Move is asked for a tempo. No window or skin is needed.
 */
#include "render/SongUISliderDrag.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SliderDrag, PanVolumeAndPitchFollowThePointerWithinTheirRanges)
{
    // Pan is held to 0..127, volume to 0..100 and transpose to -24..24. Transpose moves one step
    // for two pixels, rounded towards zero: 5 gives 2, and 1 or -1 gives 0.
    struct Case {
        int (*drag)(int, int);
        int start, offset, want;
    } const cases[] = {
        {PanAfterDrag, 120, 20, 127},      {PanAfterDrag, 64, -10, 54},        {PanAfterDrag, 5, -20, 0},
        {VolumeAfterDrag, 75, 30, 100},    {VolumeAfterDrag, 10, -11, 0},      {VolumeAfterDrag, 50, 3, 53},
        {TransposeAfterDrag, 0, 5, 2},     {TransposeAfterDrag, 0, 1, 0},      {TransposeAfterDrag, 0, -5, -2},
        {TransposeAfterDrag, 0, -1, 0},    {TransposeAfterDrag, 20, 40, 24},   {TransposeAfterDrag, -20, -40, -24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.drag(c.start, c.offset), c.want) << c.start << " + " << c.offset;
}

TEST(SliderDrag, TempoStopsAtTheFloorAndTurnsBackAtOnce)
{
    TempoDrag drag;
    drag.Begin(25.0f, 100);
    int tempo = 0;
    // From 25 at x 100 the floor of 20 is reached at x 95, and the last five moves stay there.
    for (int x = 99; x >= 90; --x)
        tempo = drag.Move(x);
    EXPECT_EQ(tempo, 20);
    // The floor moves the drag's reference along with the pointer: three pixels right of 90 give
    // 23 at once, where counting from the press would give 18, still pinned.
    EXPECT_EQ(drag.Move(93), 23);
    EXPECT_EQ(drag.Move(95), 25);

    drag.Begin(990.5f, 0);
    EXPECT_EQ(drag.Move(30), 999);
    // The ceiling of 999 does not move the reference: 990.5 less 3 is 987.5, cut to 987.
    EXPECT_EQ(drag.Move(-3), 987);
}

TEST(SliderDrag, ANewDragIsNotPinnedByAnEarlierFloor)
{
    TempoDrag drag;
    drag.Begin(22.0f, 50);
    drag.Move(40);  // pinned at 20
    drag.Begin(120.0f, 200);
    EXPECT_EQ(drag.Move(199), 119);
}

TEST(SliderDrag, CrossfaderKnobAndDrag)
{
    // The knob travels 102 pixels for 200 positions, rounded down: 199 * 51 / 100 is 101.
    struct Knob {
        int position, offset;
    } const knobs[] = {{0, 0}, {100, 51}, {199, 101}, {200, 102}};
    for (const Knob& k : knobs)
        EXPECT_EQ(CrossfaderKnobOffset(k.position), k.offset) << k.position;

    // The inverse scale, cut towards zero: 52 * 100 / 51 is 101, and -10 gives -19. The sums below
    // are then held to 0..200.
    EXPECT_EQ(CrossfaderDragDelta(52), 101);
    EXPECT_EQ(CrossfaderDragDelta(-10), -19);
    EXPECT_EQ(CrossfaderAfterDrag(50, CrossfaderDragDelta(52)), 151);
    EXPECT_EQ(CrossfaderAfterDrag(100, CrossfaderDragDelta(52)), 200);
    EXPECT_EQ(CrossfaderAfterDrag(5, CrossfaderDragDelta(-10)), 0);
}

// A drag starts from the position before the song's stretch: set again it
// gives back what the song holds, so moves that go nowhere change nothing.
TEST(SliderDrag, CrossfaderDragStartsBeforeTheStretch)
{
    struct Case { int stored, start; } const cases[] = {
        {0, 0}, {50, 50}, {100, 100}, {101, 100}, {102, 101}, {153, 150}, {156, 153}, {199, 196}, {200, 197}};
    for (const Case& c : cases) EXPECT_EQ(CrossfaderBeforeStretch(c.stored), c.start) << c.stored;
    // What the song stretches (1.02 above the centre) comes back unchanged.
    for (int set = 0; set <= 200; ++set) {
        // Stored values are compared, not the set ones: the table takes 200 back to 197, so a set
        // value need not return itself.
        const int stored = CrossfaderStretch(set);
        EXPECT_EQ(CrossfaderStretch(CrossfaderBeforeStretch(stored)), stored) << set;
    }
}

}  // namespace
