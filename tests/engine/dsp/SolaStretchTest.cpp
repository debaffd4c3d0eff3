// SOLA time stretch: sizes, output lengths, the direct part, the final fade.
#include <gtest/gtest.h>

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
    EXPECT_EQ(SolaTimeStretch(nullptr, sink.object, 1.0f, 1), AudioCallerError);
}

}  // namespace
