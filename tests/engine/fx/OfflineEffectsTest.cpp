// The offline processors: echo, delay bank, gates, reverse, modulated delay
// and the filters, each over a whole memory object.
#include <gtest/gtest.h>

#include <cmath>

#include "FxTestSupport.h"
#include "engine/DelayBank.h"
#include "engine/GateEffect.h"
#include "engine/OfflineEcho.h"
#include "engine/OfflineFilters.h"
#include "engine/OfflineModDelay.h"
#include "engine/ReverseEffect.h"

namespace {

using fxtest::FromWorking;
using fxtest::RunOnce;

// Builds a source over the samples and runs body(src, dst) once.
AudioError Offline(const std::vector<int32_t>& input, int channels, float rate,
                   const std::function<AudioError(AudioObject*, AudioObject*)>& body, std::vector<int32_t>* out)
{
    return RunOnce(input, channels, body, out, rate);
}

TEST(OfflineEcho, WithoutTailWritesTheSourceLengthAndWithoutFeedbackAddsOneFadingPass)
{
    const int32_t a = 100000;
    std::vector<int32_t> input(20, FromWorking(a));
    std::vector<int32_t> out;
    for (int tail : {0, 1}) {
        ASSERT_EQ(0, Offline(input, 1, 1000.0f, [&](AudioObject* src, AudioObject* dst) {
            EchoLine* line = EchoLineNew(src, 0.01f);
            EXPECT_EQ(10, line->length);
            EXPECT_EQ(tail ? 30 : 20, EchoTailLength(src, line, 0.0f, tail, 0.03f, 10.0f));
            const AudioError status = EchoProcess(line, src, dst, 0.5f, 0.0f, tail, 0.03f, 10.0f);
            EchoLineFree(line);
            return status;
        }, &out));
        ASSERT_EQ(tail ? 30u : 20u, out.size());
        EXPECT_EQ(FromWorking(a), out[5]);                 // the line is still empty
        EXPECT_EQ(FromWorking(a + a / 2), out[15]);        // dry plus half the echo
    }
    // Feedback 0: one pass of wet signal. (The fade belongs to feedback above 0.)
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(FromWorking(a / 2), out[20 + p]) << p;
}

TEST(OfflineEcho, TailPassesFadeOnTheLastAndRespectTheSeconds)
{
    const int32_t a = 100000;
    std::vector<int32_t> input(10, FromWorking(a));
    std::vector<int32_t> out;
    ASSERT_EQ(0, Offline(input, 1, 1000.0f, [&](AudioObject* src, AudioObject* dst) {
        EchoLine* line = EchoLineNew(src, 0.01f);
        const AudioError status = EchoProcess(line, src, dst, 1.0f, 0.5f, 1, 0.03f, 10.0f);
        EchoLineFree(line);
        return status;
    }, &out));
    ASSERT_EQ(60u, out.size());  // 10 + five passes of 10
    EXPECT_EQ(FromWorking(a), out[10]);       // the first pass replays the line
    EXPECT_EQ(FromWorking(a / 2), out[20]);
    EXPECT_EQ(FromWorking(a / 16), out[50]);  // the fifth pass starts its fade
    EXPECT_EQ(0, out[59]);  // the last pass fades to 0

    // A feedback of 1 never decays: the seconds bound the tail.
    ASSERT_EQ(0, Offline(input, 1, 1000.0f, [&](AudioObject* src, AudioObject* dst) {
        EchoLine* line = EchoLineNew(src, 0.01f);
        const AudioError status = EchoProcess(line, src, dst, 1.0f, 1.0f, 1, 0.03f, 0.5f);
        EchoLineFree(line);
        return status;
    }, &out));
    EXPECT_EQ(510u, out.size());
    ASSERT_EQ(0, Offline(input, 1, 1000.0f, [&](AudioObject* src, AudioObject* dst) {
        EchoLine* line = EchoLineNew(src, 0.01f);
        const AudioError status = EchoProcess(line, src, dst, 1.0f, 0.5f, 1, 0.0f, -3.0f);
        EchoLineFree(line);
        return status;
    }, &out));
    EXPECT_EQ(10u, out.size());  // negative seconds: no tail, never shorter than the input
}

TEST(DelayBank, TailIsNeverLongerThanTheSecondsAndNeverShorterThanTheInput)
{
    const std::vector<int32_t> input = fxtest::Noise(2000, 20000, 12);
    const struct {
        float gain;
        float threshold;
        float seconds;
        size_t expected;
    } cases[] = {
        {0.7f, 0.001f, 0.01f, 2000 + 441},  // the seconds end it
        {1.0f, 0.001f, 0.02f, 2000 + 882},  // a gain of 1 never decays
        {1.5f, 0.0f, 0.02f, 2000 + 882},
        {0.7f, 0.001f, -1.0f, 2000},
        {0.0f, 0.001f, 5.0f, 2000 + 2 * 1323},  // no gain: one line length
    };
    for (const auto& c : cases) {
        std::vector<int32_t> out;
        ASSERT_EQ(0, Offline(input, 2, 44100.0f, [&](AudioObject* src, AudioObject* dst) {
            DelayBank* bank = DelayBankNewGeometric(src, 4, 0.03f, 0.8f);
            EXPECT_EQ(2 * 1323, bank->lines[0].length);
            const AudioError status = DelayBankProcessGeometric(bank, src, dst, 0.5f, c.gain, 0.9f, 1, c.threshold,
                                                                c.seconds, 8000.0f);
            DelayBankFree(bank);
            return status;
        }, &out));
        EXPECT_EQ(c.expected, out.size()) << c.gain << " " << c.seconds;
    }
}

// One all-pass line (feed forward -g, feed back +g) of 10 samples at
// g = 0.5, fully wet: an impulse A comes out as -gA at once, then
// A(1 - g^2), then gA(1 - g^2), g^2 A(1 - g^2) ... a line length apart. With
// damping k = 0.5 the returning impulse is halved and smeared into the
// next sample. A stereo source runs each channel through its own half.
TEST(DelayBank, OneLineGivesTheAllPassImpulseResponse)
{
    struct Case {
        int channels;
        float damping;  // Hz at a rate of 1000
        std::vector<std::pair<size_t, int32_t>> values;  // (sample, working-range value); all others 0
    } cases[] = {
        {1, 600.0f, {{0, -50000}, {10, 75000}, {20, 37500}, {30, 18750}, {40, 9375}}},
        {2, 600.0f, {{0, -50000}, {20, 75000}, {40, 37500}, {60, 18750}, {80, 9375}}},
        {1, 250.0f, {{0, -50000}, {10, 37500}, {11, 18750}}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> input(static_cast<size_t>(100 * c.channels), 0);
        input[0] = FromWorking(100000);
        std::vector<int32_t> out;
        ASSERT_EQ(0, Offline(input, c.channels, 1000.0f, [&](AudioObject* src, AudioObject* dst) {
            const float delays[1] = {0.01f};
            const float gains[1] = {0.5f};
            DelayBank* bank = DelayBankNew(src, 1, delays);
            EXPECT_EQ(10 * c.channels, bank->lines[0].length);
            const AudioError status = DelayBankProcess(bank, src, dst, 1.0f, gains, 0, 0.001f, 1.0f, c.damping);
            DelayBankFree(bank);
            return status;
        }, &out));
        ASSERT_EQ(input.size(), out.size());
        std::vector<int32_t> want(out.size(), 0);
        for (const auto& [at, value] : c.values)
            want[at] = FromWorking(value);
        // The damped case is checked up to its smear's second sample, the
        // others over four returns.
        const size_t checked = static_cast<size_t>((c.damping > 500.0f ? 45 : 12) * c.channels);
        for (size_t i = 0; i < checked; ++i)
            EXPECT_EQ(want[i], out[i]) << c.channels << " channels, damping " << c.damping << ", sample " << i;
    }
}

TEST(DelayBank, WithoutLinesPassesTheInput)
{
    const std::vector<int32_t> input = fxtest::Noise(64, 20000, 1);
    std::vector<int32_t> out;
    ASSERT_EQ(0, Offline(input, 2, 44100.0f, [&](AudioObject* src, AudioObject* dst) {
        DelayBank* bank = DelayBankNew(src, 0, nullptr);
        const AudioError status = DelayBankProcess(bank, src, dst, 0.3f, nullptr, 0, 0.001f, 1.0f, 8000.0f);
        DelayBankFree(bank);
        return status;
    }, &out));
    for (size_t i = 0; i < input.size(); ++i) {
        const int32_t x = input[i] >> 8;
        ASSERT_EQ(FromWorking(static_cast<int32_t>(x * 0.3f + x * (1.0f - 0.3f))), out[i]) << i;
    }
}

std::vector<int32_t> Gate(const std::vector<int32_t>& input, float attack, float hold, float release, float silence,
                          float offset)
{
    std::vector<int32_t> out;
    EXPECT_EQ(0, Offline(input, 1, 10.0f, [&](AudioObject* src, AudioObject* dst) {
        return GateProcess(src, dst, 0.5f, attack, hold, release, silence, offset);
    }, &out));
    return out;
}

TEST(Gate, EnvelopeRepeatsAttackHoldReleaseSilence)
{
    const std::vector<int32_t> ones(12, 1000);
    // At 10 Hz: attack 2, hold 1, release 2, silence 1 frames.
    EXPECT_EQ((std::vector<int32_t>{0, 250, 500, 500, 250, 0, 0, 250, 500, 500, 250, 0}),
              Gate(ones, 0.2f, 0.1f, 0.2f, 0.1f, 0.0f));
    // No attack, no silence: a gate without gaps.
    EXPECT_EQ((std::vector<int32_t>{500, 500, 500, 250, 500, 500}),
              Gate(std::vector<int32_t>(6, 1000), 0.0f, 0.2f, 0.2f, 0.0f, 0.0f));
    // An offset of 3 steps starts inside the cycle.
    EXPECT_EQ((std::vector<int32_t>{500, 250, 0, 0, 250, 500}),
              Gate(std::vector<int32_t>(6, 1000), 0.2f, 0.1f, 0.2f, 0.1f, 0.3f));
    // Every duration 0: the pass ends, holding the level.
    EXPECT_EQ((std::vector<int32_t>{500, 500}), Gate(std::vector<int32_t>(2, 1000), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(Gate, SweepWithHalfAttackHasNoHold)
{
    std::vector<int32_t> out;
    ASSERT_EQ(0, Offline(std::vector<int32_t>(8, 1000), 1, 10.0f, [&](AudioObject* src, AudioObject* dst) {
        return GateSweepProcess(src, dst, 1.0f, 0.4f, 0.4f, 0.5f, 0.0f);
    }, &out));
    EXPECT_EQ((std::vector<int32_t>{0, 500, 1000, 500, 0, 500, 1000, 500}), out);
    // Periods shorter than a frame still end.
    ASSERT_EQ(0, Offline(std::vector<int32_t>(5, 1000), 1, 10.0f, [&](AudioObject* src, AudioObject* dst) {
        return GateSweepProcess(src, dst, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f);
    }, &out));
    EXPECT_EQ(5u, out.size());
}

TEST(Gate, RefusesAnotherFormatOrABadLevel)
{
    AudioFormat* mono = fxtest::MakeFormat(1, 10.0f);
    AudioFormat* stereo = fxtest::MakeFormat(2, 10.0f);
    std::vector<int32_t> samples(4, 1000);
    AudioObject* src = AudioObjectFromBuffer(mono, samples.data(), 4);
    AudioObject* other = AudioObjectNewMemory(stereo, nullptr, 0);
    AudioObject* dst = AudioObjectNewMemory(mono, nullptr, 0);
    EXPECT_EQ(AudioCallerError, GateProcess(src, other, 0.5f, 0.1f, 0.1f, 0.1f, 0.1f, 0.0f));
    EXPECT_EQ(AudioCallerError, GateProcess(src, dst, 1.5f, 0.1f, 0.1f, 0.1f, 0.1f, 0.0f));
    EXPECT_EQ(AudioCallerError, GateSweepProcess(src, other, 0.5f, 0.1f, 0.1f, 0.2f, 0.1f));
    EXPECT_EQ(AudioCallerError, GateSweepProcess(src, dst, 1.5f, 0.1f, 0.1f, 0.2f, 0.1f));
    EXPECT_EQ(AudioCallerError, GateSweepProcess(src, dst, 0.5f, 0.1f, 0.1f, 0.0f, 0.1f));
    EXPECT_EQ(AudioCallerError, GateSweepProcess(src, dst, 0.5f, 0.1f, 0.1f, 0.2f, 1.0f));
    EXPECT_EQ(0, AudioObjectGetLength(dst));
    AudioObjectClose(src);
    AudioObjectClose(other);
    AudioObjectClose(dst);
    AudioFormatFree(mono);
    AudioFormatFree(stereo);
}

TEST(Reverse, SwapsWholeFramesAndKeepsAMiddleOrSingleFrame)
{
    std::vector<int32_t> out;
    ASSERT_EQ(0, Offline({1, 2, 3, 4, 5, 6}, 2, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return ReverseProcess(src, dst);
    }, &out));
    EXPECT_EQ((std::vector<int32_t>{5, 6, 3, 4, 1, 2}), out);
    ASSERT_EQ(0, Offline({7, 8}, 2, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return ReverseProcess(src, dst);
    }, &out));
    EXPECT_EQ((std::vector<int32_t>{7, 8}), out);
}

TEST(OfflineModDelay, FlangeWithoutDepthAddsTheDelayedSampleAndFadesTheEnd)
{
    std::vector<int32_t> input(2 * 40, 0);
    input[0] = FromWorking(100000);
    input[1] = FromWorking(-100000);
    input[2 * 30] = FromWorking(100000);
    std::vector<int32_t> out;
    float phase = 0.0f;
    ASSERT_EQ(0, Offline(input, 2, 1000.0f, [&](AudioObject* src, AudioObject* dst) {
        DelayBuffer* line = DelayBufferNew(src, 0.0f, 0.005f);
        EXPECT_EQ(2 * 6, line->length);
        const AudioError status = FlangerProcess(line, src, dst, 0.0f, 0.0f, 0.005f, 1.0f, &phase, 0, 0);
        DelayBufferFree(line);
        return status;
    }, &out));
    EXPECT_EQ(FromWorking(100000), out[2 * 5]);   // 5 frames later
    EXPECT_EQ(FromWorking(-100000), out[2 * 5 + 1]);
    EXPECT_EQ(0, out[2 * 4]);
    // The echo of frame 30 lands on frame 35, inside the last 10 frames:
    // its wet part is scaled by 1 - (35 - 30) / 10.
    EXPECT_EQ(FromWorking(50000), out[2 * 35]);
    EXPECT_NE(0.0f, phase);  // the LFO phase comes back for the next call
}

TEST(OfflineModDelay, OneVoiceOutputsTheSourceAndStillFillsTheLine)
{
    const std::vector<int32_t> input = fxtest::Noise(2 * 50, 20000, 3);
    std::vector<int32_t> out;
    ASSERT_EQ(0, Offline(input, 2, 44100.0f, [&](AudioObject* src, AudioObject* dst) {
        DelayBuffer* line = ChorusBufferNew(src, 0.01f);
        const AudioError status = ChorusProcess(line, src, dst, 1, 0.5f, 0.01f, 0.5f, 2.0f, 0, 0);
        EXPECT_EQ(input[2 * 49] >> 8, line->samples[line->position + 2]);  // the last frame written
        DelayBufferFree(line);
        return status;
    }, &out));
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(input[i] & ~0xFF, out[i]) << i;
}

// Energy of the first difference over the energy of the signal in [from, to):
// near 0 for low sounds, near 2 for white noise, near 4 at half the rate.
double Brightness(const std::vector<int32_t>& v, size_t from, size_t to)
{
    double diff = 0, all = 0;
    for (size_t i = from + 1; i < to; ++i) {
        const double a = v[i] >> 8, b = v[i - 1] >> 8;
        diff += (a - b) * (a - b);
        all += a * a;
    }
    return all > 0 ? diff / all : 0;
}

std::vector<int32_t> Fixed(const std::vector<int32_t>& input, int design, float frequency, float resonance)
{
    std::vector<int32_t> out;
    EXPECT_EQ(0, Offline(input, 1, 44100.0f, [&](AudioObject* src, AudioObject* dst) {
        return TwoPoleFilterProcess(src, dst, design, frequency, resonance, 1.0f);
    }, &out));
    return out;
}

TEST(OfflineFilters, SweepsStayWithinHalfTheRateAndSilenceKeepsTheBase)
{
    const std::vector<int32_t> noise = fxtest::Noise(4000, 20000, 5);
    std::vector<int32_t> out;

    // A low-pass sweep from 100 Hz to 10 kHz opens up: dull at the start,
    // bright at the end.
    ASSERT_EQ(0, Offline(noise, 1, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return ExpFilterSweepProcess(src, dst, 0, 100.0f, 10000.0f, 1.0f, 1.0f);
    }, &out));
    ASSERT_EQ(noise.size(), out.size());
    EXPECT_LT(Brightness(out, 200, 1000), 0.05);
    EXPECT_GT(Brightness(out, 3000, 4000), 10 * Brightness(out, 200, 1000));

    // An end frequency above half the rate stops rising at 0.5: from where
    // the sweep reaches it (sample 2823 of 4000 here) the output is that of
    // a filter held at half the rate.
    // (Quiet noise: the resonance at half the rate must not reach the limiter.)
    const std::vector<int32_t> quiet = fxtest::Noise(4000, 1000, 6);
    std::vector<int32_t> capped;
    ASSERT_EQ(0, Offline(quiet, 1, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return ExpFilterSweepProcess(src, dst, 0, 1000.0f, 80000.0f, 2.0f, 1.0f);
    }, &capped));
    const std::vector<int32_t> nyquist = Fixed(quiet, 0, 22050.0f, 2.0f);
    ASSERT_EQ(quiet.size(), capped.size());
    for (size_t i = 3000; i < capped.size(); ++i)
        ASSERT_NEAR(nyquist[i] >> 8, capped[i] >> 8, 1) << i;

    // Without sweep range or sensitivity, the wah-wah and the envelope
    // follower are the fixed filter at their centre and base.
    float phase = 0.0f;
    ASSERT_EQ(0, Offline(noise, 1, 44100.0f, [&](AudioObject* src, AudioObject* dst) {
        return LfoFilterSweepProcess(src, dst, 1, 1500.0f, 3.0f, 1.0f, 2.0f, 0.0f, &phase, 0);
    }, &out));
    EXPECT_EQ(Fixed(noise, 1, 1500.0f, 3.0f), out);
    ASSERT_EQ(0, Offline(noise, 1, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return EnvelopeFilterProcess(src, dst, 2, 700.0f, 2.0f, 1.0f, 0.0f);
    }, &out));
    EXPECT_EQ(Fixed(noise, 2, 700.0f, 2.0f), out);
    // With sensitivity, a loud sound moves the envelope's filter away from
    // the base.
    ASSERT_EQ(0, Offline(noise, 1, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return EnvelopeFilterProcess(src, dst, 2, 700.0f, 2.0f, 1.0f, 20000.0f);
    }, &out));
    EXPECT_NE(Fixed(noise, 2, 700.0f, 2.0f), out);

    // An envelope follower on silence stays at the base frequency: silence out.
    const std::vector<int32_t> silence(500, 0);
    ASSERT_EQ(0, Offline(silence, 1, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return EnvelopeFilterProcess(src, dst, 2, 500.0f, 2.0f, 1.0f, 5000.0f);
    }, &out));
    EXPECT_EQ(silence, out);
    // The wah-wah hands its phase back.
    phase = 0.25f;
    ASSERT_EQ(0, Offline(noise, 2, 44100.0f, [&](AudioObject* src, AudioObject* dst) {
        return LfoFilterSweepProcess(src, dst, 1, 1000.0f, 3.0f, 1.0f, 2.0f, 800.0f, &phase, 0);
    }, &out));
    EXPECT_NEAR(0.25f + 4000 * 2.0f * 6.2831853f / 44100.0f, phase, 1e-3);
}

TEST(OfflineFilters, LowPassSettlesAndOnePolePassesDcAtFullScale)
{
    std::vector<int32_t> out;
    ASSERT_EQ(0, Offline(std::vector<int32_t>(2 * 3000, FromWorking(400000)), 2, 44100.0f,
                         [](AudioObject* src, AudioObject* dst) {
                             return TwoPoleFilterProcess(src, dst, 0, 500.0f, 1.0f, 1.0f);
                         }, &out));
    EXPECT_NEAR(400000, out[out.size() - 2] >> 8, 5);
    EXPECT_NEAR(400000, out.back() >> 8, 5);
    ASSERT_EQ(0, Offline(std::vector<int32_t>(3000, 2147483647), 1, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return OnePoleFilterProcess(src, dst, 2000.0f);
    }, &out));
    ASSERT_EQ(3000u, out.size());
    EXPECT_GT(out.back(), 2147483000);  // settles at full scale without wrapping
    ASSERT_EQ(0, Offline({1 << 20, 1 << 20}, 1, 44100.0f, [](AudioObject* src, AudioObject* dst) {
        return OnePoleFilterProcess(src, dst, 30000.0f);  // at or above half the rate: no smoothing
    }, &out));
    EXPECT_EQ((std::vector<int32_t>{1 << 20, 1 << 20}), out);
}

}  // namespace
