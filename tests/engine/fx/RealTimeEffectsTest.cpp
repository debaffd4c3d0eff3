// The real-time filter, flange, reverb and distortion: their worked cases,
// states in caller memory, and bad parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "FxTestSupport.h"
#include "engine/DistortionEffect.h"
#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"

namespace {

using fxtest::FromWorking;
using fxtest::RunInBlocks;
using fxtest::RunOnce;

// The input runs as stereo in blocks of 64 through one state, passed by the address of its
// pointer. A null pointer is filled on the first block, and the later blocks, and later calls of
// this helper, go on from the history that it holds.
std::vector<int32_t> Filter(FilterElement** state, const std::vector<int32_t>& input, int design, float frequency)
{
    return RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
        return FilterEffectProcess(src, dst, design, frequency, 2.0f, 1.0f, state, nullptr);
    });
}

// One state runs low pass, then high pass, then high pass at another frequency. At each change its
// output is held against that of a new state: equal output means the old history was dropped,
// different output means it was kept.
TEST(FilterEffect, ChangingTheDesignClearsTheOutputsButAFrequencyChangeKeepsThem)
{
    const std::vector<int32_t> input = fxtest::Noise(1280, 20000, 8);
    FilterElement* running = nullptr;
    Filter(&running, input, FilterLowPass, 800.0f);
    EXPECT_EQ(2, running[1].channels);

    FilterElement* fresh = nullptr;
    // The running state still holds low-pass history here, so it can match a state starting from
    // nothing only if the change of design clears that history. The two calls use separate states,
    // so the order in which the arguments are evaluated does not matter.
    EXPECT_EQ(Filter(&fresh, input, FilterHighPass, 800.0f), Filter(&running, input, FilterHighPass, 800.0f));
    FilterStateFree(fresh);

    // The freed state must be forgotten before the pointer is used again, since a null pointer is
    // what asks for a new one.
    fresh = nullptr;
    // The design stays high pass and the frequency goes from 800 to 1600, so the history left by
    // the comparison above has to carry over.
    const std::vector<int32_t> kept = Filter(&running, input, FilterHighPass, 1600.0f);
    EXPECT_NE(Filter(&fresh, input, FilterHighPass, 1600.0f), kept);
    EXPECT_EQ(1600.0f, running[0].frequency);
    FilterStateFree(fresh);
    FilterStateFree(running);
}

TEST(FilterEffect, LowPassSettlesAtAConstantBlockAndPoolStatesMatchHeapStates)
{
    const std::vector<int32_t> constant(2 * 4000, FromWorking(500000));
    // Words of 64 bits keep the memory aligned for the state, and 136 / 8 + 1 = 18 words give 144
    // bytes, enough for the 136 needed. The non-zero fill makes a field that placing leaves unset
    // likely to show up in the output.
    std::vector<uint64_t> pool(FilterStateSize(2) / 8 + 1, 0xCDCDCDCDCDCDCDCDull);
    EXPECT_EQ(136, FilterStateSize(2));
    FilterElement* placed = FilterStatePlace(pool.data(), FilterStateSize(2), 2);
    ASSERT_NE(nullptr, placed);
    FilterElement* heap = nullptr;
    const std::vector<int32_t> out = Filter(&heap, constant, FilterLowPass, 1000.0f);
    // The shift by 8 takes the last output sample back to the working scale, where it must be
    // within 5 of the constant 500000 that was fed in.
    EXPECT_NEAR(500000, out.back() >> 8, 5);
    EXPECT_EQ(out, Filter(&placed, constant, FilterLowPass, 1000.0f));
    // The heap state alone is freed; the placed one lives in the vector, which releases its own
    // memory.
    FilterStateFree(heap);
}

TEST(FlangeEffect, WithoutDepthDelaysByExactlyTheDelayWithInterpolation)
{
    std::vector<int32_t> impulse(2 * 128, 0);
    // The two channels get different sizes and opposite signs, so a swap or a mix of left and
    // right would show in the samples checked below.
    impulse[0] = FromWorking(1000000);   // left
    impulse[1] = FromWorking(-500000);   // right
    for (float delay : {0.001f, 0.5f}) {
        ModDelayState* state = nullptr;
        const std::vector<int32_t> out = RunInBlocks(impulse, 2, 64, [&](AudioObject* src, AudioObject* dst) {
            return FlangeEffectProcess(&state, src, dst, 0.0f, 0.0f, delay, 1.0f, nullptr, 0, 0, nullptr);
        });
        // 0.001 s = 44.1 frames; a delay above 0.1 s acts as 0.1 s (4410 frames, beyond this stream).
        const bool shortDelay = delay < 0.1f;
        const float f = 44100.0f * 0.001f - 44.0f;  // the fraction as the processor forms it
        // The delay of 44.1 frames falls between two frames, so the impulse is split over both.
        // With f about 0.1, frame 44 keeps 1000000 - 1000000 x 0.1, about 900000, and frame 45
        // gets the remaining 100000 or so. On the right, frame 44 holds about -450000.
        EXPECT_EQ(shortDelay ? FromWorking(static_cast<int32_t>(1000000 + (0 - 1000000) * f)) : 0, out[2 * 44]);
        EXPECT_EQ(shortDelay ? FromWorking(static_cast<int32_t>(0 + (1000000 - 0) * f)) : 0, out[2 * 45]);
        EXPECT_EQ(shortDelay ? FromWorking(static_cast<int32_t>(-500000 + (0 + 500000) * f)) : 0, out[2 * 44 + 1]);
        // The frames on either side of the split pair stay at zero, so the interpolation spreads
        // over no more than two frames.
        EXPECT_EQ(0, out[2 * 43]);
        EXPECT_EQ(0, out[2 * 46]);
        // Both delays give the same capacity, so the line's storage does not follow the delay
        // asked for. At 4 bytes a sample it takes 70568 bytes on top of the header.
        EXPECT_EQ(17642, state->capacity);
        EXPECT_EQ(static_cast<int32_t>(sizeof(ModDelayState)) + 4 * 17642, ModDelaySize(state));
        ModDelayFree(state);
    }
}

TEST(FlangeEffect, HandsItsLfoPhaseOnToTheNextState)
{
    const std::vector<int32_t> block = fxtest::Noise(128, 10000, 1);
    float phase = 0.0f;
    ModDelayState* first = nullptr;
    std::vector<int32_t> out;
    ASSERT_EQ(0, RunOnce(block, 2, [&](AudioObject* src, AudioObject* dst) {
        return FlangeEffectProcess(&first, src, dst, 0.3f, 0.5f, 0.003f, 5.0f, &phase, 0, 0, nullptr);
    }, &out));
    EXPECT_NE(0.0f, phase);
    EXPECT_EQ(first->lfoPhase, phase);
    EXPECT_EQ(first->delayLfo[1].value, phase);

    // A state created now continues from that phase in step with the first.
    ModDelayState* second = nullptr;
    // The first state goes on from its own phase while the second is created here from the phase
    // handed out above; after the same block both must stand at the same point.
    for (ModDelayState** state : {&first, &second}) {
        ASSERT_EQ(0, RunOnce(block, 2, [&](AudioObject* src, AudioObject* dst) {
            // The effect writes the new phase back through this pointer. Without a copy, the first
            // pass of the loop would move the phase from which the second state has to start.
            float copy = phase;
            return FlangeEffectProcess(state, src, dst, 0.3f, 0.5f, 0.003f, 5.0f, &copy, 0, 0, nullptr);
        }, &out));
    }
    EXPECT_FLOAT_EQ(first->lfoPhase, second->lfoPhase);
    ModDelayReset(first);
    EXPECT_EQ(0.0f, first->lfoPhase);
    EXPECT_EQ(0, first->writePosition);
    ModDelayFree(first);
    ModDelayFree(second);
}

TEST(FlangeEffect, StateInCallerMemoryBehavesLikeAHeapState)
{
    const int32_t bytes = ModDelaySizeFor(0.1f, 2, 44100);
    // Dividing by 8 rounds down, so the extra word makes sure that the pool covers all the bytes
    // asked for.
    std::vector<uint64_t> pool(static_cast<size_t>(bytes) / 8 + 1, 0x5555555555555555ull);
    ModDelayState* placed = ModDelayPlace(pool.data(), static_cast<size_t>(bytes), 44100.0f, 2, 0.5f, 0.003f, 0.1f);
    ASSERT_NE(nullptr, placed);
    EXPECT_EQ(17642, placed->capacity);
    const std::vector<int32_t> input = fxtest::Noise(4096, 20000, 6);
    auto run = [&](ModDelayState** state) {
        return RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
            return FlangeEffectProcess(state, src, dst, 0.6f, 0.5f, 0.003f, 2.0f, nullptr, 1, 0, nullptr);
        });
    };
    ModDelayState* heap = nullptr;
    EXPECT_EQ(run(&heap), run(&placed));
    ModDelayFree(heap);
}

// The checks here are of the EXPECT kind because the ASSERT macros return without a value and so
// cannot stand in a function that returns a vector.
std::vector<int32_t> Reverb(MultiTapState** state, const std::vector<int32_t>& input, int16_t active, int tail,
                            float gain, float threshold, float seconds)
{
    std::vector<int32_t> out;
    EXPECT_EQ(0, RunOnce(input, 2, [&](AudioObject* src, AudioObject* dst) {
        return MultiTapEffectProcess(state, src, dst, 0.4f, gain, 1.0f, tail, threshold, seconds, 30000.0f, 0.05f, 0.78f,
                                     active, 10, 0.9f, nullptr);
    }, &out));
    return out;
}

TEST(MultiTapEffect, WithoutActiveTapsTheInputPassesThrough)
{
    const std::vector<int32_t> input = fxtest::Noise(256, 20000, 3);
    MultiTapState* state = nullptr;
    const std::vector<int32_t> out = Reverb(&state, input, 0, 0, 0.7f, 0.003f, 1.0f);
    for (size_t i = 0; i < input.size(); ++i) {
        const int32_t x = input[i] >> 8;
        // The dry and wet shares are added in float and then cut to an integer, which need not
        // give x back exactly. The expected value is therefore formed by the same expression
        // instead of being compared with the input.
        ASSERT_EQ(FromWorking(static_cast<int32_t>(x * 0.4f + x * (1.0f - 0.4f))), out[i]) << i;
    }
    MultiTapStateFree(state);
}

TEST(MultiTapEffect, TailIsBoundedByTheSecondsAndNeverShorterThanTheInput)
{
    const std::vector<int32_t> input = fxtest::Noise(200, 20000, 4);
    AudioFormat* format = fxtest::MakeFormat(2);
    std::vector<int32_t> copy(input);
    AudioObject* src = AudioObjectFromBuffer(format, copy.data(), 100);
    MultiTapState* state = MultiTapStateNew(src, 10, 0.7f, 1.0f, 0.05f, 0.78f);
    ASSERT_NE(nullptr, state);
    // 0.05 s at 44100 Hz is 2205 frames, and the line counts samples of both channels, hence the
    // factor 2.
    EXPECT_EQ(2 * 2205, state->taps[0].length);
    EXPECT_EQ(200, MultiTapTailLength(src, state, 0, 0.003f, 1.0f));
    EXPECT_EQ(200, MultiTapTailLength(src, state, 0, 0.003f, -1.0f));
    // 4410 x ln 0.003 / ln 0.7 = 71,774 extra samples, or fewer by the seconds.
    EXPECT_EQ(200 + static_cast<int32_t>(4410 * std::log(0.003f) / std::log(0.7f)),
              MultiTapTailLength(src, state, 1, 0.003f, 10.0f));
    // The bound counts samples over both channels together: 0.1 x 44100 = 4410. It is below the
    // decay length here, so it decides, while the 10 s above allow 441000 samples and leave the
    // decay in charge.
    EXPECT_EQ(200 + 4410, MultiTapTailLength(src, state, 1, 0.003f, 0.1f));
    EXPECT_EQ(200, MultiTapTailLength(src, state, 1, 0.003f, -5.0f));
    // The decay formula has no finite result in these two cases, as ln 0 is minus infinity and ln
    // 1 is a zero divisor, so the seconds alone set the length.
    EXPECT_EQ(200 + 441, MultiTapTailLength(src, state, 1, 0.0f, 0.01f));  // a threshold of 0 is never reached
    state->gains[0] = 1.0f;                                              // nor is it with a gain of 1
    EXPECT_EQ(200 + 441, MultiTapTailLength(src, state, 1, 0.003f, 0.01f));
    AudioObjectClose(src);
    AudioFormatFree(format);
    MultiTapStateFree(state);

    state = nullptr;
    const std::vector<int32_t> out = Reverb(&state, input, 10, 1, 1.5f, 0.003f, 0.01f);
    EXPECT_EQ(200u + 441u, out.size());
    // The tail fades toward silence over its last 1000 samples.
    int32_t peak = 0;
    for (size_t i = 200; i < out.size(); ++i)
        peak = std::max(peak, std::abs(out[i]));
    EXPECT_LE(std::abs(out.back()), peak / 400);
    MultiTapStateFree(state);
}

TEST(MultiTapEffect, StateInCallerMemoryBehavesLikeAHeapStateAndResetEmptiesIt)
{
    const int32_t bytes = MultiTapStateSizeFor(0.1f, 10, 2, 44100);
    std::vector<uint64_t> pool(static_cast<size_t>(bytes) / 8 + 1, 0x7777777777777777ull);
    // The state is placed with a gain of 0.9 and a delay of 0.1 s, but the runs below ask for 0.8
    // and 0.05 s. Its output can match the heap state's only if the values given with the call
    // take over.
    MultiTapState* placed =
        MultiTapStatePlace(pool.data(), static_cast<size_t>(bytes), 44100.0f, 2, 10, 0.9f, 1.0f, 0.1f, 0.78f);
    ASSERT_NE(nullptr, placed);
    EXPECT_LE(MultiTapStateSize(placed), bytes);
    const std::vector<int32_t> input = fxtest::Noise(4096, 20000, 6);
    auto run = [&](MultiTapState** state) {
        return RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
            return MultiTapEffectProcess(state, src, dst, 0.5f, 0.8f, 1.0f, 0, 0.003f, 20.0f, 5000.0f, 0.05f, 0.78f, 10,
                                         10, 0.9f, nullptr);
        });
    };
    MultiTapState* heap = nullptr;
    const std::vector<int32_t> expected = run(&heap);
    EXPECT_EQ(expected, run(&placed));
    const float damping = heap->damping[3];
    MultiTapStateReset(heap);
    for (int32_t t = 0; t < heap->tapCount; ++t) {
        EXPECT_EQ(0, heap->taps[t].position);
        // The loop goes to the capacity, not the length in use, so that no old samples remain in
        // the part of the line beyond the current delay.
        for (int32_t i = 0; i < heap->taps[t].capacity; ++i)
            ASSERT_EQ(0, heap->taps[t].samples[i]);
    }
    EXPECT_EQ(damping, heap->damping[3]);  // gains, delays and damping memories stay
    EXPECT_EQ(0.8f * 1.0f, heap->gains[9]);
    MultiTapStateFree(heap);
}

TEST(DistortionEffect, FullScaleNeverWrapsToNegative)
{
    // Stereo pairs: full scale, a quarter of the way to it in powers of two, and small values. The
    // lowest integer is written as a difference because 2147483648 does not fit an int.
    const std::vector<int32_t> input = {2147483647, -2147483647 - 1, 1 << 28, -(1 << 28), 1000, -1000};
    std::vector<int32_t> out;
    ASSERT_EQ(0, RunOnce(input, 2, [](AudioObject* src, AudioObject* dst) {
        return DistortionEffectProcess(src, dst, 2.0f, 1.0f, 0);
    }, &out));
    EXPECT_EQ((std::vector<int32_t>{2147483647, -2147483647 - 1, 1 << 29, -(1 << 29), 2000, -2000}), out);
    ASSERT_EQ(0, RunOnce(input, 2, [](AudioObject* src, AudioObject* dst) {
        return DistortionEffectProcess(src, dst, 0.5f, 1.0f, 1);
    }, &out));
    // Gain 1.5 on even frames, 0.5 on odd ones.
    EXPECT_EQ((std::vector<int32_t>{2147483647, -2147483647 - 1, 1 << 27, -(1 << 27), 1500, -1500}), out);
}

// Bad parameters end the call with a status and never hang or write past a
// buffer (the sanitizers watch the latter).
TEST(RealTimeEffects, BadParametersEndWithAStatus)
{
    const std::vector<int32_t> input = fxtest::Noise(128, 20000, 2);
    std::vector<int32_t> out;
    auto expectStatus = [&](AudioError status, const fxtest::BlockProcess& process, const char* what) {
        EXPECT_EQ(status, RunOnce(input, 2, process, &out)) << what;
    };
    EchoState* echo = nullptr;
    expectStatus(0, [&](AudioObject* s, AudioObject* d) {
        return EchoEffectProcess(&echo, s, d, 1.0f, 2.0f, 0, 0.0f, -1.0f, -0.5f, -1.0f, nullptr);
    }, "echo with negative delays");
    EXPECT_EQ(1, echo->lines[0].length);
    expectStatus(0, [&](AudioObject* s, AudioObject* d) {
        return EchoEffectProcess(&echo, s, d, 1.0f, 2.0f, 1, 0.0f, 1e30f, 0.0f, 0.0f, nullptr);
    }, "echo tail of a zero-length delay");
    EchoStateFree(echo);

    FilterElement* filter = nullptr;
    expectStatus(0, [&](AudioObject* s, AudioObject* d) {
        return FilterEffectProcess(s, d, 1, -100.0f, -3.0f, 1e9f, &filter, nullptr);
    }, "unstable filter");
    FilterStateFree(filter);

    ModDelayState* flange = nullptr;
    expectStatus(0, [&](AudioObject* s, AudioObject* d) {
        return ModDelayEffectProcess(&flange, s, d, 50, 5.0f, -3.0f, -1.0f, 0.0f, -2.0f, nullptr, 7, 0, nullptr);
    }, "flange with negative delay and depth");
    ModDelayFree(flange);

    MultiTapState* reverb = nullptr;
    // 99 active taps are asked of a state with 10, so the count has to be limited before the taps
    // are walked.
    expectStatus(0, [&](AudioObject* s, AudioObject* d) {
        return MultiTapEffectProcess(&reverb, s, d, 0.5f, 3.0f, 2.0f, 1, 0.0f, 0.001f, -5.0f, -1.0f, -2.0f, 99, 10, 5.0f,
                                     nullptr);
    }, "reverb with negative delays and gains above 1");
    MultiTapStateFree(reverb);
    reverb = nullptr;
    expectStatus(AudioCallerError, [&](AudioObject* s, AudioObject* d) {
        return MultiTapEffectProcess(&reverb, s, d, 0.5f, 0.5f, 1.0f, 0, 0.003f, 1.0f, 5000.0f, 0.05f, 0.78f, 10, -1,
                                     0.9f, nullptr);
    }, "negative tap count");
    // The refused call must leave the pointer null, so there is nothing to free.
    EXPECT_EQ(nullptr, reverb);

    expectStatus(AudioCallerError, [](AudioObject* s, AudioObject* d) {
        return EchoEffectProcess(nullptr, s, d, 1.0f, 0.5f, 0, 0.03f, 1.0f, 0.1f, 0.5f, nullptr);
    }, "no state pointer");

    // A state made for stereo refuses a mono block.
    EchoState* stereo = nullptr;
    expectStatus(0, [&](AudioObject* s, AudioObject* d) {
        return EchoEffectProcess(&stereo, s, d, 1.0f, 0.5f, 0, 0.03f, 1.0f, 0.1f, 0.5f, nullptr);
    }, "stereo echo");
    // The same samples are now offered as mono to the state made for two channels. The refusal
    // leaves the state with the test, which still frees it.
    EXPECT_EQ(AudioCallerError, RunOnce(input, 1, [&](AudioObject* s, AudioObject* d) {
        return EchoEffectProcess(&stereo, s, d, 1.0f, 0.5f, 0, 0.03f, 1.0f, 0.1f, 0.5f, nullptr);
    }, &out));
    EchoStateFree(stereo);
}

}  // namespace
