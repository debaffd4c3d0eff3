// Frames of the Remixing Studio's knobs, tempo dial, beat and bar lamps and
// turntables, and the tempo display's number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/KnobFrames.h"

using namespace knobframes;

TEST(KnobFrames, ValueToFrameTable)
{
    struct Row {
        const char* what;
        // Taking the function as a column lets one loop check all three knobs, whose expected
        // frames run from 0 to 20.
        int (*frame)(int);
        int value;
        int expected;
    };
    // Pan and volume look at the low 8 bits only, before the clamp: 256 + 64 counts as 64, and -1
    // counts as 255 and ends at frame 20, not 0. Pitch keeps its sign, so -30 ends at frame 0.
    const Row rows[] = {
        {"pan 0", PanKnobFrame, 0, 0},
        {"pan 64", PanKnobFrame, 64, 10},
        {"pan 127", PanKnobFrame, 127, 20},
        {"pan 255 clamps", PanKnobFrame, 255, 20},
        {"pan low 8 bits of 256+64", PanKnobFrame, 256 + 64, 10},
        {"volume 0", VolumeKnobFrame, 0, 0},
        {"volume 75", VolumeKnobFrame, 75, 15},
        {"volume 100 clamps 21 to 20", VolumeKnobFrame, 100, 20},
        {"volume low 8 bits of -1 (255)", VolumeKnobFrame, -1, 20},
        {"pitch -24", PitchKnobFrame, -24, 0},
        {"pitch 0", PitchKnobFrame, 0, 10},
        {"pitch +24 (20.57)", PitchKnobFrame, 24, 20},
        {"pitch -30 truncates toward zero then clamps", PitchKnobFrame, -30, 0},
        {"pitch +60 clamps", PitchKnobFrame, 60, 20},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.frame(row.value), row.expected) << row.what;
}

TEST(KnobFrames, TempoDialFrameAndText)
{
    struct Row {
        float bpm;
        int frame;
        const char* text;
    };
    // Only the frame is limited, never the text: 300 picks the same frame as 210 but still reads
    // "300". Whole tempos show no decimal, others show one; 15.25 lies exactly between 15.2 and
    // 15.3 and must come out as 15.2.
    const Row rows[] = {
        {120.0f, 12, "120"},
        {97.5f, 9, "97.5"},
        {300.0f, 22, "300"},  // limited to 210 first: frame 23 is never chosen
        {210.0f, 22, "210"},
        {5.0f, 0, "5"},
        {-1000.0f, 0, "-1000"},
        {6.0f, 0, "6"},
        {15.25f, 1, "15.2"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TempoDialFrame(row.bpm), row.frame) << row.bpm;
        EXPECT_EQ(TempoNumberText(row.bpm), row.text) << row.bpm;
    }
}

TEST(KnobFrames, TempoThatIsNoOrdinaryNumberStaysInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Comparisons with NaN are false, so a plain clamp can let it through to the conversion to
    // int, which is undefined for it. Frame 0 is the fixed answer.
    EXPECT_EQ(TempoDialFrame(nan), 0);
    EXPECT_EQ(TempoDialFrame(inf), 22);
    EXPECT_EQ(TempoDialFrame(-inf), 0);
    // A whole number beyond int's range takes the decimal form instead of overflowing.
    EXPECT_EQ(TempoNumberText(1e10f), "10000000000.0");
}

TEST(KnobFrames, BeatLampClampsToOneToFour)
{
    const int beats[] = {-3, 0, 1, 2, 3, 4, 5, 99};
    // Entry i belongs to beats[i]. Beat 1 is frame 0, so beat 4 is frame 3, and values outside
    // take the nearer end.
    const int frames[] = {0, 0, 0, 1, 2, 3, 3, 3};
    for (size_t i = 0; i < std::size(beats); ++i)
        EXPECT_EQ(BeatLampFrame(beats[i]), frames[i]) << beats[i];
}

TEST(KnobFrames, BarPulseFrames)
{
    struct Row {
        int bar, first, second;
    };
    // The bars repeat in groups of 16. Bars 1 to 8 of a group use frames 1 to 8 and bars 9 to 16
    // use frames 10 to 17, so bar 32, the 16th of its group, gives 17. Frame 9 comes as the second
    // frame on a group's first bar and for bars of 0 and below; -1 means no second frame.
    const Row rows[] = {
        {0, 0, 9},  {1, 1, 9},   {2, 2, -1},  {8, 8, -1},  {9, 10, -1}, {16, 17, -1},
        {17, 1, 9}, {18, 2, -1}, {32, 17, -1}, {33, 1, 9}, {-5, 0, 9},
    };
    for (const Row& row : rows) {
        const BarPulseFrames f = BarPulse(row.bar);
        EXPECT_EQ(f.first, row.first) << row.bar;
        EXPECT_EQ(f.second, row.second) << row.bar;
    }
}

TEST(KnobFrames, TurntablesSpinInOppositeOrders)
{
    struct Row {
        int turntable, spin, counter, frame;
    };
    // Only the sign of spin counts, and it means opposite directions on the two turntables. At
    // counter 3 one direction gives 3 and the other 8 - 3 = 5; counter 8 wraps to 0. No spin gives
    // -1.
    const Row rows[] = {
        {0, -1, 3, 3}, {0, 1, 3, 5},   {0, 0, 3, -1},
        {1, 1, 3, 3},  {1, -1, 3, 5},  {1, 0, 3, -1},
        {0, -5, 0, 0}, {0, 5, 8, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TurntableSpinFrame(row.turntable, row.spin, row.counter), row.frame)
            << row.turntable << " " << row.spin << " " << row.counter;
}

TEST(KnobFrames, PositionCounterFields)
{
    struct Row {
        unsigned long ticks;
        bool showTicks;
        const char *bars, *beats, *ticks_;
    };
    // A beat has 480 ticks and a bar 1920, and bars and beats count from 1. So 3840 + 1440 + 57
    // ticks are bar 3, beat 4, tick 57. From bar 1000 on only the bar field turns to dashes.
    const Row rows[] = {
        {0, true, "  1", "1", "000"},
        {0, false, "  1", "1", "---"},
        {479, true, "  1", "1", "479"},
        {480 + 9, true, "  1", "2", "009"},
        {1920 * 2 + 480 * 3 + 57, true, "  3", "4", "057"},
        {1920UL * 998, true, "999", "1", "000"},
        {1920UL * 999, true, "---", "1", "000"},  // bar 1000 and beyond
        {0xFFFFFFFFUL, false, "---", "1", "---"},  // 255 ticks into a bar
    };
    for (const Row& row : rows) {
        const CounterFields f = PositionCounterFields(row.ticks, row.showTicks);
        EXPECT_EQ(f.bars, row.bars) << row.ticks;
        EXPECT_EQ(f.beats, row.beats) << row.ticks;
        EXPECT_EQ(f.ticks, row.ticks_) << row.ticks;
    }
    EXPECT_EQ(CounterGlyphCell('0'), 0);
    EXPECT_EQ(CounterGlyphCell('9'), 9);
    EXPECT_EQ(CounterGlyphCell('-'), 10);
    EXPECT_EQ(CounterGlyphCell(' '), 11);
    // Characters without a glyph share the blank's cell.
    EXPECT_EQ(CounterGlyphCell('x'), 11);
}
