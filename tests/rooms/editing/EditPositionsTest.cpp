// The Editing Studio's position arithmetic: bars, beats and ticks, typed
// position entry as key sequences, the quantize grid and the marker strip's beat.
#include <gtest/gtest.h>

#include <initializer_list>

#include "rooms/editing/EditPositions.h"

namespace {

using editpos::BarBeatTick;
using editpos::CounterEntry;

// Ticks are converted to bar, beat and tick and back, with parts out of range held at their
// limits, and typed entry is tested one key at a time. CounterEntry edits the value it is given
// and keeps its own field and first-digit state between keys, so the order of the keys matters and
// each scenario starts with a fresh Typed. The grid and marker strip functions are checked against
// fixed results.
TEST(EditPositions, ConvertBetweenTicksAndBarBeatTick)
{
    // 5000 is 2 * 1920 + 2 * 480 + 200, and bar and beat count from 1, which gives 3, 3, 200.
    const BarBeatTick v = editpos::TicksToBarBeatTick(5000);
    EXPECT_EQ(v.bar, 3);
    EXPECT_EQ(v.beat, 3);
    EXPECT_EQ(v.tick, 200);
    struct Case {
        int bar, beat, tick;
        unsigned ticks;
    } cases[] = {
        {3, 3, 200, 5000},
        {0, 1, 0, 0},        // bar below 1 counts as 1
        {-5, 1, 10, 10},
        {2, 7, 0, 1920 + 3 * 480},  // beat 7 -> 4
        {1, 0, 0, 0},        // beat 0 -> 1
        {1, 1, 600, 479},    // tick 600 -> 479
        {1, 1, -3, 0},
        // A typed bar beyond the 16-bit range is held there: no position wraps past 2^32.
        {2236963, 1, 0, 32766u * 1920},
        {2147483647, 4, 479, 32766u * 1920 + 3 * 480 + 479},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editpos::BarBeatTickToTicks(c.bar, c.beat, c.tick), c.ticks) << c.bar << ":" << c.beat << ":" << c.tick;
}

// Pairs a position with its entry state. Keys are Windows virtual-key codes: 8 Backspace, 9 Tab,
// 13 Enter, 27 Esc, 37 to 40 Left, Up, Right and Down, 96 to 105 the keypad digits, 110 the keypad
// decimal point.
struct Typed {
    BarBeatTick value;
    CounterEntry entry;
    // Holds the outcome of the latest key only.
    CounterEntry::Outcome last = CounterEntry::kGoOn;
    void Keys(std::initializer_list<unsigned> keys)
    {
        for (unsigned k : keys) last = entry.Key(k, value);
    }
    // Nothing is clamped here, so a beat of 5 or a tick of 480 counts on into the next bar or
    // beat. The carry checks convert the result back for that reason.
    unsigned Ticks() const { return (value.bar - 1) * 1920u + (value.beat - 1) * 480u + value.tick; }
};

TEST(CounterEntryKeys, DigitsBuildTheBarFromTheFirstDigit)
{
    Typed t;
    t.value = {5, 1, 0};
    // The first digit replaces the old 5, so the bar is 12 and not 512.
    t.Keys({'1', '2'});
    EXPECT_EQ(t.value.bar, 12);
    Typed four;
    four.Keys({'1', '2', '3', '4'});
    EXPECT_EQ(four.value.bar, 234) << "only the last three digits stay";
    Typed keypad;
    keypad.Keys({96 + 4, 96 + 2});
    EXPECT_EQ(keypad.value.bar, 42);
    Typed zero;
    zero.Keys({'0'});
    EXPECT_EQ(zero.value.bar, 1) << "bar 0 becomes 1";
}

TEST(CounterEntryKeys, BackspaceBeatAndTickFields)
{
    Typed t;
    t.value = {7, 3, 0};
    t.Keys({8});
    EXPECT_EQ(t.value.bar, 1);
    // The next digit typed will start a new number again.
    EXPECT_TRUE(t.entry.firstDigit);

    // Tab and Left go to the next field to the right: bar, beat, tick, bar.
    Typed beat;
    beat.value = {1, 2, 0};
    beat.Keys({9});
    EXPECT_EQ(beat.entry.field, 1);
    beat.Keys({'7'});
    EXPECT_EQ(beat.value.beat, 2) << "a beat digit outside 1..4 is ignored";
    beat.Keys({'3'});
    EXPECT_EQ(beat.value.beat, 3);
    beat.Keys({37});
    EXPECT_EQ(beat.entry.field, 2);
    beat.Keys({'9', '9', '9'});
    EXPECT_EQ(beat.value.tick, 479) << "a tick above 479 is capped";
    beat.Keys({110});
    EXPECT_EQ(beat.entry.field, 0) << "the tick field wraps to the bar";
    beat.Keys({39});
    EXPECT_EQ(beat.entry.field, 2) << "Right goes back, the bar wraps to the tick";
}

TEST(CounterEntryKeys, UpCarriesThroughThePositionAndEscRestores)
{
    Typed beat;
    beat.value = {1, 4, 0};
    beat.entry.field = 1;
    beat.Keys({38});
    EXPECT_EQ(editpos::TicksToBarBeatTick(beat.Ticks()).bar, 2);
    EXPECT_EQ(editpos::TicksToBarBeatTick(beat.Ticks()).beat, 1);
    Typed tick;
    tick.value = {1, 1, 479};
    tick.entry.field = 2;
    tick.Keys({38});
    EXPECT_EQ(tick.Ticks(), 480u);
    Typed bottom;
    bottom.Keys({40});
    EXPECT_EQ(bottom.value.bar, 1);
    Typed top;
    top.value = {999, 1, 0};
    // Typed stepping stops at 999, well below the bar limit of the tick conversion.
    top.Keys({38});
    EXPECT_EQ(top.value.bar, 999);
    Typed esc;
    esc.Keys({27});
    EXPECT_EQ(esc.last, CounterEntry::kRestore);
    esc.Keys({13});
    EXPECT_EQ(esc.last, CounterEntry::kEnd);
}

TEST(EditPositions, QuantizeGridByChoiceAndZoomLevel)
{
    // Each choice halves the one before, from a whole bar down to 15 ticks.
    const int byChoice[8] = {1920, 960, 480, 240, 120, 60, 30, 15};
    for (int choice = 0; choice < 8; ++choice) EXPECT_EQ(editpos::QuantizeGrid(choice, 0), byChoice[choice]);
    struct Case {
        int level, grid;
    } zoom[] = {{0, 15}, {2, 60}, {6, 960}, {7, 1920}, {9, 1920}, {14, 1920}};
    // Choice 8 follows the zoom: 15 ticks doubled once per level, so level 2 gives 60, and from
    // level 7 on it stays at 1920.
    for (const Case& c : zoom) EXPECT_EQ(editpos::QuantizeGrid(8, c.level), c.grid) << c.level;
}

TEST(EditPositions, MarkerStripRoundsToTheNearestBeatAndDrawKinds)
{
    EXPECT_EQ(editpos::NearestBeat(700), 480u);
    EXPECT_EQ(editpos::NearestBeat(200), 0u);
    // 720 is exactly halfway between 480 and 960, and a tie goes up.
    EXPECT_EQ(editpos::NearestBeat(720), 960u);
    EXPECT_EQ(editpos::DrawKindFor(0), 1);
    EXPECT_EQ(editpos::DrawKindFor(1), 2);
    EXPECT_EQ(editpos::DrawKindFor(4), 7);
    EXPECT_EQ(editpos::DrawKindFor(9), 2);
}

}  // namespace
