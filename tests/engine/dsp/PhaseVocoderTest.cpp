// Phase vocoder: derived sizes, identity resynthesis, pitch and stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DspTestSupport.h"
#include "engine/PhaseVocoder.h"
#include "engine/RealFft.h"

using namespace dsptest;

namespace {

struct Sizes {
    int D, I, N, M, L, NO, IO;
    double P, T;
};

AudioError DeriveSizes(int N, int W, double P, double T, Sizes* s) {
    s->N = N;
    s->P = P;
    s->T = T;
    const AudioError status = PvSetup(0, &s->D, &s->I, &s->N, &s->M, &s->L, W, &s->P, &s->T);
    if (status == AudioOk) PvSynthesisSizes(s->N, s->I, &s->P, &s->NO, &s->IO);
    return status;
}

TEST(PhaseVocoder, SetupDerivesTheSizes) {
    Sizes s{};
    ASSERT_EQ(DeriveSizes(1024, 2, 1.0, 1.5, &s), AudioOk);
    EXPECT_EQ(s.M, 1023);
    EXPECT_EQ(s.L, 1023);
    EXPECT_EQ(s.D, 85);
    EXPECT_EQ(s.I, 128);
    EXPECT_DOUBLE_EQ(s.T, 128.0 / 85.0);
    EXPECT_EQ(s.NO, 1024);
    EXPECT_EQ(s.IO, 128);

    ASSERT_EQ(DeriveSizes(1024, 2, 1.0, 0.5, &s), AudioOk);
    EXPECT_EQ(s.D, 128);
    ASSERT_EQ(DeriveSizes(1023, 2, 1.0, 1.0, &s), AudioOk);
    EXPECT_EQ(s.N, 1024);
    ASSERT_EQ(DeriveSizes(1024, 2, 2.0, 1.0, &s), AudioOk);
    EXPECT_EQ(s.NO, 512);
    EXPECT_EQ(s.IO, 64);
    EXPECT_DOUBLE_EQ(s.T, 2.0);

    for (int W : {0, 1, 3}) {
        ASSERT_EQ(DeriveSizes(1024, W, 1.0, 1.0, &s), AudioOk);
        EXPECT_EQ(s.M, W == 0 ? 4095 : W == 1 ? 2047 : 511) << W;
    }
    EXPECT_EQ(DeriveSizes(1024, 2, 1.5, 2.0, &s), AudioCallerError);
    EXPECT_EQ(DeriveSizes(1024, 2, 1.0, -1.0, &s), AudioCallerError);
    EXPECT_EQ(DeriveSizes(1024, 2, 1.0, 0.001, &s), AudioCallerError);  // the hop comes out 0
}

TEST(PhaseVocoder, WindowsAreNormalised) {
    double *window = nullptr, *base = nullptr;
    double scale = 0;
    int half = 0;
    ASSERT_EQ(PvAnalysisWindow(&window, &base, 1023, 1024, &scale, &half), AudioOk);
    EXPECT_EQ(half, 511);
    double sum = 0;
    for (int i = -half; i <= half; ++i) sum += window[i];
    EXPECT_NEAR(sum, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(window[5], window[-5]);
    AudioFree(base);
}

struct VocoderRun {
    AudioError status;
    std::vector<int32_t> out;
};

VocoderRun Vocode(const std::vector<int32_t>& in, double P, double T, int N = 1024, int W = 2,
                  AudioError (*vocoder)(PhaseVocoderParams) = PhaseVocoder) {
    Source src(in, 44100, 1);
    Sink dst(44100, 1);
    PhaseVocoderParams params = {src.object, dst.object, P, T, N, W};
    VocoderRun run;
    run.status = vocoder(params);
    run.out = dst.Samples();
    return run;
}

std::vector<int32_t> Chord(int frames) {
    const std::vector<int32_t> a = Sine(440, 44100, frames, 0.3), b = Sine(1250, 44100, frames, 0.2);
    std::vector<int32_t> out(a.size());
    for (size_t i = 0; i < a.size(); ++i) out[i] = a[i] + b[i];
    return out;
}

// Every analysis window, also those longer than the transform, whose frames
// wrap around the spectrum several times (the longest window, with its
// sparser hops, stays near -47 dB).
TEST(PhaseVocoder, IdentityReproducesTheSource) {
    const std::vector<int32_t> in = Chord(20000);
    for (int W : {0, 1, 2, 3}) {
        const VocoderRun run = Vocode(in, 1.0, 1.0, 1024, W);
        ASSERT_EQ(run.status, AudioOk);
        ASSERT_EQ(run.out.size(), in.size() + 1);
        double err = 0, ref = 0;
        for (size_t i = 5000; i < in.size() - 5000; ++i) {
            const double d = (run.out[i] - static_cast<double>(in[i])) / 2147483648.0;
            err += d * d;
            ref += (in[i] / 2147483648.0) * (in[i] / 2147483648.0);
        }
        EXPECT_LT(10 * std::log10(err / ref), W == 0 ? -45.0 : -50.0) << "window " << W;
    }
}

// The largest difference, in full scales, between the fast path's output
// and the double-precision reference's for one job; infinite when either
// fails or their lengths differ.
double WorstFromReference(const std::vector<int32_t>& in, double P, double T, int N = 1024, int W = 2) {
    const VocoderRun fast = Vocode(in, P, T, N, W);
    const VocoderRun reference = Vocode(in, P, T, N, W, PhaseVocoderReference);
    EXPECT_EQ(fast.status, AudioOk);
    EXPECT_EQ(reference.status, AudioOk);
    EXPECT_EQ(fast.out.size(), reference.out.size());
    if (fast.status != AudioOk || reference.status != AudioOk || fast.out.size() != reference.out.size())
        return INFINITY;
    double worst = 0;
    for (size_t i = 0; i < fast.out.size(); ++i)
        worst = std::max(worst, std::fabs(static_cast<double>(fast.out[i]) - reference.out[i]) / 2147483648.0);
    return worst;
}

// Float-precision phases against the double-precision reference, sample by
// sample, over pitch shifts (a power-of-two synthesis length and others),
// stretches both ways and every analysis window: a phase off by about 2e-7
// radians moves a sample by well under 1e-5 of full scale.
TEST(PhaseVocoder, MatchesItsDoublePrecisionReference) {
    const std::vector<int32_t> in = Chord(30000);
    struct Job {
        double P, T;
        int N, W;
    };
    const Job jobs[] = {{2.0, 1.0, 1024, 2},  {1.189, 1.0, 1024, 2}, {0.75, 1.0, 1024, 2}, {1.0, 1.25, 1024, 2},
                        {1.0, 0.8, 1024, 2},  {1.0, 1.0, 1024, 0},   {1.0, 1.0, 1024, 1},  {1.0, 1.0, 1024, 3},
                        {1.5, 1.0, 2048, 1},  {1.0, 1.5, 512, 2}};
    for (const Job& job : jobs)
        EXPECT_LT(WorstFromReference(in, job.P, job.T, job.N, job.W), 1e-5)
            << job.P << " " << job.T << " " << job.N << " " << job.W;
}

// Over a long run the float path's phases must not drift from the
// reference's: a bias of a few 1e-9 radians a frame in a bin's phase step
// (float rounding of the same step frame after frame) would pass the short
// run above but leave this one well over 1e-5 of full scale by its end.
TEST(PhaseVocoder, LongRunStaysWithTheReference) {
    const std::vector<int32_t> in = Chord(400000);
    const struct {
        double P, T;
    } jobs[] = {{2.0, 1.0}, {1.189, 1.0}, {1.0, 1.25}};
    for (const auto& job : jobs) EXPECT_LT(WorstFromReference(in, job.P, job.T), 1e-5) << job.P << " " << job.T;
}

// Full-scale square waves: their bins flip sign from frame to frame, a
// phase step of exactly half a turn, which the float path must take the
// same way round as the reference (taken the other way, a bin turns by
// advance x 2 pi more, about 1e-3 of full scale and more on the output).
TEST(PhaseVocoder, SquareWavesStayWithTheReference) {
    const struct {
        double P, T;
    } jobs[] = {{0.5, 1.0}, {0.75, 1.0}, {1.189, 1.0}, {1.0, 0.8}};
    for (int period : {2, 16, 128}) {
        std::vector<int32_t> in(20000);
        for (size_t i = 0; i < in.size(); ++i) in[i] = (i / (period / 2)) % 2 ? INT32_MIN : INT32_MAX;
        for (const auto& job : jobs)
            EXPECT_LT(WorstFromReference(in, job.P, job.T), 1e-5) << "period " << period << " P " << job.P << " T " << job.T;
    }
}

TEST(PhaseVocoder, PitchTwoDoublesTheFrequency) {
    const std::vector<int32_t> in = Sine(1000, 44100, 44100, 0.5);
    const VocoderRun run = Vocode(in, 2.0, 1.0);
    ASSERT_EQ(run.status, AudioOk);
    EXPECT_NEAR(static_cast<double>(run.out.size()), static_cast<double>(in.size()), 2.0);
    const std::vector<double> out = Channel(run.out, 1, 0);
    EXPECT_NEAR(DominantFrequency(out, 20000, 44100), 2000.0, 44100.0 / 4096);
    EXPECT_NEAR(Rms(out, 10000, 30000), 0.5 / std::sqrt(2.0), 0.1);
}

// Shifts that are not octaves use a synthesis length that is not a power of two.
TEST(PhaseVocoder, PitchShiftBySemitones) {
    const double factor = std::pow(2.0, 3.0 / 12.0);
    const std::vector<int32_t> in = Sine(600, 44100, 44100, 0.5);
    const VocoderRun run = Vocode(in, factor, 1.0);
    ASSERT_EQ(run.status, AudioOk);
    EXPECT_NEAR(static_cast<double>(run.out.size()), static_cast<double>(in.size()), 2.0);
    const std::vector<double> out = Channel(run.out, 1, 0);
    EXPECT_NEAR(DominantFrequency(out, 20000, 44100), 600 * factor, 44100.0 / 4096);
    EXPECT_NEAR(Rms(out, 10000, 30000), 0.5 / std::sqrt(2.0), 0.1);
}

TEST(PhaseVocoder, TimeStretchKeepsThePitch) {
    const std::vector<int32_t> in = Sine(800, 44100, 22050, 0.5);
    const VocoderRun run = Vocode(in, 1.0, 1.5);
    ASSERT_EQ(run.status, AudioOk);
    const double T = 128.0 / 85.0;
    EXPECT_EQ(static_cast<long long>(run.out.size()), static_cast<long long>(T * in.size() + 0.5) + 1);
    EXPECT_NEAR(DominantFrequency(Channel(run.out, 1, 0), 15000, 44100), 800.0, 44100.0 / 4096);
}

TEST(PhaseVocoder, ShortSourceAndBadParameters) {
    const VocoderRun shortRun = Vocode(Sine(1000, 44100, 50, 0.5), 1.0, 1.0);
    EXPECT_EQ(shortRun.status, AudioOk);
    EXPECT_EQ(shortRun.out.size(), 51u);

    const VocoderRun empty = Vocode({}, 1.0, 1.0);
    EXPECT_EQ(empty.status, AudioOk);

    EXPECT_EQ(Vocode(Sine(1000, 44100, 50, 0.5), 1.5, 2.0).status, AudioCallerError);
    PhaseVocoderParams none = {nullptr, nullptr, 1.0, 1.0, 1024, 2};
    EXPECT_EQ(PhaseVocoder(none), AudioCallerError);
}

TEST(PhaseVocoder, FailedWriteIsReturned) {
    Source src(Sine(1000, 44100, 5000, 0.5), 44100, 1);
    std::vector<int32_t> room(1000);
    AudioFormat* format = Format32(44100, 1);
    AudioObject* dst = AudioObjectNewMemory(format, room.data(), 1000);
    AudioFormatFree(format);
    PhaseVocoderParams params = {src.object, dst, 1.0, 1.0, 1024, 2};
    EXPECT_NE(PhaseVocoder(params), AudioOk);
    AudioObjectClose(dst);
}

}  // namespace
