// Applying an effect: which render operation runs with which arguments, the
// nothing-to-do guards, the two playback settings, message 472 and the
// renderer's lifetime, against a recording renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "RecordingRenderer.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/EffectText.h"
#include "fxoffline/TrackEffectRendering.h"
#include "mixer/VGlobal.h"
#include "model/Trk.h"

namespace {

// Equal-tempered notes as the studio's note table gives them (69 = 440 Hz).
constexpr double kC4 = 261.6255653, kE4 = 329.6275569, kG4 = 391.9954360, kBb4 = 466.1637615;

class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pool.ReserveMemoryPool(4 << 20));
        m_pool.SetQuiet(1);
        m_previous = g_pCurrentPool;
        g_pCurrentPool = &m_pool;
        ASSERT_EQ(m_track.CreateEmpty(1 << 16), 0);
        m_track.SetLoaded();
        ASSERT_FALSE(m_track.IsEmpty());
        m_track.SetTempo(120.0f);
        SetEffectMessageHook([this](UINT id) { m_messages.push_back(id); });
    }
    void TearDown() override
    {
        SetEffectMessageHook(nullptr);
        m_track.DeleteContents();
        g_pCurrentPool = m_previous;
        m_pool.FreeMemoryPool();
    }

    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    CTrk m_track;
    std::vector<UINT> m_messages;
};

struct ApplyRow {
    const char* what;
    int type;
    std::vector<std::pair<int, double>> values;  // parameter, value over the type's defaults
    float tempo;                                 // the argument; the track runs at 120 or trackTempo
    std::vector<RenderCall> expected;
    int result = 1;
    std::vector<std::pair<int, short>> units = {};
    std::vector<std::string> failing = {};
    float trackTempo = 120.0f;
};

void ExpectCalls(const std::vector<RenderCall>& actual, const std::vector<RenderCall>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name);
        ASSERT_EQ(actual[i].args.size(), expected[i].args.size()) << expected[i].name;
        for (size_t a = 0; a < expected[i].args.size(); ++a)
            EXPECT_NEAR(actual[i].args[a], expected[i].args[a], 1e-7 * (1.0 + std::abs(expected[i].args[a])))
                << expected[i].name << " argument " << a;
    }
}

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
    {"quality 9", 2, {{0, 2}, {1, 9}}, 120, {{"TimeStretch", {2, 1}}}},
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
    {"midi delay odd tail", 14, {{4, 3}}, 120, {{"MultiTrigger", {120, 0.5, 0, 0, 0, 0}}}},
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
    {"multi-trigger odd volume mode", 22, {{2, 7}}, 120, {{"MultiTrigger", {50, 0, 2, 0, 0, 0}}}},
    {"multi-trigger of nothing", 22, {{0, 0}}, 120, {}},
    {"filter sweep", 23, {}, 120, {{"FilterSweep", {2000, 500, 0, 8, 1, 1}}}},
    {"filter sweep standing still", 23, {{0, 3}, {1, 3}}, 120, {}},
    // Chopper: a 1 s chunk (4 sixteenths at 60), half of it silence.
    {"chopper fast", 28, {{0, 4}, {1, 2}, {2, 50}}, 60, {{"Chopper", {0.001, 0.498, 0.5, 1, 1}}}},
    {"chopper medium", 28, {{0, 4}, {1, 1}, {2, 50}}, 60, {{"Chopper", {0.0625, 0.375, 0.5, 1, 1}}}},
    {"chopper slow", 28, {{0, 4}, {1, 0}, {2, 50}}, 60, {{"Chopper", {0.25, 0, 0.5, 1, 1}}}},
    {"chopper ramp floor", 28, {{0, 4}, {1, 0}, {2, 99.95}}, 60, {{"Chopper", {0.001, 0, 0.9995, 1, 1}}}},
    {"chopper of nothing", 28, {{0, 0}}, 60, {}},
    {"chopper sweep", 29, {}, 120, {{"ChopperSweep", {0.25, 0.125, 0.125, 0.5, 1, 1}}}},
    {"chopper sweep floors", 29, {{1, 0}, {2, 2}}, 120, {{"ChopperSweep", {0.25, 0.00003, 0.01, 0.5, 1, 1}}}},
    {"chopper sweep slow", 29, {{2, 0.5}}, 120, {{"ChopperSweep", {0.25, 0.125, 0.5, 0.5, 1, 1}}}},
    {"chopper sweep of nothing", 29, {{0, 0}}, 120, {}},
    {"reverse", 30, {}, 120, {{"Reverse", {1, 0, 0}}}},
    {"reverse all", 30, {{0, 0.4}, {1, 0.6}, {2, 1}}, 120, {{"Reverse", {0, 1, 1}}}},
    {"comb filter", 31, {}, 120, {{"CombFilter", {3, kC4, kE4, kG4, 50, 20, 0.3}}}},
    {"comb filter by unit", 31, {{0, 2}, {1, 440}, {2, 123}}, 120, {{"CombFilter", {3, 2000, 440, 123, 50, 20, 0.3}}},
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
        RendererRecording recording;
        recording.failing.insert(row.failing.begin(), row.failing.end());
        m_track.SetTempo(row.trackTempo);
        CDSPEffect effect;
        effect.SetType((WORD)row.type);
        for (const auto& [p, value] : row.values)
            effect.m_values[p] = value;
        for (const auto& [p, unit] : row.units)
            effect.m_units[p] = unit;
        EXPECT_EQ(effect.Apply(&m_track, row.tempo), row.result);
        ExpectCalls(recording.calls, row.expected);
        for (const CTrk* track : recording.tracks)
            EXPECT_EQ(track, &m_track);
        EXPECT_EQ(recording.made, 1);
        EXPECT_EQ(recording.alive, 0);
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(ApplyTest, PitchRatioUsesTheStudiosSemitoneConstant)
{
    RendererRecording recording;
    CDSPEffect effect;
    effect.SetType(1);
    effect.m_values[0] = 12;
    effect.m_values[2] = 0;
    ASSERT_EQ(effect.Apply(&m_track, 120), 1);
    ASSERT_EQ(recording.calls.size(), 1u);
    const double ratio = recording.calls[0].args[0];
    EXPECT_NE(ratio, 0.5);  // 1.059463094 is not exactly the twelfth root of two
    EXPECT_NEAR(ratio, 0.5000000020, 1e-10);
}

TEST_F(ApplyTest, AutoPanAndRandomPitchSetTheTrackWithoutRendering)
{
    RendererRecording recording;
    CDSPEffect pan;
    pan.SetType(19);
    pan.m_values[0] = 200;
    EXPECT_EQ(pan.Apply(&m_track, 120), 1);
    EXPECT_EQ(m_track.GetAutoPanStep(), 127);  // the track keeps it within 0..127
    pan.m_values[0] = 10.9;
    EXPECT_EQ(pan.Apply(&m_track, 120), 1);
    EXPECT_EQ(m_track.GetAutoPanStep(), 10);

    CDSPEffect random;
    random.SetType(27);
    random.m_values[0] = -3.5;
    EXPECT_EQ(random.Apply(&m_track, 120), 1);
    EXPECT_EQ(m_track.GetRandomPitchLow(), -3);
    EXPECT_EQ(m_track.GetRandomPitchHigh(), 6);
    EXPECT_TRUE(recording.calls.empty());
}

TEST_F(ApplyTest, NothingToRenderIntoReturnsZero)
{
    RendererRecording recording;
    CDSPEffect effect;
    effect.SetType(4);
    EXPECT_EQ(effect.Apply(nullptr, 120), 0);
    CTrk empty;
    ASSERT_TRUE(empty.IsEmpty());
    EXPECT_EQ(effect.Apply(&empty, 120), 0);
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

TEST_F(ApplyTest, HugeAndMissingValuesDoNotBreakTheConversions)
{
    RendererRecording recording;
    CDSPEffect stretch;
    stretch.SetType(20);
    stretch.m_values[0] = 2;
    stretch.m_values[1] = 1e300;  // 2 to that power does not fit an int
    EXPECT_EQ(stretch.Apply(&m_track, 120), 1);
    ASSERT_EQ(recording.calls.size(), 1u);
    EXPECT_EQ(recording.calls[0].args[2], 2147483647.0);

    CDSPEffect trigger;
    trigger.SetType(22);
    trigger.m_values[1] = std::nan("");
    trigger.m_values[2] = -1e20;
    EXPECT_EQ(trigger.Apply(&m_track, 120), 1);
    ASSERT_EQ(recording.calls.size(), 2u);
    EXPECT_EQ(recording.calls[1].args[2], 0.0);
    EXPECT_EQ(recording.calls[1].args[4], 0.0);

    CDSPEffect comb;
    comb.SetType(31);
    comb.m_values[0] = 1e9;  // notes are 0..127
    comb.m_values[1] = -7;
    EXPECT_EQ(comb.Apply(&m_track, 120), 1);
    ASSERT_EQ(recording.calls.size(), 3u);
    EXPECT_NEAR(recording.calls[2].args[1], 12543.85, 0.01);
    EXPECT_NEAR(recording.calls[2].args[2], 8.1758, 0.001);
}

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
    InstallTrackEffectRendering();
    TrackEffectSlot slot;
    slot.type = 4;
    slot.name = "Echo";
    const double values[6] = {2, 0, 0.25, 0, 0, 0};
    const double units[6] = {3, 0, 7, 7, 7, 7};
    for (int p = 0; p < 6; ++p) {
        slot.values[p] = values[p];
        slot.units[p] = units[p];
        slot.maximums[p] = 100;
        slot.kinds[p] = 2;
    }
    ASSERT_EQ(m_track.AddEffect(slot), 1);
    slot.type = 19;
    slot.values[0] = 33;
    ASSERT_EQ(m_track.AddEffect(slot), 1);
    EXPECT_EQ(m_track.ApplyEffects(60.0f, CString(), -1), 1);
    ExpectCalls(recording.calls, {{"Delay", {0.5, 0.25, 0.25}}});
    EXPECT_EQ(m_track.GetAutoPanStep(), 33);

    recording.failing.insert("Delay");
    EXPECT_EQ(m_track.ApplyEffects(60.0f, CString(), -1), 0);
    SetTrackEffectRenderer(nullptr);
}

}  // namespace
