// The effect record: reset state, copying, parameter tests, unit names,
// default ranges and unit conversion.
#include <gtest/gtest.h>

#include "fxoffline/DSPEffect.h"

namespace {

// Picture lists are checked only by count and by address, so a CObject with no members of its own
// will do.
struct FakeSprite : CObject {};

TEST(EffectRecord, NewRecordIsResetWithSixEmptyParameters)
{
    CDSPEffect effect;
    EXPECT_EQ(effect.m_version, 4);
    EXPECT_EQ(effect.m_type, 0);
    EXPECT_TRUE(effect.m_name.IsEmpty());
    EXPECT_TRUE(effect.m_secondName.IsEmpty());
    // Asserted rather than expected, because the loop below indexes up to 5 and a shorter array
    // must stop the test here.
    ASSERT_EQ(effect.m_shortNames.GetSize(), 6);
    ASSERT_EQ(effect.m_longNames.GetSize(), 6);
    for (int p = 0; p < 6; ++p) {
        EXPECT_TRUE(effect.m_shortNames[p].IsEmpty());
        EXPECT_EQ(effect.m_values[p], 0.0);
        EXPECT_EQ(effect.m_minimums[p], 0.0);
        EXPECT_EQ(effect.m_maximums[p], 1.0);
        EXPECT_EQ(effect.m_kinds[p], 0);
        // Unit 7 has an empty unit name, and neither the time test nor the frequency test accepts
        // it.
        EXPECT_EQ(effect.m_units[p], 7);
    }
}

TEST(EffectRecord, ResetKeepsPicturesAndRestoresNameArrays)
{
    CDSPEffect effect;
    FakeSprite sprite;
    effect.m_titlePictures.Add(&sprite);
    // Shrinking the array and changing the version give Reset something to undo; without that the
    // last two checks would hold even if it did nothing.
    effect.m_shortNames.SetSize(2);
    effect.m_version = 2;
    effect.Reset();
    EXPECT_EQ(effect.m_titlePictures.GetSize(), 1);
    EXPECT_EQ(effect.m_shortNames.GetSize(), 6);
    EXPECT_EQ(effect.m_version, 4);
}

TEST(EffectRecord, CopyTakesEverythingButTheVersionAndReplacesPictures)
{
    FakeSprite a, b, c;
    CDSPEffect source;
    source.SetType(4);
    source.m_name = "My Echo";
    source.m_values[2] = 0.75;
    // SetType(4) puts unit 3 in this slot and 0.5 in m_values[2], so finding 5 and 0.75 in the
    // target proves that edited fields are copied, not rebuilt from the type.
    source.m_units[0] = 5;
    source.m_titlePictures.Add(&a);
    source.m_paramPictures[3].Add(&b);

    CDSPEffect target;
    target.m_version = 2;
    // The source has no picture in this slot, so a Copy that appended to the lists, or skipped
    // empty ones, would leave this sprite behind.
    target.m_paramPictures[0].Add(&c);
    target.Copy(source);

    EXPECT_EQ(target.m_version, 2);
    EXPECT_EQ(target.m_type, 4);
    EXPECT_EQ(target.m_name, "My Echo");
    EXPECT_EQ(target.m_secondName, "Delay");
    EXPECT_EQ(target.m_longNames[0], "Delay Time");
    EXPECT_EQ(target.m_shortNames[1], "Fine");
    EXPECT_EQ(target.m_values[2], 0.75);
    EXPECT_EQ(target.m_minimums[1], -50.0);
    EXPECT_EQ(target.m_maximums[1], 50.0);
    EXPECT_EQ(target.m_kinds[2], 2);
    EXPECT_EQ(target.m_units[0], 5);
    ASSERT_EQ(target.m_titlePictures.GetSize(), 1);
    // The address must match: Copy shares the sprite pointer and does not clone the object.
    EXPECT_EQ(target.m_titlePictures[0], &a);
    EXPECT_TRUE(target.m_paramPictures[0].IsEmpty());
    ASSERT_EQ(target.m_paramPictures[3].GetSize(), 1);
    EXPECT_EQ(target.m_paramPictures[3][0], &b);
}

TEST(EffectRecord, CopyOntoItselfChangesNothing)
{
    FakeSprite sprite;
    CDSPEffect effect;
    effect.SetType(23);
    effect.m_titlePictures.Add(&sprite);
    // Source and target lists are the same object here, so emptying the target before reading the
    // source would lose the picture.
    effect.Copy(effect);
    EXPECT_EQ(effect.m_type, 23);
    EXPECT_EQ(effect.m_longNames[0], "Starting Frequency (KHz.)");
    EXPECT_EQ(effect.m_titlePictures.GetSize(), 1);
}

TEST(EffectRecord, TimeAndFrequencyParametersByUnit)
{
    CDSPEffect effect;
    const short units[6] = {0, 6, 7, 9, 11, 8};
    for (int p = 0; p < 6; ++p)
        effect.m_units[p] = units[p];
    const bool time[6] = {true, true, false, false, false, false};
    const bool frequency[6] = {false, false, false, true, true, false};
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(effect.IsTimeParam(p) != 0, time[p]) << p;
        EXPECT_EQ(effect.IsFrequencyParam(p) != 0, frequency[p]) << p;
    }
    // Six slots cannot hold all the unit codes of interest, so 10 takes the place of 8 afterwards;
    // frequency units are then 9, 10 and 11.
    effect.m_units[5] = 10;
    EXPECT_TRUE(effect.IsFrequencyParam(5));
    EXPECT_FALSE(effect.IsTimeParam(6));
    EXPECT_FALSE(effect.IsTimeParam(-1));
    EXPECT_FALSE(effect.IsFrequencyParam(-1));
    EXPECT_FALSE(effect.IsFrequencyParam(6));
}

TEST(EffectRecord, UnitNamesAndDefaultRanges)
{
    const struct {
        int unit;
        const char* name;
        double maximum;
    } rows[] = {
        {0, "(ms)", 100},   {1, "(sec)", 10},    {2, "(ticks)", 100}, {3, "(16th)", 32},
        {4, "(8th triplets)", 32}, {5, "(beats)", 32}, {6, "(bars)", 32}, {7, "", 100},
        {8, "", 100},       {9, "", 20000},      {10, "", 20},        {11, "", 127},
        {-1, "", 100},      {12, "", 100},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CDSPEffect::GetUnitName(row.unit), row.name) << row.unit;
        // No row expects -5, so an output that GetDefaultRange fails to write shows up as a
        // mismatch.
        double minimum = -5, maximum = -5;
        CDSPEffect::GetDefaultRange(row.unit, minimum, maximum);
        EXPECT_EQ(minimum, 0.0) << row.unit;
        EXPECT_EQ(maximum, row.maximum) << row.unit;
    }
}

TEST(EffectUnits, WorkedConversions)
{
    // Tempo is in beats per minute and a beat has 480 ticks. At 120 a second holds two beats,
    // which makes 960 ticks or half of a four-beat bar.
    const struct {
        double value;
        int from, to;
        double tempo, expected;
    } rows[] = {
        {2, 3, 3, 90, 2},         // sixteenths to sixteenths
        {1, 5, 0, 120, 500},      // a beat in ms
        {1, 1, 2, 120, 960},      // a second in ticks
        {1, 1, 6, 120, 0.5},      // a second in bars
        {7, 7, 9, 120, 7},        // plain to hertz passes the number through
        {1, 6, 1, 60, 4},         // a bar of 4 beats at 60
        {3, 4, 5, 100, 1},        // three eighth triplets make a beat
        {480, 2, 5, 77, 1},       // 480 ticks make a beat at any tempo
        {250, 0, 1, 120, 0.25},
        {2, 3, 11, 120, 0.25},    // into a non-time unit: the seconds
        {0.25, 9, 3, 120, 2},     // from a non-time unit: the number taken as seconds
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(CDSPEffect::ConvertUnits(row.value, row.from, row.to, row.tempo), row.expected)
            << row.value << " from " << row.from << " to " << row.to << " at " << row.tempo;
}

TEST(EffectUnits, TimeUnitsRoundTripAtAnyTempo)
{
    const double tempos[] = {33.3, 60, 90, 120, 174.5, 300};
    const double values[] = {0, 0.37, 1, 13, 2000};
    for (double tempo : tempos)
        for (int unit = 0; unit <= 6; ++unit)
            for (int via = 0; via <= 6; ++via)
                for (double value : values) {
                    // Compared exactly: converting a unit to itself must return the number without
                    // any rounding.
                    EXPECT_EQ(CDSPEffect::ConvertUnits(value, unit, unit, tempo), value);
                    const double there = CDSPEffect::ConvertUnits(value, unit, via, tempo);
                    // The tolerance grows with the value, since two conversions round in
                    // proportion to it: 1e-12 for 0, about 2e-9 for 2000.
                    EXPECT_NEAR(CDSPEffect::ConvertUnits(there, via, unit, tempo), value, 1e-12 * (1 + value))
                        << unit << " via " << via << " at " << tempo;
                }
}

}  // namespace
