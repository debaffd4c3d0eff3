// SOLA time stretch: sizes, output lengths, the direct part, the final fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "DspTestSupport.h"
#include "engine/SolaStretch.h"

using namespace dsptest;

namespace {

TEST(SolaStretch, SegmentSizesAt44100) {
    const SolaSizes s = SolaSizesForRate(44100);
    EXPECT_EQ(s.window, 882);
    EXPECT_EQ(s.search, 882);
    EXPECT_EQ(s.hop, 3528);
    EXPECT_EQ(s.crossfadeStart, 3087);
    EXPECT_EQ(s.crossfadeEnd, 3969);
    EXPECT_EQ(SolaBufferSize(s, 2.0f), 3528 + 2 * 882 + 882);
    EXPECT_EQ(SolaBufferSize(s, 0.5f), 2 * 3528 + 4 * 882 + 882);
}

struct StretchCase {
    float factor;
    int channels;
    int correlation;
};

TEST(SolaStretch, OutputHasTheTargetLength) {
    const int frames = 30001;
    for (int channels : {1, 2}) {
        const std::vector<int32_t> in = Sine(440, 44100, frames, 0.5, channels);
        for (float factor : {0.5f, 1.0f, 2.0f}) {
            for (int correlation : {0, 1}) {
                Source src(in, 44100, channels);
                Sink dst(44100, channels);
                ASSERT_EQ(SolaTimeStretch(src.object, dst.object, factor, correlation), AudioOk);
                EXPECT_EQ(AudioObjectGetFrames(dst.object), static_cast<int>(frames * factor + 0.5f))
                    << factor << " x" << channels << " correlation " << correlation;
            }
        }
    }
}

// The output length is computed in double precision: a factor of 1 keeps
// every frame count, also beyond the 24 bits a float holds exactly.
TEST(SolaStretch, TargetFramesAreExact) {
    struct Case {
        int frames;
        float factor;
        int target;
    } cases[] = {
        {16777217, 1.0f, 16777217}, {2147483647, 1.0f, 2147483647}, {123456789, 1.0f, 123456789},
        {3, 0.5f, 2},               {30001, 2.0f, 60002},           {1000, 1.25f, 1250},
        {0, 7.0f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SolaTargetFrames(c.frames, c.factor), c.target) << c.frames << " x" << c.factor;
    // Beyond the int range there is no target.
    EXPECT_EQ(SolaTargetFrames(2000000000, 2.0f), -1);
}

// Above a factor of 4 the ideal splice point lies so early that the search
// start is held at the buffer's start. The drift is measured from the ideal
// point all the same, so every join continues the sound: on a sine no step
// between output frames is larger than the sine's own steepest step (plus
// the crossfade's small mismatch), at every factor up to 10.
TEST(SolaStretch, JoinsStaySmoothAtLargeFactors) {
    const double amplitude = 0.5;
    const double freq = 441.0;
    const double steepest = amplitude * 32767.0 * 2 * kPi * freq / 44100.0;
    const int frames = 8000;
    for (float factor : {4.0f, 4.5f, 6.0f, 8.0f, 10.0f}) {
        for (int correlation : {0, 1}) {
            Source src(Sine(freq, 44100, frames, amplitude), 44100, 1);
            Sink dst(44100, 1);
            ASSERT_EQ(SolaTimeStretch(src.object, dst.object, factor, correlation), AudioOk);
            const std::vector<int32_t> out = dst.Samples();
            ASSERT_EQ(out.size(), static_cast<size_t>(SolaTargetFrames(frames, factor)));
            // Up to where the source runs out (the zeros after it may begin
            // anywhere in a cycle) and before the final fade.
            const size_t judged = std::min(out.size() - 100, static_cast<size_t>(frames * std::min(factor, 7.0f)));
            double worst = 0;
            size_t at = 0;
            for (size_t i = 1; i < judged; ++i) {
                const double step = std::abs((out[i] >> 16) - (out[i - 1] >> 16));
                if (step > worst) worst = step, at = i;
            }
            EXPECT_LT(worst, 1.5 * steepest) << "factor " << factor << " correlation " << correlation << " at " << at;
        }
    }
}

TEST(SolaStretch, KeepsThePitch) {
    for (float factor : {0.8f, 1.25f, 2.0f}) {
        Source src(Sine(440, 44100, 44100, 0.5), 44100, 1);
        Sink dst(44100, 1);
        ASSERT_EQ(SolaTimeStretch(src.object, dst.object, factor, 1), AudioOk);
        const std::vector<double> out = Channel(dst.Samples(), 1, 0);
        EXPECT_NEAR(DominantFrequency(out, 10000, 44100), 440.0, 44100.0 / 4096) << factor;
        EXPECT_NEAR(Rms(out, 5000, 25000), 0.5 / std::sqrt(2.0), 0.03) << factor;
    }
}

// The first segment copies 4N - N/2 frames as they are; then the
// crossfade begins. Both channels are spliced at the left channel's point.
TEST(SolaStretch, DirectPartAndStereoSplice) {
    std::vector<int32_t> in;
    const std::vector<int32_t> mono = Sine(300, 44100, 20000, 0.5);
    for (int32_t v : mono) {
        in.push_back(v);
        in.push_back(static_cast<int32_t>(static_cast<uint32_t>(-(v >> 16)) << 16));
    }
    Source src(in, 44100, 2);
    Sink dst(44100, 2);
    ASSERT_EQ(SolaTimeStretch(src.object, dst.object, 1.5f, 1), AudioOk);
    const std::vector<int32_t> out = dst.Samples();
    for (int i = 0; i < 2 * 3087; ++i) ASSERT_EQ(out[i], in[i]) << i;
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_NEAR(out[i] >> 16, -(out[i + 1] >> 16), 1) << i;
}

TEST(SolaStretch, LastHundredFramesFadeOut) {
    const int level = 10000;
    std::vector<int32_t> dc(5000, level << 16);
    Source src(dc, 44100, 1);
    Sink dst(44100, 1);
    ASSERT_EQ(SolaTimeStretch(src.object, dst.object, 1.0f, 0), AudioOk);
    const std::vector<int32_t> out = dst.Samples();
    ASSERT_EQ(out.size(), 5000u);
    for (int w = 4850; w < 5000; ++w) {
        EXPECT_NEAR(out[w] >> 16, static_cast<int>(level * SolaFadeGain(5000, w)), 1) << w;
    }
    EXPECT_NEAR(out[4900] >> 16, level, 1);
    EXPECT_NEAR(out[4999] >> 16, level / 100, 1);

    // With fewer than 100 frames the fade covers everything.
    Source shortSrc(std::vector<int32_t>(50, level << 16), 44100, 1);
    Sink shortDst(44100, 1);
    ASSERT_EQ(SolaTimeStretch(shortSrc.object, shortDst.object, 1.0f, 1), AudioOk);
    const std::vector<int32_t> tail = shortDst.Samples();
    ASSERT_EQ(tail.size(), 50u);
    EXPECT_EQ(tail[0] >> 16, level / 2);
}

TEST(SolaStretch, CrossfadeShapes) {
    EXPECT_FLOAT_EQ(SolaCrossfade(1.0f, 3.0f, 0.0f, 0), 1.0f);
    EXPECT_FLOAT_EQ(SolaCrossfade(1.0f, 3.0f, 0.5f, 0), 2.0f);
    EXPECT_FLOAT_EQ(SolaCrossfade(1.0f, 3.0f, 1.0f, 0), 3.0f);
    EXPECT_FLOAT_EQ(SolaCrossfade(1.0f, 3.0f, 0.25f, 1), 1.5f);
    EXPECT_LT(SolaCrossfade(1.0f, 3.0f, 0.25f, 0), 1.5f);  // raised sine starts slower
    const float a[5] = {1, 2, 3, 4, 5}, b[5] = {1, 1, 1, 1, 1};
    EXPECT_FLOAT_EQ(SolaDot(a, b, 5, 1), 15.0f);
    EXPECT_FLOAT_EQ(SolaDot(a, b, 5, 2), 9.0f);
}

TEST(SolaStretch, FailuresAreReturned) {
    Source src(Sine(440, 44100, 20000, 0.5), 44100, 1);
    std::vector<int32_t> room(1000);
    AudioFormat* format = Format32(44100, 1);
    AudioObject* dst = AudioObjectNewMemory(format, room.data(), 1000);
    AudioFormatFree(format);
    EXPECT_NE(SolaTimeStretch(src.object, dst, 1.5f, 1), AudioOk);
    AudioObjectClose(dst);

    Sink sink(44100, 1);
    EXPECT_EQ(SolaTimeStretch(src.object, sink.object, 0.0f, 1), AudioCallerError);
    // A factor so small that the buffer would pass the int range.
    EXPECT_EQ(SolaTimeStretch(src.object, sink.object, 1e-6f, 1), AudioCallerError);
    EXPECT_EQ(SolaTimeStretch(nullptr, sink.object, 1.0f, 1), AudioCallerError);
}

}  // namespace
