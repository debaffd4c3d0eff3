// The FX Studio's value arithmetic: knob places and value texts by control
// kind, note names and frequencies, and the value a mouse height gives.
#include <gtest/gtest.h>

#include <cmath>

#include "fxoffline/EffectUnits.h"
#include "rooms/FxValues.h"

namespace {

using namespace fxvalues;

std::string Named(unsigned id) { return "#" + std::to_string(id); }

TEST(FxValuesTest, KnobStandsByValueWithinTheRange)
{
    const struct {
        double value, minimum, maximum;
        int offset;
    } cases[] = {
        {10, 0, 10, 0},      // the maximum at the top
        {0, 0, 10, 101},     // the minimum at the bottom
        {5, 0, 10, 50},      // truncated toward zero
        {-3, 0, 10, 101},    // below the range: the nearer end
        {25, 0, 10, 0},      // above it
        {4, 4, 4, 101},      // a range of one point: the bottom, no division by zero
        {4, 6, 2, 101},      // a range upside down likewise
        {NAN, 0, 10, 101},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KnobOffset(c.value, c.minimum, c.maximum, 101), c.offset) << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST(FxValuesTest, ValueTextByControlKind)
{
    const struct {
        double value;
        short kind, unit;
        const char* text;
    } cases[] = {
        {3.9, kKindInteger, kUnitMs, "3"},
        {60, kKindInteger, kUnitNote, "C4"},
        {0.5, kKindSwitch, kUnitPlain, "#369"},  // exactly 0.5 is Off
        {0.51, kKindSwitch, kUnitPlain, "#368"},
        {0.5, kKindDelayMode, kUnitPlain, "#371"},  // exactly 0.5 is Rand
        {0.665, kKindTail, kUnitPlain, "#372"},
        {0.666, kKindTail, kUnitPlain, "#373"},  // the middle text
        {1.333, kKindTail, kUnitPlain, "#374"},
        {2, kKindVolumeMode, kUnitPlain, "#375"},
        {1, kKindFilterType, kUnitPlain, "#377"},
        {0, kKindSpeed, kUnitPlain, "#379"},
        {2, kKindCurve, kUnitPlain, "#898"},
        {9.9999, kKindReal, kUnitPlain, "10.000"},  // "%4.3f" rounds in print
        {999.99, kKindReal, kUnitPlain, "1000.0"},  // "%4.1f"
        {1000, kKindNote, kUnitPlain, "1000"},      // "%4.0f"
        {12.5, kKindReal, kUnitPlain, "12.50"},
        {-20, kKindReal, kUnitPlain, "-10.000"},    // below the range: its minimum
        {3, kKindNone, kUnitPlain, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaderText(c.value, -10, 2000, c.kind, c.unit, Named), c.text) << c.value << " kind " << c.kind;
}

TEST(FxValuesTest, NoteNamesAndFrequencies)
{
    const struct {
        double note;
        const char* name;
    } names[] = {{60, "C4"}, {0, "C-1"}, {69, "A4"}, {61.9, "C#4"}, {-1, "?-1"}, {-12, "C-2"}, {-13, "?-2"}, {127, "G9"}};
    for (const auto& c : names) EXPECT_EQ(FormatNoteName(c.note), c.name) << c.note;
    EXPECT_DOUBLE_EQ(NoteToHertz(69), 440.0);
    EXPECT_NEAR(NoteToHertz(60), 261.6, 0.05);
    EXPECT_NEAR(NoteToHertz(81), 880.0, 0.01);
    const struct {
        double hertz;
        int note;
    } notes[] = {{440.0, 69}, {100000.0, 126}, {1e9, 126}, {261.6, 60}, {8.0, 0}, {450.0, 69}, {455.0, 70}};
    for (const auto& c : notes) EXPECT_EQ(HertzToNote(c.hertz), c.note) << c.hertz;
}

TEST(FxValuesTest, ValueFromTheMouseHeightByKind)
{
    const struct {
        int below;
        double minimum, maximum;
        short kind;
        double value;
    } cases[] = {
        {0, 0, 10, kKindReal, 10},          // the top of the travel: the maximum
        {101, 0, 10, kKindReal, 0},         // y 380 and below: the minimum
        {-40, 0, 10, kKindReal, 10},        // above y 279
        {300, 0, 10, kKindReal, 0},
        {66, 0, 10, kKindInteger, 3},       // 3.47 -> 3
        {101 - 35, -10, 0, kKindInteger, -7},  // -6.53 -> -7
        {50, 0, 1, kKindSwitch, 1},         // 0.505 -> On
        {80, 0, 2, kKindFilterType, 0},     // 0.416
        {40, 0, 2, kKindFilterType, 1},     // 1.208
        {20, 0, 2, kKindCurve, 2},          // 1.604
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ValueFromDrop(c.below, 101, c.minimum, c.maximum, c.kind), c.value) << c.below << " kind " << c.kind;
    // Halves round away from zero.
    EXPECT_DOUBLE_EQ(ValueFromDrop(0, 101, 3.5, 3.5, kKindInteger), 4.0);
    EXPECT_DOUBLE_EQ(ValueFromDrop(0, 101, -3.5, -3.5, kKindInteger), -4.0);
    // A range typed as wide as a double goes: every point of the travel is a number in it.
    for (int below : {0, 50, 101}) {
        const double v = ValueFromDrop(below, 101, -1e308, 1e308, kKindReal);
        EXPECT_TRUE(v >= -1e308 && v <= 1e308) << below << " gives " << v;
    }
}

}  // namespace
