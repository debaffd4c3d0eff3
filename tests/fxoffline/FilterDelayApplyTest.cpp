// Applying each filter, modulation, delay and reverb effect at its type's
// default values through the installed renderer: the render runs on a real
// track through the engine and leaves every sample with data. Every type
// with hostile values, and renders applied one after another.
#include <algorithm>
#include <cmath>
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

// Level and brightness of the first n values: the RMS, and the RMS of the
// first difference over the RMS (higher when more of the sound is high).
double Rms(const std::vector<int>& v, size_t n)
{
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += double(v[i]) * v[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

double Brightness(const std::vector<int>& v, size_t n)
{
    double sum = 0.0;
    for (size_t i = 1; i < n; ++i)
        sum += double(v[i] - v[i - 1]) * (v[i] - v[i - 1]);
    return std::sqrt(sum / n) / Rms(v, n);
}

TEST_F(FilterDelayApplyTest, EveryTypeRendersAtItsDefaults)
{
    // What each type does to a test tone (sines near 220 Hz, 1.2 kHz and
    // 4 kHz) at its defaults: whether the sound gets a tail, its level over
    // the tone's length against the tone's, and whether it comes out darker
    // (less of the high parts), brighter, or either.
    enum Tilt { kEither, kDarker, kBrighter };
    struct Row {
        WORD type;
        bool tail;
        double lowestLevel, highestLevel;
        Tilt tilt;
    };
    const Row rows[] = {
        {3, false, 0.4, 0.6, kEither},      // flange: the gain pass halves the sound first
        {4, true, 0.9, 1.1, kEither},       // delay: the dry sound, then the echoes
        {5, true, 0.1, 0.4, kEither},       // reverb
        {6, false, 1.5, 2.5, kBrighter},    // chorus: voices added
        {11, false, 0.8, 1.2, kDarker},     // low pass at 1 kHz
        {12, false, 0.4, 0.7, kBrighter},   // high pass at 1 kHz
        {13, false, 0.4, 0.7, kBrighter},   // band pass at 1 kHz: the low sine goes
        {15, false, 1.4, 2.3, kBrighter},   // wah wah
        {17, false, 1.0, 1.4, kEither},     // distortion
        {18, false, 1.4, 2.2, kDarker},     // envelope follow
        {21, false, 0.45, 0.8, kBrighter},  // mid pass around 1 kHz
        {23, false, 1.3, 2.1, kBrighter},   // filter sweep
        {31, false, 0.25, 0.5, kDarker},    // comb filter on C, E and G
        {32, true, 0.6, 1.0, kBrighter},    // chordinator
        {33, true, 0.9, 1.1, kEither},      // the pitched delays: the sound, then the echo tail
        {38, true, 0.9, 1.1, kEither},
        {39, true, 0.9, 1.1, kEither},
        {42, true, 0.9, 1.1, kEither},
        {40, false, 1.3, 2.1, kBrighter},   // multi filter sweep
        {41, true, 0.9, 1.1, kEither},      // delay sweep
    };
    for (const Row& row : rows) {
        for (bool ownPool : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << row.type << (ownPool ? ", own pool" : ""));
            auto track = TrackOf(synthtrack::kForms[4], ownPool, 4000);  // a stereo pair
            track->SetLoaded();
            const std::vector<std::vector<BYTE>> before = synthtrack::AllBytes(*track);
            const std::vector<int> tone = synthtrack::Values(track->GetSample(0));
            CDSPEffect effect;
            effect.SetType(row.type);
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

            const std::vector<int> out = synthtrack::Values(track->GetSample(0));
            const size_t n = tone.size() - 400;  // before the faded end
            if (row.tail) {
                ASSERT_GT(out.size(), tone.size());
                const std::vector<int> tail(out.begin() + tone.size(), out.end());
                EXPECT_GT(Rms(tail, tail.size()), 100.0);
            } else {
                EXPECT_EQ(out.size(), tone.size());
            }
            ASSERT_GE(out.size(), n);
            const double level = Rms(out, n) / Rms(tone, n);
            EXPECT_GE(level, row.lowestLevel);
            EXPECT_LE(level, row.highestLevel);
            const double tilt = Brightness(out, n) / Brightness(tone, n);
            if (row.tilt == kDarker) {
                EXPECT_LT(tilt, 0.9);
            }
            if (row.tilt == kBrighter) {
                EXPECT_GT(tilt, 1.1);
            }
        }
    }
}

// What a render leaves is sound, not noise made of numbers that were none:
// a value that is no number turns into the most negative integer, so a
// rendered tone that sits there far more often than at the positive end
// (where a clipped tone sits about as often) is such noise.
void ExpectBoundedSound(const CSample* sample)
{
    const std::vector<int> values = synthtrack::Values(sample);
    ASSERT_FALSE(values.empty());
    const size_t atBottom = std::count(values.begin(), values.end(), -32768);
    const size_t atTop = std::count(values.begin(), values.end(), 32767);
    EXPECT_LE(atBottom, atTop + values.size() / 20) << atBottom << " of " << values.size() << " at -32768";
}

TEST_F(FilterDelayApplyTest, HostileValuesRenderOrLeaveTheTrack)
{
    // One hostile value at a time, the other parameters at their defaults:
    // nothing is read or written out of bounds (ASan, UBSan); a value that
    // is no number is refused; a render either succeeds with every sample
    // holding bounded sound or fails with the samples as they were.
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
                if (!std::isfinite(value)) {
                    EXPECT_EQ(result, 0);  // refused before any render
                }
                if (result == 0) {
                    EXPECT_EQ(synthtrack::AllBytes(*track), before);
                }
                for (int i = 0; i < track->GetSampleCount(); ++i) {
                    ASSERT_NE(track->GetSample(i), nullptr) << i;
                    if (result == 1) {
                        ExpectBoundedSound(track->GetSample(i));
                    }
                }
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
