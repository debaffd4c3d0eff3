// What a render takes from a file and what it may cost: numbers that are no
// numbers are refused on every path before anything renders, and the pool
// estimate that bounds a render holds for short samples and for tracks
// living in the shared pool.
#include <cmath>
#include <limits>

#include "SyntheticTracks.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPRenderOps.h"
#include "fxoffline/TrackEffectRendering.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

using synthtrack::AllBytes;

class EffectLimitsTest : public synthtrack::SyntheticTrackTest {
protected:
    void SetUp() override
    {
        SyntheticTrackTest::SetUp();
        InstallDSPRenderer();
        InstallTrackEffectRendering();
    }
    void TearDown() override
    {
        SetTrackEffectRenderer(nullptr);
        SetDSPRendererFactory(nullptr);
        SyntheticTrackTest::TearDown();
    }

    // A track of `count` mono samples of `values` 16-bit values each.
    std::unique_ptr<CTrk> ShortSamples(bool ownPool, int count, size_t values)
    {
        auto track = MakeTrack(ownPool, {{0, 0x90, 60, 100}, {479, 0x80, 60, 0}});
        for (int i = 0; i < count; ++i)
            AddSample(*track, synthtrack::Tone(values, 3000, 16), 16, 1);
        track->SetLoaded();
        return track;
    }
};

// The pattern's events as tick and message bytes.
std::vector<DWORD> PatternBytes(CTrack* part)
{
    std::vector<DWORD> events;
    CMemMidiFile* pattern = part ? part->GetPattern() : nullptr;
    if (!pattern || pattern->Rewind() != 0)
        return events;
    DWORD tick;
    BYTE m[3] = {};
    while (pattern->ReadEventBytes(tick, m) == 0)
        events.insert(events.end(), {tick, m[0], m[1], m[2]});
    return events;
}

TEST_F(EffectLimitsTest, NumbersThatAreNoNumbersAreRefusedOnEveryPathAndLeaveTheTrack)
{
    // A quiet tone through the effects whose values reach integer
    // conversions, one non-finite field at a time, applied as a record and
    // as a track's stored effect slot: refused, the track as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const WORD types[] = {6, 22, 33, 34};
    for (WORD type : types) {
        for (double bad : {nan, inf, -inf}) {
            for (int field = 0; field < 3; ++field) {
                for (bool asSlot : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "type " << type << ", field " << field << " = " << bad
                                                    << (asSlot ? ", stored slot" : ", record"));
                    auto track = TrackOf(synthtrack::kForms[0], true, 800);
                    track->SetLoaded();
                    const auto before = AllBytes(*track);
                    const auto pattern = PatternBytes(track->GetTriggerPart());
                    CDSPEffect effect;
                    effect.SetType(type);
                    double* fields[] = {effect.m_values, effect.m_minimums, effect.m_maximums};
                    fields[field][1] = bad;
                    int result;
                    if (asSlot) {
                        TrackEffectSlot slot;
                        slot.type = type;
                        for (int p = 0; p < kEffectParams; ++p) {
                            slot.values[p] = effect.m_values[p];
                            slot.units[p] = effect.m_units[p];
                            slot.minimums[p] = effect.m_minimums[p];
                            slot.maximums[p] = effect.m_maximums[p];
                            slot.kinds[p] = effect.m_kinds[p];
                        }
                        ASSERT_EQ(track->AddEffect(slot), 1);
                        result = track->ApplyEffects(120.0f, "", -1);
                    } else {
                        result = effect.Apply(track.get(), 120.0f);
                    }
                    EXPECT_EQ(result, 0);
                    EXPECT_EQ(AllBytes(*track), before);
                    EXPECT_EQ(PatternBytes(track->GetTriggerPart()), pattern);
                }
            }
        }
    }
}

TEST_F(EffectLimitsTest, TempoThatIsNoPositiveNumberIsRefusedAndLeavesTheTrack)
{
    // The tempo in use comes from a mix or from the track's own file: a
    // tempo of no positive number is refused before anything renders, for
    // effects whose values are in beats and ticks and for the time adapter,
    // which divides by it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float given;
        float own;
    } tempos[] = {{0.0f, nan}, {0.0f, 0.0f}, {0.0f, -90.0f}, {0.0f, inf}, {-120.0f, 120.0f}, {nan, 120.0f}};
    for (WORD type : {4, 22, 35}) {
        for (const auto& t : tempos) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", tempo " << t.given << ", track's " << t.own);
            auto track = TrackOf(synthtrack::kForms[0], true, 800);
            track->SetLoaded();
            track->SetTempo(t.own);
            const auto before = AllBytes(*track);
            CDSPEffect effect;
            effect.SetType(type);
            for (int p = 0; p < kEffectParams; ++p)
                if (effect.m_units[p] == kUnitSec || effect.m_units[p] == kUnitMs)
                    effect.m_units[p] = kUnitTicks;
            EXPECT_EQ(effect.Apply(track.get(), t.given), 0);
            EXPECT_EQ(AllBytes(*track), before);
        }
    }
}

TEST_F(EffectLimitsTest, ShortSamplesGetRoomForTheirFixedParts)
{
    // Only the sound data scales with a render: ten-value samples shrunk by
    // half, in a pool of their own reserved at the estimate, still fit.
    for (bool pitch : {false, true}) {
        SCOPED_TRACE(pitch ? "octave up" : "stretch x 0.5");
        auto track = ShortSamples(true, 8, 10);
        CDSPRenderer renderer;
        const WORD result = pitch ? renderer.PitchShift(track.get(), 0.5) : renderer.TimeStretch(track.get(), 0.5, 1);
        EXPECT_EQ(result, kRenderOk);
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(track->GetSampleCount(), 8);
    }
    // The estimate's scaled part is the data alone.
    auto track = ShortSamples(true, 3, 100);
    const DWORD data = 3 * 200;
    EXPECT_EQ(track->GetPoolSize(1.0) - track->GetPoolSize(0.5), data / 2);
    EXPECT_EQ(track->GetPoolSize(4.0) - track->GetPoolSize(1.0), data * 3);
}

TEST_F(EffectLimitsTest, ShiftWithTheLengthRestoredEndsAtTheOldLength)
{
    // Two octaves down with the length kept on short samples: the samples
    // are four times longer after the shift and end at their old length.
    for (bool ownPool : {true, false}) {
        SCOPED_TRACE(ownPool ? "own pool" : "shared pool");
        auto track = ShortSamples(ownPool, 4, 100);
        CDSPEffect effect;
        effect.SetType(1);
        effect.m_values[0] = -24;
        effect.m_values[2] = 1;
        ASSERT_EQ(effect.Apply(track.get(), 120.0f), 1);
        ASSERT_EQ(track->GetSampleCount(), 4);
        for (int i = 0; i < track->GetSampleCount(); ++i)
            EXPECT_NEAR(track->GetSample(i)->GetSampleCount(), 100.0, 10.0) << i;
    }
}

TEST_F(EffectLimitsTest, TrackInTheSharedPoolIsHeldToTheEstimate)
{
    // A render whose estimate exceeds what the shared pool can still give
    // never starts: no sample is processed and the track is as it was.
    auto track = ShortSamples(false, 2, 1000);
    const auto before = AllBytes(*track);
    CDSPRenderer renderer;
    int steps = 0;
    const auto step = [&](CSample* sample, CSample** made) {
        ++steps;
        *made = sample->Clone(nullptr, 0, FALSE);
        return *made ? kRenderOk : kRenderFailed;
    };
    RenderPlan plan;
    plan.estimate = 0xFFFFFFF0u;
    EXPECT_EQ(renderer.RenderTrack(track.get(), plan, step), kRenderFailed);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(AllBytes(*track), before);

    // A pitch ratio beyond every limit is refused the same way, at once.
    EXPECT_EQ(renderer.PitchShift(track.get(), 1e5), kRenderFailed);
    EXPECT_EQ(AllBytes(*track), before);

    plan.estimate = CDSPRenderer::PoolEstimate(track.get(), 1.0, 1.2);
    EXPECT_EQ(renderer.RenderTrack(track.get(), plan, step), kRenderOk);
    EXPECT_EQ(steps, 2);
}

}  // namespace
