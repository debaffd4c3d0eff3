// Applying each filter, modulation, delay and reverb effect at its type's
// default values through the installed renderer: the render runs on a real
// track through the engine and leaves every sample with data.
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

}  // namespace
