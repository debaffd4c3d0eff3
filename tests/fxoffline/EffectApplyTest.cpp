// Applying an effect: which render operation runs with which arguments, the
// nothing-to-do guards, the two playback settings, message 472 and the
// renderer's lifetime, against a recording renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveBytes.h"
#include "RecordingRenderer.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/EffectText.h"
#include "fxoffline/TrackEffectRendering.h"
#include "mixer/VGlobal.h"
#include "model/Trk.h"
#include "tests/support/TestPaths.h"

namespace {

// Equal-tempered notes as the studio's note table gives them (69 = 440 Hz).
constexpr double kC4 = 261.6255653, kE4 = 329.6275569, kG4 = 391.9954360, kBb4 = 466.1637615;

// Gives each test a pool of its own, a loaded track at tempo 120 and a list of the messages shown.
// Apply returns 0 for a missing or empty track, so without this setup the tests would stop at that
// guard and never reach a renderer.
class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pool.ReserveMemoryPool(4 << 20));
        m_pool.SetQuiet(1);
        // The pool that was current is kept for TearDown, and the new one takes its place before
        // the track is given contents.
        m_previous = g_pCurrentPool;
        g_pCurrentPool = &m_pool;
        ASSERT_EQ(m_track.CreateEmpty(1 << 16), 0);
        // CreateEmpty alone is not relied on: the track is marked loaded, and the next line makes
        // sure that Apply will not take it for an empty one.
        m_track.SetLoaded();
        ASSERT_FALSE(m_track.IsEmpty());
        m_track.SetTempo(120.0f);
        // The hook holds a pointer to this fixture, so TearDown must remove it before the fixture
        // goes away.
        SetEffectMessageHook([this](UINT id) { m_messages.push_back(id); });
    }
    void TearDown() override
    {
        SetEffectMessageHook(nullptr);
        // The track is a member and is destroyed only after TearDown, when the pool has been
        // freed. Its contents therefore go now, while their pool is still there and current.
        m_track.DeleteContents();
        g_pCurrentPool = m_previous;
        m_pool.FreeMemoryPool();
    }

    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    CTrk m_track;
    std::vector<UINT> m_messages;
};

// One application of an effect: what is set on it, what the renderer must be asked for, and what
// Apply must return.
struct ApplyRow {
    const char* what;
    int type;
    std::vector<std::pair<int, double>> values;  // parameter, value over the type's defaults
    // Zero makes the effect use the track's own tempo, which is when trackTempo decides the
    // result.
    float tempo;                                 // the argument; the track runs at 120 or trackTempo
    // Left empty where there is nothing to do. Apply still returns 1 then, because an effect
    // without work counts as done.
    std::vector<RenderCall> expected;
    int result = 1;
    std::vector<std::pair<int, short>> units = {};
    // Names of render operations the recording renderer reports as failed. The calls up to and
    // including the failing one are still expected.
    std::vector<std::string> failing = {};
    float trackTempo = 120.0f;
};

// The tolerance grows with the value, 1e-7 near zero and about 0.00025 at 2500, so the table can
// give rounded decimals for notes and ratios. A fatal check leaves only this helper, and the
// calling test goes on.
void ExpectCalls(const std::vector<RenderCall>& actual, const std::vector<RenderCall>& expected)
{
    // Checked first and fatally, as the loop indexes both lists by the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name);
        ASSERT_EQ(actual[i].args.size(), expected[i].args.size()) << expected[i].name;
        for (size_t a = 0; a < expected[i].args.size(); ++a)
            EXPECT_NEAR(actual[i].args[a], expected[i].args[a], 1e-7 * (1.0 + std::abs(expected[i].args[a])))
                << expected[i].name << " argument " << a;
    }
}

// Some rows follow from short sums. A delay counts sixteenths: one at tempo 60 is 0.25 s, and 10
// ms of fine delay make 0.26. In each chopper row two ramps, the sound between them and the
// silence fill the 1 s chunk: 2 * 0.0625 + 0.375 + 0.5 = 1. Mid pass puts half the width on each
// side of the centre: 100 Hz with a width of 400 gives a low pass at 300 and a high pass at -100,
// held to 0. Where an operation fails, no later one is expected.
const ApplyRow kRows[] = {
    // Pitch Shift: 1.059463094 to the power -P0, less 0.00059463 per cent.
    {"pitch unchanged", 1, {{0, 0}, {1, 0}}, 120, {}},
    {"octave up", 1, {{0, 12}, {2, 0}}, 120, {{"PitchShift", {0.5000000020}}}},
    {"octave up, length kept", 1, {{0, 12}, {2, 1}}, 120,
     {{"PitchShift", {0.5000000020}}, {"TimeStretch", {1.9999999919, 1}}}},
    {"a hundred cents", 1, {{0, 0}, {1, 100}, {2, 0}}, 120, {{"PitchShift", {0.940537}}}},
    {"failed shift is not stretched back", 1, {{0, 12}, {2, 1}}, 120, {{"PitchShift", {0.5000000020}}}, 0,
     {}, {"PitchShift"}},
    {"stretch back fails", 1, {{0, -12}, {2, 1}}, 120,
     {{"PitchShift", {1.9999999919}}, {"TimeStretch", {0.5000000020, 1}}}, 0, {}, {"TimeStretch"}},
    // Time Stretch by quality.
    {"stretch 1 is nothing", 2, {{0, 1}}, 120, {}},
    {"quality 1", 2, {{0, 2}, {1, 1}}, 120, {{"TimeStretch", {2, 0}}}},
    {"quality 2", 2, {{0, 2}, {1, 2}}, 120, {{"TimeStretch", {2, 1}}}},
    {"quality 2.9 is 2", 2, {{0, 2}, {1, 2.9}}, 120, {{"TimeStretch", {2, 1}}}},
    {"quality 3", 2, {{0, 2}, {1, 3}}, 120, {{"TimeStretchFast", {2, 1, 1024}}}},
    {"quality 4", 2, {{0, 0.5}, {1, 4}}, 120, {{"TimeStretchFast", {0.5, 1, 4096}}}},
    {"quality 9 is held to 4", 2, {{0, 2}, {1, 9}}, 120, {{"TimeStretchFast", {2, 1, 4096}}}},
    // Flange: a 4-beat LFO at 120 is 0.5 Hz.
    {"flange", 3, {}, 120, {{"Flange", {0.5, 0.5, 0.0012, 0.33, 0}}}},
    {"flange without LFO", 3, {{0, 0}}, 120, {}},
    // Delay: tempo 0 takes the track's.
    {"delay at the track's tempo", 4, {{0, 1}, {1, 0}}, 0, {{"Delay", {0.125, 0.5, 0.5}}}},
    {"delay at 60", 4, {{0, 1}, {1, 10}}, 60, {{"Delay", {0.26, 0.5, 0.5}}}},
    {"delay cancelled by fine", 4, {{0, 1}, {1, -125}}, 120, {}},
    {"no delay", 4, {{0, 0}, {1, -5}}, 120, {}},
    {"delay fails", 4, {}, 120, {{"Delay", {0.125, 0.5, 0.5}}}, 0, {}, {"Delay"}},
    {"reverb", 5, {}, 120, {{"Reverb", {5, 0.3, 0.78, 0.5, 0.9, 1, 10000, 6}}}},
    {"reverb of no room", 5, {{0, 0}}, 120, {}},
    {"chorus", 6, {}, 120, {{"Chorus", {4, 0.001, 50, 0.01, 0.07}}}},
    {"chorus of nobody", 6, {{0, 0}}, 120, {}},
    {"low pass", 11, {{0, 2.5}}, 120, {{"LowPass", {2500, 1, 1}}}},
    {"high pass", 12, {{1, 3}}, 120, {{"HighPass", {1000, 3, 1}}}},
    {"band pass", 13, {{2, 0.5}}, 120, {{"BandPass", {1000, 1, 0.5}}}},
    {"low pass at 0 Hz", 11, {{0, 0}}, 120, {}},
    // MIDI Delay: sixteenths of 120 ticks, or triplets of 160, plus fine ticks.
    {"midi delay straight", 14, {{0, 2}, {1, 0}, {2, 10}}, 90, {{"MultiTrigger", {250, 0.5, 0, 0, 0, 0}}}},
    {"midi delay triplets", 14, {{0, 2}, {1, 1}, {2, 10}}, 140, {{"MultiTrigger", {330, 0.5, 0, 0, 0, 0}}}},
    {"midi delay tail", 14, {{4, 2}}, 120, {{"MultiTrigger", {120, 0.5, 0, 2, 0, 0}}}},
    {"midi delay tail 3 is held to 2", 14, {{4, 3}}, 120, {{"MultiTrigger", {120, 0.5, 0, 2, 0, 0}}}},
    {"midi delay of nothing", 14, {{0, 0}, {2, -10}}, 120, {}},
    {"wah wah", 15, {}, 120, {{"WahWah", {1000, 5, 1, 2, 450, 0, 0}}}},
    {"wah wah without LFO", 15, {{0, 0}}, 120, {}},
    {"distortion", 17, {}, 120, {{"Distortion", {8, 0.2}}}},
    {"distortion without gain", 17, {{1, 0}}, 120, {}},
    {"envelope follow", 18, {}, 120, {{"EnvelopeFollow", {100, 5, 1, 5000, 0}}}},
    {"envelope follow at 0 Hz", 18, {{1, 0}}, 120, {}},
    {"fast stretch", 20, {{0, 2}, {1, 7}}, 120, {{"TimeStretchFast", {2, 1, 2048}}}},
    {"fast stretch by 1", 20, {}, 120, {}},
    {"fast stretch by 0", 20, {{0, 0}}, 120, {}},
    {"mid pass", 21, {{0, 0.1}, {1, 400}}, 120, {{"LowPass", {300, 1, 1}}, {"HighPass", {0, 1, 1}}}},
    {"mid pass, low pass fails", 21, {}, 120, {{"LowPass", {1100, 1, 1}}}, 0, {}, {"LowPass"}},
    {"mid pass, high pass fails", 21, {}, 120, {{"LowPass", {1100, 1, 1}}, {"HighPass", {900, 1, 1}}}, 0, {},
     {"HighPass"}},
    {"mid pass of no width", 21, {{1, 0}}, 120, {}},
    {"multi-trigger", 22, {}, 120, {{"MultiTrigger", {50, 0, 2, 0, 0, 0}}}},
    {"multi-trigger modes", 22, {{2, 2}, {3, 1}}, 120, {{"MultiTrigger", {50, 0, 2, 0, 2, 1}}}},
    {"multi-trigger volume mode 7 is held to 2", 22, {{2, 7}}, 120, {{"MultiTrigger", {50, 0, 2, 0, 2, 0}}}},
    {"multi-trigger of nothing", 22, {{0, 0}}, 120, {}},
    {"filter sweep", 23, {}, 120, {{"FilterSweep", {2000, 500, 0, 8, 1, 1}}}},
    {"filter sweep standing still", 23, {{0, 3}, {1, 3}}, 120, {}},
    // Chopper: a 1 s chunk (4 sixteenths at 60), half of it silence.
    {"chopper fast", 28, {{0, 4}, {1, 2}, {2, 50}}, 60, {{"Chopper", {0.001, 0.498, 0.5, 1, 1}}}},
    {"chopper medium", 28, {{0, 4}, {1, 1}, {2, 50}}, 60, {{"Chopper", {0.0625, 0.375, 0.5, 1, 1}}}},
    {"chopper slow", 28, {{0, 4}, {1, 0}, {2, 50}}, 60, {{"Chopper", {0.25, 0, 0.5, 1, 1}}}},
    {"chopper ramp floor", 28, {{0, 4}, {1, 0}, {2, 99.95}}, 60, {{"Chopper", {0.005, 0, 0.99, 1, 1}}}},
    {"chopper of nothing", 28, {{0, 0}}, 60, {}},
    {"chopper sweep", 29, {}, 120, {{"ChopperSweep", {0.25, 0.125, 0.125, 0.5, 1, 1}}}},
    {"chopper sweep floors", 29, {{1, 0}, {2, 2}}, 120, {{"ChopperSweep", {0.25, 0.00003, 0.01, 0.5, 1, 1}}}},
    {"chopper sweep slow", 29, {{2, 0.5}}, 120, {{"ChopperSweep", {0.25, 0.125, 0.5, 0.5, 1, 1}}}},
    {"chopper sweep of nothing", 29, {{0, 0}}, 120, {}},
    {"reverse", 30, {}, 120, {{"Reverse", {1, 0, 0}}}},
    {"reverse all", 30, {{0, 0.4}, {1, 0.6}, {2, 1}}, 120, {{"Reverse", {0, 1, 1}}}},
    {"comb filter", 31, {}, 120, {{"CombFilter", {3, kC4, kE4, kG4, 50, 20, 0.3}}}},
    {"comb filter by unit", 31, {{0, 2}, {1, 440}, {2, 19}}, 120, {{"CombFilter", {3, 2000, 440, 19, 50, 20, 0.3}}},
     1, {{0, 10}, {1, 9}, {2, 7}}},
    {"chordinator", 32, {}, 120, {{"Chordinator", {4, kC4, kE4, kG4, kBb4, 0.85, 0.85}}}},
    {"pitched delay", 33, {}, 120, {{"PitchedDelay", {0.125, 0.5, 3, kC4, kE4, kG4}}}},
    {"pitch sweep", 38, {{2, 69}}, 120, {{"PitchedDelay", {0.125, 0.5, 3, 440, kE4, kG4}}}},
    {"compressor", 39, {{0, 2}}, 120, {{"PitchedDelay", {0.25, 0.5, 3, kC4, kE4, kG4}}}},
    {"tape delay", 42, {}, 60, {{"PitchedDelay", {0.25, 0.5, 3, kC4, kE4, kG4}}}},
    {"pitched delay of nothing", 33, {{0, 0}}, 120, {}},
    {"beat twister", 34, {}, 120, {{"BeatTwister", {1, 96, 7, 7, 80, 1}}}},
    {"time adapter", 35, {}, 90, {{"TimeAdapter", {2, 1, 0, 90}}}},
    {"time adapter at the track's tempo", 35, {}, 0, {{"TimeAdapter", {2, 1, 0, 100}}}, 1, {}, {}, 100.0f},
    {"LR processing", 36, {{0, 3.7}}, 120, {{"LRProcessing", {3}}}},
    {"volume sweep", 37, {}, 120, {{"VolumeSweep", {0, 1, 0}}}},
    {"multi filter sweep", 40, {}, 120, {{"MultiFilterSweep", {500, 5000, 8, 2, 0.5, 0}}}},
    {"delay sweep", 41, {{1, 2}}, 120, {{"DelaySweep", {0.125, 0.25, 0.5, 1}}}},
};

TEST_F(ApplyTest, EveryTypeRendersWithItsArguments)
{
    for (const ApplyRow& row : kRows) {
        SCOPED_TRACE(row.what);
        // While a recording is in scope Apply has a renderer to work with. It is made anew for
        // each row, so calls and counts do not carry over.
        RendererRecording recording;
        recording.failing.insert(row.failing.begin(), row.failing.end());
        // Set on every row, since the track is shared by all of them and one row changes it to
        // 100.
        m_track.SetTempo(row.trackTempo);
        CDSPEffect effect;
        // Comes before the values, because it fills in the type's defaults that the rows with few
        // or no values count on.
        effect.SetType((WORD)row.type);
        for (const auto& [p, value] : row.values)
            effect.m_values[p] = value;
        for (const auto& [p, unit] : row.units)
            effect.m_units[p] = unit;
        EXPECT_EQ(effect.Apply(&m_track, row.tempo), row.result);
        ExpectCalls(recording.calls, row.expected);
        for (const CTrk* track : recording.tracks)
            EXPECT_EQ(track, &m_track);
        // One renderer is made even when the row expects no call, and it must be gone when Apply
        // returns, after a failed render as well.
        EXPECT_EQ(recording.made, 1);
        EXPECT_EQ(recording.alive, 0);
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(ApplyTest, PitchRatioUsesTheStudiosSemitoneConstant)
{
    // Every whole shift of the type's range, and shifts past it (a file's
    // range may be wider): the ratio is the studio's constant to the power
    // of the shift held to -48..48, never the exact twelfth root of two.
    for (int semitones = -60; semitones <= 60; ++semitones) {
        SCOPED_TRACE(semitones);
        RendererRecording recording;
        CDSPEffect effect;
        effect.SetType(1);
        // The range is widened along with the loop, so that a shift of 60 is not already cut by
        // the type's own range and the fixed hold at 48 is what shows.
        effect.m_minimums[0] = -60;
        effect.m_maximums[0] = 60;
        effect.m_values[0] = semitones;
        // Turns off keeping the length, which would add a TimeStretch call after the shift.
        effect.m_values[2] = 0;
        ASSERT_EQ(effect.Apply(&m_track, 120), 1);
        // A shift of zero is nothing to do: success without a render, so there is no ratio to
        // compare.
        if (semitones == 0) {
            EXPECT_TRUE(recording.calls.empty());
            continue;
        }
        ASSERT_EQ(recording.calls.size(), 1u);
        const int held = std::clamp(semitones, -48, 48);
        // Compared exactly, with no tolerance: a slightly different constant, or another way of
        // computing the power, has to fail. A shift of 60 expects the power -48, the same as a
        // shift of 48.
        EXPECT_EQ(recording.calls[0].args[0], std::pow(1.059463094, -held));
        // At whole octaves an exact twelfth root would give a clean power of two: 12 semitones
        // would be 0.5, where the studio's constant gives about 0.500000002. The integer division
        // loses nothing here, as held is a multiple of 12.
        if (held % 12 == 0) {
            EXPECT_NE(recording.calls[0].args[0], std::pow(2.0, -held / 12));
        }
    }
}

// These two types only store settings on the track, so success must come without any call on the
// renderer.
TEST_F(ApplyTest, AutoPanAndRandomPitchSetTheTrackWithoutRendering)
{
    RendererRecording recording;
    CDSPEffect pan;
    pan.SetType(19);
    pan.m_values[0] = 200;
    EXPECT_EQ(pan.Apply(&m_track, 120), 1);
    EXPECT_EQ(m_track.GetAutoPanStep(), 127);  // the track keeps it within 0..127
    // The fraction is dropped and not rounded: 10.9 sets 10.
    pan.m_values[0] = 10.9;
    EXPECT_EQ(pan.Apply(&m_track, 120), 1);
    EXPECT_EQ(m_track.GetAutoPanStep(), 10);

    CDSPEffect random;
    random.SetType(27);
    // Dropping the fraction goes towards zero, so -3.5 becomes -3 and not -4. The upper bound of 6
    // is the type's default, as only the first value is changed.
    random.m_values[0] = -3.5;
    EXPECT_EQ(random.Apply(&m_track, 120), 1);
    EXPECT_EQ(m_track.GetRandomPitchLow(), -3);
    EXPECT_EQ(m_track.GetRandomPitchHigh(), 6);
    EXPECT_TRUE(recording.calls.empty());
}

// A null track and an empty one are refused quietly: result 0, no render call and no message.
TEST_F(ApplyTest, NothingToRenderIntoReturnsZero)
{
    RendererRecording recording;
    CDSPEffect effect;
    effect.SetType(4);
    EXPECT_EQ(effect.Apply(nullptr, 120), 0);
    CTrk empty;
    ASSERT_TRUE(empty.IsEmpty());
    EXPECT_EQ(effect.Apply(&empty, 120), 0);
    // The guard covers the types that only set the track as well, though they need no sound to
    // work on.
    effect.SetType(19);
    EXPECT_EQ(effect.Apply(&empty, 120), 0);
    EXPECT_TRUE(recording.calls.empty());
    EXPECT_EQ(recording.alive, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ApplyTest, TypesWithoutAnOperationShowMessage472)
{
    for (int type : {0, 7, 10, 16, 24, 26, 43, 500}) {
        RendererRecording recording;
        // Cleared for each type, so the comparison below proves one message per attempt and not a
        // growing list.
        m_messages.clear();
        CDSPEffect effect;
        effect.m_type = (WORD)type;  // as a file may hold it
        EXPECT_EQ(effect.Apply(&m_track, 120), 0) << type;
        EXPECT_TRUE(recording.calls.empty());
        EXPECT_EQ(m_messages, std::vector<UINT>{472}) << type;
        EXPECT_EQ(recording.alive, 0);
    }
    EXPECT_EQ(EffectText(472), "This Effect Not Implemented.");
}

TEST_F(ApplyTest, ValuesBeyondTheTypesLimitsReachTheRendererAtTheLimits)
{
    // A file may widen a range past what the FX Studio allows: the value
    // renders as the type's hard limit (through the record's clamped range).
    struct Row {
        const char* what;
        int type;
        int param;
        double minimum, maximum, value;
        const char* call;
        size_t arg;
        double expected;
        // Needed where the defaults would leave nothing to render: the fast stretch has a default
        // factor of 1, which makes no call, so its row sets a factor of 2.
        std::pair<int, double> other = {-1, 0};  // a second value that makes the render run
    };
    // The limits can be followed in the numbers. The comb notes stop at 127 and 0, which are
    // 12543.85 Hz and 8.1758 Hz when 69 is 440 Hz. A pitch of -150 stops at -48, a ratio of about
    // 16. Values such as 1e300 and -1e20 fit no int, so they have to be limited while they are
    // still doubles.
    const Row rows[] = {
        {"stretch window beyond any int", 20, 1, 1, 1e300, 1e300, "TimeStretchFast", 2, 16384, {0, 2}},
        {"triggers", 22, 1, 0, 1e9, 1e9, "MultiTrigger", 2, 20},
        {"volume mode far below", 22, 2, -1e20, 2, -1e20, "MultiTrigger", 4, 0},
        {"comb note far above", 31, 0, 0, 1e9, 1e9, "CombFilter", 1, 12543.85},
        {"comb note below", 31, 1, -7, 100, -7, "CombFilter", 2, 8.1758},
        {"beat twister up", 34, 2, 0, 1000, 1000, "BeatTwister", 2, 48},
        {"beat twister down", 34, 3, 0, 1e6, 1e6, "BeatTwister", 3, 48},
        {"pitch far down", 1, 0, -150, 24, -150, "PitchShift", 0, std::pow(1.059463094, 48)},
        {"time adapter factor", 35, 0, 0.125, 1e4, 1e4, "TimeAdapter", 0, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RendererRecording recording;
        CDSPEffect effect;
        effect.SetType((WORD)row.type);
        if (row.other.first >= 0)
            effect.m_values[row.other.first] = row.other.second;
        // Range and value move together, so the value lies inside the range the record claims.
        // Only the type's own limit can then bring it down.
        effect.m_minimums[row.param] = row.minimum;
        effect.m_maximums[row.param] = row.maximum;
        effect.m_values[row.param] = row.value;
        EXPECT_EQ(effect.Apply(&m_track, 120), 1);
        ASSERT_FALSE(recording.calls.empty());
        EXPECT_EQ(recording.calls[0].name, row.call);
        // Makes sure the argument exists before the next line reads it.
        ASSERT_GT(recording.calls[0].args.size(), row.arg);
        EXPECT_NEAR(recording.calls[0].args[row.arg], row.expected, 1e-6 * (1.0 + std::abs(row.expected)));
        // The record itself keeps what the file said.
        EXPECT_EQ(effect.m_values[row.param], row.value);
    }
}

TEST_F(ApplyTest, FilesThatOnceRanForMinutesRenderWithinTheTypesLimits)
{
    // Effect files whose ranges reach far past the type's limits (pitch
    // ratios of thousands, FFT windows of gigabytes): every render they
    // start works on values the FX Studio could have set, so its cost is
    // that of an ordinary render.
    const std::string folder = testsupport::SourcePath("tests/fuzz/reproducers/fx");
    int files = 0;
    // This form of the iterator throws if the folder cannot be opened, and the test then fails.
    // The count after the loop catches a folder with nothing in it.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const fxtest::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CDSPEffect effect;
        // -1 stands for a load that was not refused. These files must load, because it is their
        // rendering that is tested here.
        ASSERT_EQ(fxtest::LoadCause(bytes, [&](CArchive& ar) { effect.Serialize(ar); }), -1);
        RendererRecording recording;
        // The result is left unchecked, as only the arguments that reach the renderer matter. The
        // next line makes sure that at least one render was started, since otherwise the bounds
        // would hold for nothing.
        effect.Apply(&m_track, 120);
        ASSERT_FALSE(recording.calls.empty());
        for (const RenderCall& call : recording.calls) {
            SCOPED_TRACE(call.name);
            const std::vector<double>& a = call.args;
            if (call.name == "BeatTwister") {
                EXPECT_LE(a[2], 48);
                EXPECT_LE(a[3], 48);
            } else if (call.name == "PitchShift" || call.name == "TimeStretch") {
                // A shift is held to 48 semitones, a ratio of about 16 one way and 1/16 the other.
                // The bound of 16.1 leaves a little room for the rounded constant and for cents.
                EXPECT_GE(a[0], 1.0 / 16.1);
                EXPECT_LE(a[0], 16.1);
            } else if (call.name == "TimeAdapter") {
                EXPECT_LE(a[0], 100);
            } else if (call.name == "TimeStretchFast") {
                EXPECT_LE(a[0], 10);
                // The argument is the FFT window. The bound is 65536, above the 16384 at which an
                // oversized window is held in the test of the limits.
                EXPECT_LE(a[2], 1 << 16);
            }
        }
        ++files;
    }
    EXPECT_GT(files, 0);  // the folder was found
}

// NaN compares false with every limit, so holding a value to its range by comparisons may let it
// through. A separate check has to come first, and it must cover the limits as well as the value.
TEST_F(ApplyTest, NumbersThatAreNoNumbersAreRefusedBeforeAnyRender)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        for (int field = 0; field < 3; ++field) {
            SCOPED_TRACE(testing::Message() << bad << " in field " << field);
            RendererRecording recording;
            CDSPEffect trigger;
            trigger.SetType(22);
            // Picks the value, the minimum or the maximum of parameter 1. A bad limit alone is
            // enough for a refusal, even when the value itself is an ordinary number.
            double* fields[] = {trigger.m_values, trigger.m_minimums, trigger.m_maximums};
            fields[field][1] = bad;
            EXPECT_EQ(trigger.Apply(&m_track, 120), 0);
            EXPECT_TRUE(recording.calls.empty());
        }
    }
    RendererRecording recording;
    CDSPEffect delay;
    delay.SetType(4);
    // The effect holds only its defaults here, so the infinite tempo passed in is what must be
    // refused.
    EXPECT_EQ(delay.Apply(&m_track, inf), 0);
    EXPECT_TRUE(recording.calls.empty());
}

// No RendererRecording is in scope, so there is nothing to render with. Only an effect that needs
// a render may fail then; one with no work, or one that just sets the track, still returns 1.
TEST_F(ApplyTest, WithoutARendererRendersFailButSettingsStillApply)
{
    CDSPEffect delay;
    delay.SetType(4);
    EXPECT_EQ(delay.Apply(&m_track, 120), 0);
    delay.m_values[0] = 0;
    EXPECT_EQ(delay.Apply(&m_track, 120), 1);  // nothing to do
    CDSPEffect pan;
    pan.SetType(19);
    pan.m_values[0] = 5;
    EXPECT_EQ(pan.Apply(&m_track, 120), 1);
    EXPECT_EQ(m_track.GetAutoPanStep(), 5);
}

TEST_F(ApplyTest, StoredEffectSlotsRenderThroughTheTrack)
{
    RendererRecording recording;
    // Connects stored slots to the effect code. It stays in force beyond this test's objects, so
    // the last line takes it out again.
    InstallTrackEffectRendering();
    TrackEffectSlot slot;
    slot.type = 4;
    slot.name = "Echo";
    // At tempo 60 a sixteenth lasts 0.25 s, so the 2 in front gives the expected delay of 0.5 s.
    // The 0.25 comes back as both later arguments of the call.
    const double values[6] = {2, 0, 0.25, 0, 0, 0};
    const double units[6] = {3, 0, 7, 7, 7, 7};
    for (int p = 0; p < 6; ++p) {
        slot.values[p] = values[p];
        slot.units[p] = units[p];
        // The stored range limits the value on rendering, so the maximum has to lie above all
        // values used here, including the 33 set below.
        slot.maximums[p] = 100;
        slot.kinds[p] = 2;
    }
    ASSERT_EQ(m_track.AddEffect(slot), 1);
    // The same variable is changed for the second effect. The delay must still render with its own
    // type and values, so AddEffect may not keep a reference to the slot it is given.
    slot.type = 19;
    slot.values[0] = 33;
    ASSERT_EQ(m_track.AddEffect(slot), 1);
    EXPECT_EQ(m_track.ApplyEffects(60.0f, CString(), -1), 1);
    // Both stored effects ran: the delay made the only call, and the pan shows as the step set on
    // the track.
    ExpectCalls(recording.calls, {{"Delay", {0.5, 0.25, 0.25}}});
    EXPECT_EQ(m_track.GetAutoPanStep(), 33);

    // Applying does not use the slots up, so the second run meets the same delay. Its failure must
    // come through as the result of the whole list.
    recording.failing.insert("Delay");
    EXPECT_EQ(m_track.ApplyEffects(60.0f, CString(), -1), 0);
    SetTrackEffectRenderer(nullptr);
}

}  // namespace
