// The further real-time entries: the stream filter, the chorus and the
// flange without scratch; filter states in caller memory; state sizes.
#include <gtest/gtest.h>

#include <vector>

#include "FxTestSupport.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"

namespace {

using fxtest::RunInBlocks;
using fxtest::RunOnce;

std::vector<float> g_progress;
AudioObject* g_abortAfterTwo = nullptr;

void NoteProgress(float fraction, int32_t)
{
    g_progress.push_back(fraction);
    if (g_abortAfterTwo && g_progress.size() == 2)
        AudioObjectSetAbort(g_abortAfterTwo, 1);
}

// A state placed for one channel refuses a stereo block instead of running
// past the caller's memory into the next element.
TEST(FilterEffect, PlacedStateRefusesMoreChannelsThanItHolds)
{
    std::vector<FilterElement> exact(1);
    FilterElement* placed = FilterStatePlace(exact.data(), sizeof(FilterElement), 1);
    ASSERT_NE(nullptr, placed);
    EXPECT_EQ(1, placed->channels);
    std::vector<int32_t> out;
    EXPECT_EQ(AudioCallerError, RunOnce(fxtest::Noise(128, 1000, 3), 2, [&](AudioObject* src, AudioObject* dst) {
        return FilterEffectProcess(src, dst, FilterLowPass, 1000.0f, 2.0f, 1.0f, &placed, nullptr);
    }, &out));
    EXPECT_TRUE(out.empty());
    // The mono stream it was placed for runs.
    EXPECT_EQ(AudioOk, RunOnce(fxtest::Noise(64, 1000, 3), 1, [&](AudioObject* src, AudioObject* dst) {
        return FilterEffectProcess(src, dst, FilterLowPass, 1000.0f, 2.0f, 1.0f, &placed, nullptr);
    }, &out));
    EXPECT_EQ(64u, out.size());
}

// Over a whole source the stream filter sounds exactly like the block
// filter fed the same stream, counts what it wrote in every element,
// reports its progress per chunk and finishes the destination only when told.
TEST(FilterStream, MatchesTheBlockFilterAndReportsProgress)
{
    const std::vector<int32_t> input = fxtest::Noise(2 * 2500, 20000, 11);
    FilterElement* blockState = nullptr;
    const std::vector<int32_t> want = RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
        return FilterEffectProcess(src, dst, FilterBandPass, 1200.0f, 3.0f, 1.0f, &blockState, nullptr);
    });
    FilterStateFree(blockState);

    FilterElement* state = nullptr;
    std::vector<int32_t> out;
    g_progress.clear();
    ASSERT_EQ(AudioOk, RunOnce(input, 2, [&](AudioObject* src, AudioObject* dst) {
        AudioObjectSetProgress(dst, NoteProgress);
        return FilterStreamProcess(src, dst, FilterBandPass, 1200.0f, 3.0f, 1.0f, &state, 0);
    }, &out));
    EXPECT_EQ(want, out);
    EXPECT_EQ(5000, state[0].counter);
    EXPECT_EQ(5000, state[1].counter);
    EXPECT_EQ((std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}), g_progress);
    FilterStateFree(state);
    state = nullptr;

    // Without a source only the finish-only call is accepted.
    AudioFormat* format = fxtest::MakeFormat(2);
    AudioObject* dst = AudioObjectNewMemory(format, nullptr, 0);
    EXPECT_EQ(AudioOk, FilterStreamProcess(nullptr, dst, FilterLowPass, 1000.0f, 2.0f, 1.0f, &state, 1));
    EXPECT_EQ(AudioCallerError, FilterStreamProcess(nullptr, dst, FilterLowPass, 1000.0f, 2.0f, 1.0f, &state, 0));
    EXPECT_EQ(nullptr, state);
    AudioObjectClose(dst);
    AudioFormatFree(format);
}

TEST(FilterStream, AbortStopsAfterTheChunkInHand)
{
    const std::vector<int32_t> input = fxtest::Noise(10000, 20000, 12);
    FilterElement* state = nullptr;
    std::vector<int32_t> out;
    g_progress.clear();
    ASSERT_EQ(AudioOk, RunOnce(input, 1, [&](AudioObject* src, AudioObject* dst) {
        g_abortAfterTwo = dst;
        AudioObjectSetProgress(dst, NoteProgress);
        return FilterStreamProcess(src, dst, FilterHighPass, 500.0f, 2.0f, 1.0f, &state, 1);
    }, &out));
    g_abortAfterTwo = nullptr;
    EXPECT_EQ(2000u, out.size());
    EXPECT_EQ(2000, state[0].counter);
    FilterStateFree(state);
}

std::vector<int32_t> Chorus(int voices, const std::vector<int32_t>& input)
{
    ModDelayState* state = nullptr;
    std::vector<int32_t> out = RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
        return ChorusEffectProcess(&state, src, dst, voices, 0.4f, 0.02f, 0.0f, 1.5f, 0, 0, nullptr);
    });
    ChorusStateFree(state);
    return out;
}

// The chorus sweeps the whole delay (depth 1) with LFO record 1 only: every
// voice count from two on gives the same sound, up to the 16 instruments
// the offline chorus offers (clamped to 10 LFO records), and it differs
// from the flange at depth 0.5.
TEST(ChorusEffect, MoreVoicesSoundTheSameAndDepthIsWhole)
{
    const std::vector<int32_t> input = fxtest::Noise(2 * 3000, 20000, 13);
    const std::vector<int32_t> two = Chorus(2, input);
    ASSERT_EQ(input.size(), two.size());
    for (int voices : {3, 4, 10, 16})
        EXPECT_EQ(two, Chorus(voices, input)) << voices;

    ModDelayState* flange = nullptr;
    const std::vector<int32_t> full = RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
        return FlangeEffectProcess(&flange, src, dst, 0.4f, 1.0f, 0.02f, 1.5f, nullptr, 0, 0, nullptr);
    });
    ModDelayFree(flange);
    EXPECT_EQ(two, full);

    AudioFormat* format = fxtest::MakeFormat(2);
    AudioObject* src = AudioObjectNewMemory(format, nullptr, 16);
    ModDelayState* state = ChorusStateNew(src, 0.02f);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ((static_cast<int32_t>(44100 * 0.02f * 2.0f) + 1) * 2, state->length);
    ChorusStateFree(state);
    AudioObjectClose(src);
    AudioFormatFree(format);
}

TEST(FlangeEffect, WithoutScratchSoundsLikeWithScratch)
{
    const std::vector<int32_t> input = fxtest::Noise(2 * 1000, 20000, 14);
    std::vector<int32_t> scratch(128);
    ModDelayState* a = nullptr;
    ModDelayState* b = nullptr;
    float phaseA = 0.25f, phaseB = 0.25f;
    const std::vector<int32_t> with = RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
        return FlangeEffectProcess(&a, src, dst, 0.5f, 0.7f, 0.004f, 3.0f, &phaseA, 1, 0, scratch.data());
    });
    const std::vector<int32_t> without = RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
        return FlangeEffectProcessNoScratch(&b, src, dst, 0.5f, 0.7f, 0.004f, 3.0f, &phaseB, 1);
    });
    EXPECT_EQ(with, without);
    EXPECT_EQ(phaseA, phaseB);
    ModDelayFree(a);
    ModDelayFree(b);
}

// Where the accounting follows the published table: 68 bytes per filter
// channel, and 4 x channels x (rate x delay x 2 + 1) sample bytes of a
// modulated delay on top of its record.
TEST(RealTimeEffects, StateSizesFollowTheTable)
{
    struct FilterCase {
        int32_t channels, bytes;
    } filters[] = {{1, 68}, {2, 136}, {6, 408}, {0, 0}, {-1, 0}};
    for (const FilterCase& c : filters)
        EXPECT_EQ(c.bytes, FilterStateSize(c.channels)) << c.channels;

    struct DelayCase {
        float delay;
        int16_t channels;
        int32_t rate;
        int32_t sampleBytes;
    } delays[] = {{0.1f, 2, 44100, 4 * 2 * 8821}, {0.1f, 1, 44100, 4 * 8821}, {0.01f, 2, 22050, 4 * 2 * 442}};
    const int32_t record = static_cast<int32_t>(sizeof(ModDelayState));
    for (const DelayCase& c : delays)
        EXPECT_EQ(record + c.sampleBytes, ModDelaySizeFor(c.delay, c.channels, c.rate)) << c.delay << " " << c.channels;
    EXPECT_EQ(0, ModDelaySizeFor(0.1f, 0, 44100));
    EXPECT_EQ(0, ModDelaySize(nullptr));
}

}  // namespace
