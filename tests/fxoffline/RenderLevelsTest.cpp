// LR processing, the volume sweep and the beat analysis: the stereo pairs
// of a track made mono, gain ramps over the sample values, and the bar
// tempos of a click track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "RenderTestSupport.h"

using namespace rendertest;

namespace {

// A set stereo flag marks one half of a pair. Track() runs RepairStereoPairs over the finished
// list, so halves must be listed left then right, next to each other.
SampleRecipe Half(std::vector<short> values) { return {std::move(values), 16, 1, 44100, true}; }
SampleRecipe Mono(std::vector<short> values) { return {std::move(values), 16, 1, 44100, false}; }

using LRProcessingTest = RenderTest;

TEST_F(LRProcessingTest, ModesMakeOneMonoSamplePerPair)
{
    // The values reach both clip limits and a negative odd sum. In mode 3, 30000 - (-30000) =
    // 60000 clips to 32767 and its mirror to -32768. In mode 4, (7 + -8) / 2 = -0.5 becomes -1,
    // where plain integer division would give 0.
    const std::vector<short> left = {1000, -2000, 30000, -30000, 7};
    const std::vector<short> right = {3000, 2000, -30000, 30000, -8};
    struct Row {
        int mode;
        std::vector<short> expected;
    } rows[] = {
        {1, left},
        {2, right},
        {3, {-2000, -4000, 32767, -32768, 15}},
        {4, {2000, 0, 0, 0, -1}},  // the mean, rounded down
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Two pairs go in and two samples must come out, so the walk has to carry on after the
        // first merge.
        CTrk* t = Track({Half(left), Half(right), Half(right), Half(left)});
        ASSERT_EQ(m_renderer.LRProcessing(t, row.mode), kRenderOk);
        ASSERT_EQ(t->GetSampleCount(), 2);
        EXPECT_EQ(Values(t->GetSample(0)), row.expected);
        // A merged sample is no longer half of a pair, so both the flag and the partner pointer
        // must be cleared.
        for (int i = 0; i < 2; ++i) {
            const CSample* s = t->GetSample(i);
            EXPECT_FALSE(s->m_stereo);
            EXPECT_EQ(s->m_pPartner, nullptr);
            EXPECT_EQ(s->m_pan, 64);
            EXPECT_EQ(s->m_basePan, 99);
        }
    }
    EXPECT_EQ(m_feedback.statuses.back(), "LR PROCESSING...");
}

TEST_F(LRProcessingTest, WalkStopsAtTheFirstMonoSample)
{
    // The first pair merges into one sample, so five become four and the mono sample moves from
    // index 2 to 1. The pair behind it moves to indexes 2 and 3 with its data and stereo flag
    // unchanged.
    CTrk* t = Track({Half({1, 2}), Half({3, 4}), Mono({5, 6}), Half({7, 8}), Half({9, 10})});
    ASSERT_EQ(m_renderer.LRProcessing(t, 2), kRenderOk);
    ASSERT_EQ(t->GetSampleCount(), 4);
    EXPECT_EQ(Values(t->GetSample(0)), (std::vector<short>{3, 4}));
    EXPECT_EQ(Values(t->GetSample(1)), (std::vector<short>{5, 6}));
    EXPECT_EQ(Values(t->GetSample(2)), (std::vector<short>{7, 8}));
    EXPECT_TRUE(t->GetSample(2)->m_stereo);

    // With a mono sample in front nothing is merged, yet the call still reports success.
    CTrk* mono = Track({Mono({1, 2}), Half({3, 4}), Half({5, 6})});
    ASSERT_EQ(m_renderer.LRProcessing(mono, 4), kRenderOk);
    EXPECT_EQ(mono->GetSampleCount(), 3);
    EXPECT_EQ(Values(mono->GetSample(1)), (std::vector<short>{3, 4}));
}

TEST_F(LRProcessingTest, IdenticalHalvesGiveSilenceAsDifference)
{
    const std::vector<short> same = Saw(500);
    CTrk* t = Track({Half(same), Half(same)});
    ASSERT_EQ(m_renderer.LRProcessing(t, 3), kRenderOk);
    EXPECT_EQ(Values(t->GetSample(0)), std::vector<short>(500, 0));
}

TEST_F(LRProcessingTest, ModesWithoutOutputLeaveTheTrackAsItWas)
{
    // Mode 5 is left out because it mixes and runs the analysis. Comparing the sample and pool
    // pointers shows that nothing was rebuilt, which equal values alone would not.
    for (int mode : {0, 6, 7}) {
        CTrk* t = Track({Half({1, 2}), Half({3, 4})});
        CSample* first = t->GetSample(0);
        CVGlobal* pool = t->GetPool();
        EXPECT_EQ(m_renderer.LRProcessing(t, mode), kRenderOk);
        EXPECT_EQ(t->GetSampleCount(), 2);
        EXPECT_EQ(t->GetSample(0), first);
        EXPECT_EQ(t->GetPool(), pool);
        EXPECT_EQ(Values(first), (std::vector<short>{1, 2}));
    }
}

TEST_F(LRProcessingTest, ShortPartnerReadsAsSilencePastItsEnd)
{
    // The result takes the length of the left half, four values here, even though mode 2 outputs
    // the right one.
    CTrk* t = Track({Half({100, 200, 300, 400}), Half({10, 20})});
    ASSERT_EQ(m_renderer.LRProcessing(t, 2), kRenderOk);
    EXPECT_EQ(Values(t->GetSample(0)), (std::vector<short>{10, 20, 0, 0}));
}

TEST_F(LRProcessingTest, MixWithAnalysisReportsTempoAndWritesTheDumps)
{
    // Dumps left by an earlier run would satisfy the size checks below, so they are removed first.
    for (const char* name : {"amplitude.raw", "first.raw", "second.raw"})
        std::remove(name);
    CTrk* t = Track({Half(Saw(1000)), Half(Saw(1000, 40))});
    ASSERT_EQ(m_renderer.LRProcessing(t, 5), kRenderOk);
    ASSERT_EQ(m_feedback.texts.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // 1000 values are far less than one bar at 95 BPM (about 111,410 values), hence the fallback
    // tempo.
    EXPECT_EQ(m_feedback.texts[0].rfind("Tempo:  95.00,  95.00, ", 0), 0u) << m_feedback.texts[0];
    const auto size = [](const char* name) {
        // Counts bytes up to the end of the file; a file that could not be opened counts as 0. The
        // stream closes on return, before the files are removed.
        std::ifstream file(name, std::ios::binary);
        return std::distance(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(size("amplitude.raw"), 2000);
    // n values have n - 1 first differences. The second dump takes differences two places apart in
    // the first, which leaves n - 3 = 997.
    EXPECT_EQ(size("first.raw"), 2 * 999);
    EXPECT_EQ(size("second.raw"), 2 * 997);
    for (const char* name : {"amplitude.raw", "first.raw", "second.raw"})
        std::remove(name);
}

TEST_F(LRProcessingTest, RefusedPoolLeavesThePairs)
{
    CTrk* t = Track({Half({1, 2}), Half({3, 4})});
    CSample* first = t->GetSample(0);
    RefusingPoolSystem system;
    // Refusal is switched on only once the track and its pool exist, so that it hits the render
    // and not the setup.
    system.refuse = true;
    EXPECT_EQ(m_renderer.LRProcessing(t, 1), kRenderFailed);
    EXPECT_EQ(t->GetSampleCount(), 2);
    EXPECT_EQ(t->GetSample(0), first);
}

using VolumeSweepTest = RenderTest;

TEST_F(VolumeSweepTest, ShapesRampTheGain)
{
    // At value i of n the straight ramp has gain a + (b - a) * i / n, so the end gain itself is
    // not reached: 0 to 1 over four values gives 0, 0.25, 0.5, 0.75. Shape 3 from 1 to 4 gives 1,
    // 1.75, 2.5, 3.25.
    struct Row {
        double a, b;
        int shape;
        std::vector<short> expected;  // from four values of 10000
    } rows[] = {
        {0.0, 1.0, 2, {0, 5000, 10000, 5000}},    // up to the end gain and back
        {0.0, 1.0, 1, {0, 5000, 10000, 10000}},   // the end gain from half way on
        {0.0, 1.0, 0, {0, 2500, 5000, 7500}},     // straight
        {1.0, 4.0, 3, {10000, 17500, 25000, 32500}},
        {4.0, 4.0, 0, {32767, 32767, 32767, 32767}},  // clipped
    };
    for (const Row& row : rows) {
        CTrk* t = Track({Mono({10000, 10000, 10000, 10000}), Mono({-10000, -10000, -10000, -10000})});
        CSample* first = t->GetSample(0);
        EXPECT_EQ(m_renderer.VolumeSweep(t, row.a, row.b, row.shape), kRenderOk);
        EXPECT_EQ(t->GetSample(0), first);  // in place
        EXPECT_EQ(Values(t->GetSample(0)), row.expected);
        std::vector<short> negative;
        // Negating the expected values works except at the clip limit, where -40000 stops at
        // -32768 and not -32767. The match also shows that the ramp starts afresh for the second
        // sample.
        for (short v : row.expected)
            negative.push_back(static_cast<short>(v == 32767 ? -32768 : -v));
        EXPECT_EQ(Values(t->GetSample(1)), negative);
    }
    EXPECT_TRUE(m_feedback.statuses.empty());
}

// A click every `spacing` values: a short burst that decays.
std::vector<short> Clicks(size_t n, double spacing, size_t first = 0)
{
    // The position stays a double, so a fractional spacing does not drift over many clicks. Each
    // burst alternates in sign from -20000 down to a size of 2030 and is cut off at the end of the
    // buffer. The spacing must be above zero or the loop would not end.
    std::vector<short> v(n, 0);
    for (double at = static_cast<double>(first); at < static_cast<double>(n); at += spacing)
        for (size_t k = 0; k < 600 && static_cast<size_t>(at) + k < n; ++k)
            v[static_cast<size_t>(at) + k] = static_cast<short>((k % 2 ? 1 : -1) * (20000 - 30 * static_cast<int>(k)));
    return v;
}

TEST(BeatAnalysisTest, ShortAudioFallsBackToTheGridTempo)
{
    // Half a second holds clicks but no complete bar, so all 26 entries must still be filled with
    // the fallback.
    const std::vector<short> quiet = Clicks(22000, 5000);
    double tempos[26];
    DetectBarTempos(quiet.data(), static_cast<DWORD>(quiet.size()), 2205, tempos);
    for (double tempo : tempos)
        EXPECT_DOUBLE_EQ(tempo, 95.0);
}

TEST(BeatAnalysisTest, ClicksOnTheBarLinesGiveTheirTempo)
{
    // A click on every beat at 95 BPM: every bar line finds its onset.
    const double beat = 60.0 / 95.0 * 44100.0;
    // 27 bars of four beats, one more than the 26 tempos asked for.
    const std::vector<short> track = Clicks(static_cast<size_t>(beat * 4 * 27), beat);
    double tempos[26];
    DetectBarTempos(track.data(), static_cast<DWORD>(track.size()), 2205, tempos);
    for (int j = 0; j < 25; ++j)
        EXPECT_NEAR(tempos[j], 95.0, 0.5) << j;
}

TEST(BeatAnalysisTest, OnsetsOffTheGridLineMoveTheBarTempo)
{
    // The same 95 BPM clicks starting 500 values late: the first bar line
    // finds its onset late and measures a slower first bar, the later ones
    // a whole bar each. A detection that found nothing would report 95.
    const double beat = 60.0 / 95.0 * 44100.0;
    // 500 values are about 11 ms, inside the 20 ms tolerance around a grid line.
    const std::vector<short> track = Clicks(static_cast<size_t>(beat * 4 * 27), beat, 500);
    double tempos[26];
    DetectBarTempos(track.data(), static_cast<DWORD>(track.size()), 2205, tempos);
    // The grid line falls on a whole value: 111410.5 is cut to 111410. The first bar then measures
    // 111410 + 499 = 111909 values, or about 94.58 BPM.
    const double firstLine = static_cast<double>(static_cast<long long>(240.0 / 95.0 * 44100.0));
    // The onset is the last silent value before the click.
    EXPECT_NEAR(tempos[0], 240.0 / ((firstLine + 499.0) / 44100.0), 0.01);
    EXPECT_LT(tempos[0], 94.7);
    for (int j = 1; j < 25; ++j)
        EXPECT_NEAR(tempos[j], 95.0, 0.01) << j;
}

TEST(BeatAnalysisTest, ClickTrackAt120IsMeasuredAgainstTheFixedGrid)
{
    // The analysis measures each bar against a fixed 95 BPM grid with 20 ms
    // of tolerance: a 120 BPM click track shows as bars of about 95, never
    // 120 (its clicks meet a grid line only now and then).
    const std::vector<short> track = Clicks(44100 * 70, 44100 / 2.0);
    double tempos[26];
    DetectBarTempos(track.data(), static_cast<DWORD>(track.size()), 2205, tempos);
    for (int j = 0; j < 25; ++j) {
        // Moving one bar line by the full 20 ms (882 values) changes a bar of 111,410 values by
        // about 0.75 BPM, which the margin allows.
        EXPECT_NEAR(tempos[j], 95.0, 1.0) << j;
        EXPECT_FALSE(std::isnan(tempos[j])) << j;
    }
}

TEST(BeatAnalysisTest, DifferencesWrapAsSixteenBitValues)
{
    // First differences: 32767 - 0 stays, -32768 - 32767 = -65535 wraps to 1, and 5 + 32768 =
    // 32773 wraps to -32763. Second differences, two places apart: -32763 - 32767 = -65530 wraps
    // to 6, and 0 - 1 = -1.
    const short x[] = {0, 32767, -32768, 5, 5};
    ASSERT_EQ(DumpDifferences(x, 5), 1);
    std::ifstream first("first.raw", std::ios::binary), second("second.raw", std::ios::binary);
    short d1[4] = {}, d2[2] = {};
    first.read(reinterpret_cast<char*>(d1), sizeof d1);
    second.read(reinterpret_cast<char*>(d2), sizeof d2);
    EXPECT_EQ(std::vector<short>(d1, d1 + 4), (std::vector<short>{32767, 1, -32763, 0}));
    EXPECT_EQ(std::vector<short>(d2, d2 + 2), (std::vector<short>{6, -1}));
    // Windows refuses to delete a file that is still open, so both streams are closed first.
    first.close();
    second.close();
    std::remove("first.raw");
    std::remove("second.raw");
    // A path that cannot be opened is reported through the return value, 0 against the 1 expected
    // for success above.
    EXPECT_EQ(WriteRawFile("no-such-folder/x.raw", x, 5), 0);
}

}  // namespace
