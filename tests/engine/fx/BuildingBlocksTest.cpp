// Oscillator, soft clipper, filter section, one-pole low pass and the
// processor probes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/CpuProbe.h"
#include "engine/FilterSection.h"
#include "engine/Lfo.h"
#include "engine/OnePoleLowpass.h"
#include "engine/SoftClip.h"

namespace {

TEST(SoftClip, DefaultCurveMapsKneeToLimitOntoKneeToFullScale)
{
    SoftClipDefaults();
    const struct {
        int32_t in, out;
    } cases[] = {
        {0, 0},
        {7968934, 7968934},       // the knee itself passes
        {-7968934, -7968934},
        {8598061, 8178643},       // 7,968,934 + trunc(419,418 x 629,127 / 1,258,253)
        {-8598061, -8178643},
        {9227187, 8388352},       // the limit reaches full scale
        {9227188, 8388352},
        {-9227188, -8388352},
        {2147483647, 8388352},
        {-2147483647 - 1, -8388352},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, SoftClipSample(c.in)) << c.in;
}

TEST(SoftClip, SettingsChangeUntilTheDefaultsAreRestored)
{
    SetSoftClip(0.5, 0.6);
    EXPECT_EQ(4194176, SoftClipCurrent().positiveKnee);
    EXPECT_EQ(8388352, SoftClipSample(5100000));
    SoftClipDefaults();
    EXPECT_EQ(7968934, SoftClipCurrent().positiveKnee);
    EXPECT_EQ(-9227187, SoftClipCurrent().negativeLimit);
    EXPECT_EQ(1258253, SoftClipCurrent().span);
    EXPECT_EQ(5100000, SoftClipSample(5100000));
}

TEST(Lfo, SineStartsAtHalfAndRisesToOneAfterAQuarterPeriod)
{
    Lfo lfo;
    LfoInitSine(&lfo, 1.0f, 44100.0f, 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(6.283185307179586 / 44100.0), lfo.step);
    EXPECT_EQ(0.5f, LfoTick(&lfo));
    float previous = 0.5f;
    for (int i = 1; i < 11025; ++i) {
        const float v = LfoTick(&lfo);
        ASSERT_GE(v, previous) << i;
        previous = v;
    }
    EXPECT_NEAR(1.0f, LfoTick(&lfo), 1e-6);
    // The phase wraps after a full turn and the oscillator repeats.
    for (int i = 0; i < 44100 * 3 / 4 - 1; ++i)
        LfoTick(&lfo);
    EXPECT_NEAR(0.5f, LfoTick(&lfo), 5e-3);
    EXPECT_LT(lfo.value, 6.2831855f);
}

TEST(Lfo, RectifiedSineStartsAtZeroAndStaysInRange)
{
    Lfo lfo;
    LfoInitRectified(&lfo, 5.0f, 100.0f, 0.0f);
    EXPECT_EQ(0.0f, LfoTick(&lfo));
    EXPECT_NEAR(std::fabs(std::sin(0.1 * 3.141592653589793)), LfoTick(&lfo), 1e-6);
    for (int i = 0; i < 1000; ++i) {
        const float v = LfoTick(&lfo);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// The polynomial sine against the library's, tick by tick, over several
// turns of both sine shapes, from start phases inside and beyond the range
// the polynomial takes: at most one unit in the last place of the float.
TEST(Lfo, TickMatchesItsLibrarySineReference)
{
    for (int shape : {LfoSine, LfoRectified}) {
        for (float start : {0.0f, 1.0f, 6.2f, -3.0f, 7.9f, 40.0f}) {
            for (float frequency : {0.3f, 5.0f, 997.0f}) {
                Lfo fast, reference;
                LfoInitShape(&fast, shape, frequency, 44100.0f, start);
                LfoInitShape(&reference, shape, frequency, 44100.0f, start);
                for (int i = 0; i < 50000; ++i) {
                    const float f = LfoTick(&fast), r = LfoTickReference(&reference);
                    ASSERT_LE(std::fabs(f - r), std::nextafter(std::fabs(r), 2.0f) - std::fabs(r))
                        << shape << " " << start << " " << frequency << " " << i;
                    ASSERT_EQ(fast.value, reference.value);
                }
            }
        }
    }
}

// A run of ticks taken at once (two sines at a time, in quadrants alike or
// not) against one tick at a time: every shape, start phases negative,
// inside and beyond the polynomial's range, steps above a turn, odd run
// lengths. Exactly equal values and the same record after.
TEST(Lfo, BlockOfTicksEqualsSingleTicks)
{
    struct Case {
        int shape;
        float frequency, rate, start;
        int count;
    };
    const Case cases[] = {
        {LfoSine, 0.5f, 44100.0f, 0.25f, 50001},  // the flange's oscillator
        {LfoRectified, 997.0f, 44100.0f, 7.9f, 4097},
        {LfoSine, 3.0f, 44100.0f, 40.0f, 301},     // a start beyond the polynomial's range
        {LfoSine, 50000.0f, 44100.0f, 0.0f, 999},  // more than a turn a tick
        {LfoRandomRamp, 4410.0f, 44100.0f, 0.0f, 333},
        {3, 1.0f, 44100.0f, 0.0f, 5},              // unknown: zeros
        {LfoSine, 1.0f, 44100.0f, 1.0f, 1},
        {LfoRectified, 2.0f, 44100.0f, -3.0f, 777},  // a negative start phase
    };
    for (const Case& c : cases) {
        Lfo single, block;
        LfoInitShape(&single, c.shape, c.frequency, c.rate, c.start);
        LfoInitShape(&block, c.shape, c.frequency, c.rate, c.start);
        std::vector<float> expected, values(static_cast<size_t>(c.count));
        LfoSeedRandom(11);
        for (int i = 0; i < c.count; ++i)
            expected.push_back(LfoTick(&single));
        LfoSeedRandom(11);
        LfoTickBlock(&block, values.data(), c.count);
        EXPECT_EQ(expected, values) << c.shape << " " << c.frequency << " " << c.start;
        EXPECT_EQ(single.value, block.value);
        EXPECT_EQ(single.target, block.target);
    }
}

TEST(Lfo, RandomRampReachesEachTargetInStepTicksAndStaysInRange)
{
    LfoSeedRandom(7);
    Lfo lfo;
    LfoInitRandom(&lfo, 4410.0f, 44100.0f);  // segments of 10 ticks
    EXPECT_EQ(10.0f, lfo.step);
    for (int segment = 0; segment < 200; ++segment) {
        for (int tick = 0; tick < 10; ++tick) {
            const float v = LfoTick(&lfo);
            ASSERT_GE(v, -1e-5f);
            ASSERT_LE(v, 1.0f + 1e-5f);
        }
        ASSERT_NEAR(lfo.target, lfo.value, 1e-5) << segment;
    }
}

TEST(Lfo, UnknownShapeTicksZeroAndDegenerateRatesStandStill)
{
    Lfo lfo;
    LfoInitShape(&lfo, 3, 1.0f, 44100.0f, 0.0f);
    EXPECT_EQ(0.0f, LfoTick(&lfo));
    LfoInitSine(&lfo, 1.0f, 0.0f, 0.25f);  // no sample rate: no step
    EXPECT_EQ(0.0f, lfo.step);
    LfoTick(&lfo);
    EXPECT_EQ(0.25f, lfo.value);
    LfoInitRandom(&lfo, 0.0f, 44100.0f);  // no frequency: a flat ramp
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(0.0f, LfoTick(&lfo));
}

FilterSection MakeSection(int design, float frequency, float resonance, float gain)
{
    FilterSection s = {design, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    FilterSectionDesign(frequency, resonance, gain, &s);
    return s;
}

typedef int32_t (*TickFn)(int32_t, FilterSection*);
const TickFn kForms[] = {FilterSectionTickX87, FilterSectionTickSse};

TEST(FilterSection, LowPassSettlesAtAConstantInput)
{
    for (TickFn tick : kForms) {
        for (float resonance : {0.7f, 2.0f, 8.0f}) {
            FilterSection s = MakeSection(FilterLowPass, 0.02f, resonance, 1.0f);
            int32_t out = 0;
            for (int i = 0; i < 20000; ++i)
                out = tick(1000000, &s);
            // Single-precision coefficients put the gain at 0 Hz within 1e-5 of 1.
            EXPECT_NEAR(1000000, out, 10) << resonance;
        }
    }
}

TEST(FilterSection, HighPassPassesHalfTheRateAtUnityAndBlocksDc)
{
    for (TickFn tick : kForms) {
        FilterSection s = MakeSection(FilterHighPass, 0.1f, 1.0f, 1.0f);
        int32_t out = 0;
        for (int i = 0; i < 4000; ++i)
            out = tick(i % 2 ? -1000000 : 1000000, &s);
        EXPECT_NEAR(-1000000, out, 2);
        FilterSection dc = MakeSection(FilterHighPass, 0.1f, 1.0f, 1.0f);
        for (int i = 0; i < 4000; ++i)
            out = tick(1000000, &dc);
        EXPECT_NEAR(0, out, 1);
    }
}

TEST(FilterSection, UnknownDesignReturnsZeroAndLeavesTheSectionAlone)
{
    FilterSection s = {3, 1.0f, 2.0f, 0.5f, 0.25f, 0.125f};
    FilterSectionDesign(0.1f, 1.0f, 1.0f, &s);
    EXPECT_EQ(0.5f, s.a1);
    for (TickFn tick : kForms) {
        EXPECT_EQ(0, tick(1000, &s));
        EXPECT_EQ(1.0f, s.y1);
        EXPECT_EQ(2.0f, s.y2);
    }
}

// From the same state the two forms differ by their final rounding (the x87
// form adds 0.5 and truncates, the SSE form rounds to nearest) plus the
// single-precision rounding of the resonator, within the mixer's settings.
TEST(FilterSection, X87AndSseFormsAgreeWithinTheirRoundingOnRandomInput)
{
    std::mt19937 generator(11);
    std::uniform_int_distribution<int32_t> sample(-2000000, 2000000);
    for (int design : {FilterLowPass, FilterBandPass}) {
        for (float frequency : {0.05f, 0.3f}) {
            for (float resonance : {1.0f, 2.0f}) {
                FilterSection a = MakeSection(design, frequency, resonance, 1.0f);
                int worst = 0;
                int beyondOne = 0;
                const int ticks = 20000;
                for (int i = 0; i < ticks; ++i) {
                    const int32_t x = sample(generator);
                    FilterSection b = a;
                    const int diff = std::abs(FilterSectionTickX87(x, &a) - FilterSectionTickSse(x, &b));
                    worst = std::max(worst, diff);
                    beyondOne += diff > 1;
                }
                EXPECT_LE(worst, 2) << design << " " << frequency << " " << resonance;
                EXPECT_LT(beyondOne, ticks / 50) << design << " " << frequency << " " << resonance;
            }
        }
    }
}

// The rounding rules alone: outputs that are exact in both forms.
TEST(FilterSection, FormsRoundHalfwayOutputsByTheirOwnRules)
{
    FilterSection a = {FilterLowPass, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f};
    FilterSection b = a;
    EXPECT_EQ(3, FilterSectionTickX87(5, &a));   // 2.5 + 0.5 truncated
    EXPECT_EQ(2, FilterSectionTickSse(5, &b));   // 2.5 to even
    EXPECT_EQ(-1, FilterSectionTickX87(-3, &a)); // -1.5 + 0.5 truncated toward zero
    EXPECT_EQ(-2, FilterSectionTickSse(-3, &b));
    EXPECT_EQ(0, FilterSectionTickX87(-2, &a));  // -1 + 0.5 truncated toward zero
    EXPECT_EQ(-1, FilterSectionTickSse(-2, &b));
}

TEST(FilterSection, TickFollowsTheEngineWideFlag)
{
    FilterSection a = MakeSection(FilterBandPass, 0.05f, 2.0f, 1.0f);
    FilterSection b = a;
    FilterSection c = a;
    FilterSectionUseSse(1);
    EXPECT_EQ(1, FilterSectionUsesSse());
    FilterSectionTick(-123457, &a);
    EXPECT_EQ(FilterSectionTick(-3, &a), (FilterSectionTickSse(-123457, &b), FilterSectionTickSse(-3, &b)));
    FilterSectionUseSse(0);
    FilterSectionTick(-123457, &c);
    FilterSection d = MakeSection(FilterBandPass, 0.05f, 2.0f, 1.0f);
    EXPECT_EQ(FilterSectionTick(-3, &c), (FilterSectionTickX87(-123457, &d), FilterSectionTickX87(-3, &d)));
}

TEST(OnePoleLowpass, BlendsInputAndMemory)
{
    float memory = 100.0f;
    EXPECT_FLOAT_EQ(0.25f * 20.0f + 0.75f * 100.0f, OnePoleLowpass(20.0f, &memory, 0.75f));
    EXPECT_FLOAT_EQ(80.0f, memory);
    EXPECT_EQ(0.0f, OnePoleCoefficient(22050.0f, 44100.0f));
    EXPECT_EQ(1.0f, OnePoleCoefficient(-1.0f, 44100.0f));
    EXPECT_FLOAT_EQ(1.0f - 2.0f * 4410.0f / 44100.0f, OnePoleCoefficient(4410.0f, 44100.0f));
}

TEST(CpuProbe, ReportsSseAndMmxOnX86)
{
#if defined(__i386__) || defined(__x86_64__)
    const CpuidProbe probe = ProbeCpuid();
    EXPECT_EQ(1, probe.ran);
    EXPECT_NE(0u, probe.edx & 0x2000000u);
    EXPECT_EQ(1, DetectSSE());
    EXPECT_EQ(1, DetectMMX());
#else
    EXPECT_EQ(0, DetectSSE());
#endif
}

}  // namespace
