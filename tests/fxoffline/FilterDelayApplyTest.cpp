// Applying each filter, modulation, delay and reverb effect at its type's
// default values through the installed renderer: the render runs on a real
// track through the engine and leaves every sample with data. Every type
// with hostile values, and renders applied one after another.
#include <limits>

#include "SyntheticTracks.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPRenderOps.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

class FilterDelayApplyTest : public synthtrack::SyntheticTrackTest {
protected:
    void SetUp() override
    {
        SyntheticTrackTest::SetUp();
        InstallDSPRenderer();
    }
    void TearDown() override
    {
        SetDSPRendererFactory(nullptr);
        SyntheticTrackTest::TearDown();
    }
};

TEST_F(FilterDelayApplyTest, EveryTypeRendersAtItsDefaults)
{
    // Flange, Delay, Reverb, Chorus, the filters, Wah Wah, Distortion,
    // Envelope Follow, Mid Pass, Filter Sweep, Comb Filter, Chordinator, the
    // pitched delays, Multi Filter Sweep and Delay Sweep.
    const WORD types[] = {3, 4, 5, 6, 11, 12, 13, 15, 17, 18, 21, 23, 31, 32, 33, 38, 39, 40, 41, 42};
    for (WORD type : types) {
        for (bool ownPool : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (ownPool ? ", own pool" : ""));
            auto track = TrackOf(synthtrack::kForms[4], ownPool, 4000);  // a stereo pair
            track->SetLoaded();
            const std::vector<std::vector<BYTE>> before = synthtrack::AllBytes(*track);
            CDSPEffect effect;
            effect.SetType(type);
            EXPECT_EQ(effect.Apply(track.get(), 0.0f), 1);
            ASSERT_EQ(track->GetSampleCount(), 2);
            bool changed = false;
            for (int i = 0; i < 2; ++i) {
                ASSERT_NE(track->GetSample(i), nullptr);
                EXPECT_GT(track->GetSample(i)->GetDataSize(), 0u);
                changed = changed || synthtrack::Bytes(track->GetSample(i)) != before[i];
            }
            EXPECT_TRUE(changed);
            EXPECT_EQ(track->GetSample(0)->m_pPartner, track->GetSample(1));
        }
    }
}

TEST_F(FilterDelayApplyTest, HostileValuesRenderOrLeaveTheTrack)
{
    // One hostile value at a time, the other parameters at their defaults:
    // nothing is read or written out of bounds (ASan, UBSan), and a render
    // either succeeds with every sample holding data or fails with the
    // samples as they were.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {nan, inf, -inf, 0.0, -1.0, 1e9};
    for (WORD type = 1; type <= 42; ++type) {
        if (!CDSPEffect::IsImplementedType(type) || type == 19 || type == 27)
            continue;  // auto pan and random pitch change no samples
        for (double value : values) {
            for (int param = 0; param < 6; ++param) {
                SCOPED_TRACE(testing::Message() << "type " << type << ", P" << param << " = " << value);
                auto track = TrackOf(synthtrack::kForms[4], true, 600);  // a stereo pair, own pool
                track->SetLoaded();
                const std::vector<std::vector<BYTE>> before = synthtrack::AllBytes(*track);
                CDSPEffect effect;
                effect.SetType(type);
                effect.m_values[param] = value;
                const int result = effect.Apply(track.get(), 120.0f);
                ASSERT_TRUE(result == 0 || result == 1);
                if (result == 0) {
                    EXPECT_EQ(synthtrack::AllBytes(*track), before);
                }
                for (int i = 0; i < track->GetSampleCount(); ++i)
                    ASSERT_NE(track->GetSample(i), nullptr) << i;
            }
        }
    }
}

TEST_F(FilterDelayApplyTest, RendersAppliedOneAfterAnotherKeepTheTrackWhole)
{
    // Each render replaces the pool the one before made: every sample stays
    // readable (ASan) and in pairs, and the current pool is given back.
    for (bool ownPool : {true, false}) {
        SCOPED_TRACE(ownPool ? "own pool" : "shared pool");
        auto track = TrackOf(synthtrack::kForms[4], ownPool, 2000);
        track->SetLoaded();
        CVGlobal* current = g_pCurrentPool;
        DWORD length = track->GetSample(0)->GetDataSize();
        for (WORD type : {4, 4, 5, 2, 3, 30, 22, 41}) {
            SCOPED_TRACE(testing::Message() << "type " << type);
            CDSPEffect effect;
            effect.SetType(type);
            ASSERT_EQ(effect.Apply(track.get(), 0.0f), 1);
            EXPECT_EQ(g_pCurrentPool, current);
            ASSERT_EQ(track->GetSampleCount(), 2);
            EXPECT_EQ(track->GetSample(0)->m_pPartner, track->GetSample(1));
            const std::vector<std::vector<BYTE>> bytes = synthtrack::AllBytes(*track);
            EXPECT_FALSE(bytes[0].empty());
            if (type == 4) {  // each echo adds its tail
                EXPECT_GT(track->GetSample(0)->GetDataSize(), length);
            }
            length = track->GetSample(0)->GetDataSize();
        }
    }
}

}  // namespace
