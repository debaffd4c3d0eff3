// Resampler: filter sizes, paths, frequency response, clamping and errors.
#include <gtest/gtest.h>

#include <limits>

#include "DspTestSupport.h"
#include "engine/Resampler.h"

using namespace dsptest;

namespace {

std::vector<int32_t> Resample(const std::vector<int32_t>& in, float from, float to, int inChannels,
                              int outChannels, float gain = 1.0f, int* clips = nullptr) {
    Source src(in, from, inChannels);
    Sink dst(to, outChannels);
    EXPECT_EQ(ResampleAudioObject(src.object, dst.object, 1.0f, 1.0f, to, gain, clips), AudioOk);
    return dst.Samples();
}

struct FilterCase {
    float step;  // 120 x source rate / new rate
    int lx;
    int tapsPerSide;
};

TEST(Resampler, FilterSizesFollowTheRatio) {
    const FilterCase cases[] = {
        {120.0f, 120, 4},    // equal rates: 10 taps
        {240.0f, 240, 9},    // 44.1 -> 22.05 kHz: 20 taps
        {110.25f, 120, 4},   // 44.1 -> 48 kHz: 10 taps
    };
    for (const FilterCase& c : cases) {
        ResampleFilter* filter = ResampleFilterNew(1.0f, 1.0f, c.step);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->lx, c.lx) << c.step;
        EXPECT_EQ(filter->tapsPerSide, c.tapsPerSide) << c.step;
        const int* centre = filter->table + filter->span;
        EXPECT_EQ(centre[filter->half], 0);
        EXPECT_EQ(centre[-5], centre[5]);
        ResampleFilterFree(filter);
    }
}

// Equal rates take the integer path at phase 0: every output is the next
// input frame times the centre tap, slightly below unity.
TEST(Resampler, EqualRatesScaleByTheCentreTap) {
    ResampleFilter* filter = ResampleFilterNew(1.0f, 1.0f, 120.0f);
    ASSERT_NE(filter, nullptr);
    const int centre = filter->table[filter->span];
    ResampleFilterFree(filter);
    EXPECT_NEAR(centre / 65536.0, 0.989, 0.002);

    const std::vector<int32_t> in = Sine(3000, 44100, 2000, 0.9);
    const std::vector<int32_t> out = Resample(in, 44100, 44100, 1, 1);
    ASSERT_EQ(out.size(), in.size());
    for (size_t k = 0; k + 1 < in.size(); ++k) {
        const int expected = static_cast<int>(static_cast<unsigned>(centre) * static_cast<unsigned>(in[k + 1] >> 16)) >> 16;
        ASSERT_NEAR(out[k] >> 16, expected, 1) << k;
    }
    EXPECT_EQ(out.back(), 0);
}

TEST(Resampler, OutputLengthFollowsTheRate) {
    const std::vector<int32_t> in = Sine(440, 44100, 44100, 0.5, 2);
    EXPECT_EQ(Resample(in, 44100, 22050, 2, 2).size(), 2u * 22050);
    EXPECT_NEAR(static_cast<double>(Resample(in, 44100, 48000, 2, 2).size()), 2.0 * 48000, 2.0);
}

struct ToneCase {
    float from, to;
    double freq;
};

// A tone below the new Nyquist keeps its frequency and level, cleanly.
TEST(Resampler, KeepsTonesBelowTheNewNyquist) {
    const ToneCase cases[] = {{44100, 48000, 1000}, {44100, 48000, 9000}, {44100, 22050, 3000},
                              {48000, 44100, 12000}, {22050, 44100, 5000}};
    for (const ToneCase& c : cases) {
        const std::vector<int32_t> in = Sine(c.freq, c.from, static_cast<int>(c.from), 0.5);
        const std::vector<double> out = Channel(Resample(in, c.from, c.to, 1, 1), 1, 0);
        const SineFit fit = FitSine(out, c.freq, c.to, 200, out.size() - 200);
        EXPECT_NEAR(fit.amplitude, 0.5, 0.5 * 0.03) << c.from << "->" << c.to << " " << c.freq;
        EXPECT_LT(fit.residualDb, -60.0) << c.from << "->" << c.to << " " << c.freq;
    }
}

TEST(Resampler, AttenuatesTonesAboveTheNewNyquist) {
    const std::vector<int32_t> in = Sine(16000, 44100, 44100, 0.5);
    const std::vector<double> out = Channel(Resample(in, 44100, 22050, 1, 1), 1, 0);
    const double level = Rms(out, 200, out.size() - 200) / (0.5 / std::sqrt(2.0));
    EXPECT_LT(20 * std::log10(level), -50.0);
}

// A full-scale square wave overshoots at its edges: the overshoot is clamped
// (a result of -32768 or below becomes -32767), also when a gain above 1
// pushes every product past the 16-bit range.
TEST(Resampler, ClampsToPlusMinus32767AndCountsClips) {
    std::vector<int32_t> in;
    for (int i = 0; i < 400; ++i) in.push_back(i % 100 < 50 ? INT32_MIN : 0x7FFF0000);
    for (float gain : {1.0f, 1.5f}) {
    int clips = -1;
    const std::vector<int32_t> out = Resample(in, 44100, 48000, 1, 1, gain, &clips);
    EXPECT_GT(clips, 0);
    bool sawLow = false;
    for (int32_t v : out) {
        ASSERT_GE(v, -32767 * 65536);
        ASSERT_LE(v, 32767 * 65536);
        sawLow = sawLow || v == -32767 * 65536;
    }
    EXPECT_TRUE(sawLow);
    }
}

TEST(Resampler, ConvertsChannelCounts) {
    std::vector<int32_t> stereo;
    for (int i = 0; i < 1000; ++i) {
        stereo.push_back(8000 << 16);
        stereo.push_back(2000 << 16);
    }
    const std::vector<int32_t> mono = Resample(stereo, 44100, 48000, 2, 1);
    ASSERT_GT(mono.size(), 1000u);
    EXPECT_NEAR(mono[500] >> 16, 5000 * 0.989, 60);  // the average of the two filtered channels

    const std::vector<int32_t> back = Resample(Sine(500, 44100, 1000, 0.5), 44100, 48000, 1, 2);
    for (size_t i = 0; i + 1 < back.size(); i += 2) ASSERT_EQ(back[i], back[i + 1]);
}

TEST(Resampler, RejectsBadArguments) {
    Source src(Sine(500, 44100, 100, 0.5), 44100, 1);
    Sink dst(44100, 1);
    EXPECT_EQ(ResampleAudioObject(nullptr, dst.object, 1, 1, 44100, 1, nullptr), AudioCallerError);
    EXPECT_EQ(ResampleAudioObject(src.object, nullptr, 1, 1, 44100, 1, nullptr), AudioCallerError);
    // Down-conversion by a factor the rings cannot hold.
    EXPECT_EQ(ResampleAudioObject(src.object, dst.object, 1, 1, 441, 1, nullptr), AudioCallerError);
    // Ratios whose step is far outside the int range, and non-numbers.
    for (float rate : {0.001f, 1e-30f, std::numeric_limits<float>::quiet_NaN(), -44100.0f}) {
        EXPECT_EQ(ResampleAudioObject(src.object, dst.object, 1, 1, rate, 1, nullptr), AudioCallerError) << rate;
    }
    EXPECT_EQ(AudioObjectResampleTo(src.object, nullptr, 22050), AudioNotImplemented);
    // A readable memory object is no destination.
    EXPECT_EQ(AudioObjectResampleTo(src.object, src.object, 22050), AudioCallerError);
}

TEST(Resampler, ResampleToRewindsTheSource) {
    Source src(Sine(500, 44100, 4410, 0.5), 44100, 1);
    Sink dst(22050, 1);
    int32_t first = 0;
    AudioObjectReadOne(src.object, &first);
    ASSERT_EQ(AudioObjectResampleTo(src.object, dst.object, 22050), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(dst.object), 2205);
}

std::vector<float> g_progress;
void NoteProgress(float fraction, int32_t unused) {
    EXPECT_EQ(unused, 0);
    g_progress.push_back(fraction);
}

AudioObject* g_abortTarget = nullptr;
void AbortAtThreeTenths(float fraction, int32_t) {
    g_progress.push_back(fraction);
    if (fraction >= 0.3f) AudioObjectSetAbort(g_abortTarget, 1);
}

// The destination hears of every 1,000 source frames consumed, as a
// fraction of the whole; its abort flag ends the conversion early with
// success and what was written so far.
TEST(Resampler, ReportsProgressAndStopsOnAbort) {
    Source src(Sine(500, 44100, 10000, 0.5), 44100, 1);
    Sink dst(22050, 1);
    AudioObjectSetProgress(dst.object, NoteProgress);
    g_progress.clear();
    ASSERT_EQ(ResampleAudioObject(src.object, dst.object, 1, 1, 22050, 1, nullptr), AudioOk);
    std::vector<float> want;
    for (int k = 1; k <= 10; ++k) want.push_back(k / 10.0f);
    ASSERT_EQ(g_progress.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(g_progress[i], want[i]) << i;

    Source again(Sine(500, 44100, 10000, 0.5), 44100, 1);
    Sink part(22050, 1);
    g_abortTarget = part.object;
    AudioObjectSetProgress(part.object, AbortAtThreeTenths);
    g_progress.clear();
    ASSERT_EQ(ResampleAudioObject(again.object, part.object, 1, 1, 22050, 1, nullptr), AudioOk);
    EXPECT_EQ(g_progress.size(), 3u);
    // One output frame per two source frames: 3,000 consumed, 1,500 out.
    EXPECT_EQ(AudioObjectGetLength(part.object), 1500);
}

TEST(Resampler, StopsOnAWriteFailure) {
    Source src(Sine(500, 44100, 4410, 0.5), 44100, 1);
    std::vector<int32_t> small(100);
    AudioFormat* format = Format32(48000, 1);
    AudioObject* dst = AudioObjectNewMemory(format, small.data(), 100);
    AudioFormatFree(format);
    EXPECT_NE(ResampleAudioObject(src.object, dst, 1, 1, 48000, 1, nullptr), AudioOk);
    AudioObjectClose(dst);
}

}  // namespace
