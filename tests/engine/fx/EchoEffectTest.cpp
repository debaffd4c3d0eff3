// The real-time echo: delay, tail passes with the fade of the last pass,
// delay changes, reset and states built in caller memory.
#include <gtest/gtest.h>

#include <cstring>

#include "FxTestSupport.h"
#include "engine/EchoEffect.h"
#include "engine/HermiteSmooth.h"

namespace {

using fxtest::FromWorking;
using fxtest::RunInBlocks;

// A mono stream at 1000 Hz so that a 10 ms delay is 10 frames.
const float kRate = 1000.0f;

// The first EchoEffectProcess call fills in the null state, so a test must call Feed before it
// reads echo.state. Later Feed calls carry on from the same lines and tail, and the destructor
// frees the state even when an ASSERT leaves the test early.
struct EchoRun {
    EchoState* state = nullptr;
    ~EchoRun() { EchoStateFree(state); }
    std::vector<int32_t> Feed(const std::vector<int32_t>& input, float wet, float feedback, int tail,
                              float threshold, float seconds, float delay, float maximumDelay, int blockFrames = 10)
    {
        return RunInBlocks(input, 1, blockFrames, [&](AudioObject* src, AudioObject* dst) {
            return EchoEffectProcess(&state, src, dst, wet, feedback, tail, threshold, seconds, delay, maximumDelay,
                                     nullptr);
        }, kRate);
    }
};

TEST(EchoEffect, DelayAtTheMaximumReadsOneFullLineAgo)
{
    std::vector<int32_t> ramp;
    // Each sample differs from its neighbour by 1000, so a read one frame off shows up in the sum.
    for (int i = 1; i <= 40; ++i)
        ramp.push_back(FromWorking(i * 1000));
    EchoRun echo;
    // Blocks of 7 do not divide the 10-frame line, so its wrap falls inside a block. Output 10 is
    // the input 11000 plus the first sample, 1000, giving 12000.
    const std::vector<int32_t> out = echo.Feed(ramp, 1.0f, 0.0f, 0, 0.03f, 1.0f, 0.01f, 0.01f, 7);
    ASSERT_EQ(40u, out.size());
    for (int i = 0; i < 40; ++i) {
        const int delayed = i >= 10 ? (i - 9) * 1000 : 0;
        EXPECT_EQ(FromWorking((i + 1) * 1000 + delayed), out[i]) << i;
    }
    EXPECT_EQ(10, echo.state->lines[0].length);
}

TEST(EchoEffect, TailAtFeedbackHalfRunsFivePassesAndFadesTheLast)
{
    const int32_t a = 1000000;
    EchoRun echo;
    // Ten frames fill the 10-frame line exactly once. Nothing was delayed yet, so it holds plain
    // copies of a, and the tail's first pass starts at that level.
    echo.Feed(std::vector<int32_t>(10, FromWorking(a)), 1.0f, 0.5f, 0, 0.03f, 10.0f, 0.01f, 0.01f);
    AudioFormat* format = fxtest::MakeFormat(1, kRate);
    AudioObject* src = AudioObjectFromBuffer(format, nullptr, 0);
    // The quotient is about 5.06; adding 0.5 and dropping the fraction leaves 5 passes of 10
    // frames, hence 50.
    EXPECT_EQ(50, EchoTailFrames(src, echo.state, 0.5f, 1, 0.03f, 10.0f));  // (ln 0.03 / ln 0.5 + 0.5) = 5 passes
    // 0.03 seconds at 1000 Hz are 30 frames, fewer than the 50 of the passes.
    EXPECT_EQ(30, EchoTailFrames(src, echo.state, 0.5f, 1, 0.03f, 0.03f));  // the seconds end it earlier
    EXPECT_EQ(0, EchoTailFrames(src, echo.state, 0.5f, 0, 0.03f, 10.0f));
    AudioObjectClose(src);
    AudioFormatFree(format);

    const std::vector<int32_t> tail = echo.Feed(std::vector<int32_t>(70, 123), 1.0f, 0.5f, 1, 0.03f, 10.0f, 0.01f, 0.01f, 70);
    ASSERT_EQ(70u, tail.size());
    int32_t level = a;
    for (int pass = 0; pass < 5; ++pass) {
        for (int p = 0; p < 10; ++p) {
            int32_t expected = level;
            // The passes play at 1000000, 500000, 250000, 125000 and 62500. Only the last fades,
            // from full level at p = 0 to zero at p = 9; at p = 3 it gives 62500 * 6 / 9, cut to
            // 41666.
            if (pass == 4)
                expected = static_cast<int32_t>(static_cast<float>(level) * ((9.0f - p) / 9.0f));
            EXPECT_EQ(FromWorking(expected), tail[pass * 10 + p]) << pass << " " << p;
        }
        // This also runs after the fifth pass and leaves 31250, without the fade. The check on
        // again[0] relies on that: the fade shapes the output, not the feedback written to the
        // line.
        level = static_cast<int32_t>(level * 0.5f);
    }
    for (int i = 50; i < 70; ++i)
        EXPECT_EQ(0, tail[i]) << i;
    EXPECT_EQ(0, echo.state->tailActive);
    // The next call with the flag still set starts a new tail from what the
    // line holds: the last pass's feedback.
    const std::vector<int32_t> again = echo.Feed(std::vector<int32_t>(10, 0), 1.0f, 0.5f, 1, 0.03f, 10.0f, 0.01f, 0.01f);
    EXPECT_EQ(FromWorking(level), again[0]);
}

TEST(EchoEffect, TailWithoutFeedbackRunsOnePassWithoutFade)
{
    EchoRun echo;
    echo.Feed(std::vector<int32_t>(10, FromWorking(5000)), 1.0f, 0.0f, 0, 0.03f, 10.0f, 0.01f, 0.01f);
    // The 30 frames go in as blocks of 10. The first plays the stored 5000 at a wet level of 0.5;
    // with no feedback the later calls find only zeros in the line.
    const std::vector<int32_t> tail = echo.Feed(std::vector<int32_t>(30, 0), 0.5f, 0.0f, 1, 0.03f, 10.0f, 0.01f, 0.01f);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(i < 10 ? FromWorking(2500) : 0, tail[i]) << i;
}

// Feedback of 1 or more never decays and a threshold of 0 is never reached:
// the maximum seconds end the tail.
TEST(EchoEffect, EndlessTailsStopAtTheMaximumSeconds)
{
    for (float feedback : {1.0f, 1.5f, 0.5f}) {
        const float threshold = feedback == 0.5f ? 0.0f : 0.03f;
        EchoRun echo;
        echo.Feed(std::vector<int32_t>(10, FromWorking(1000)), 1.0f, feedback, 0, threshold, 0.1f, 0.01f, 0.01f);
        const std::vector<int32_t> tail = echo.Feed(std::vector<int32_t>(200, 0), 1.0f, feedback, 1, threshold, 0.1f,
                                                    0.01f, 0.01f, 200);
        // 0.1 seconds are 100 frames, so frame 99 is the last of the tail. It must still sound: at
        // feedback 0.5 the tenth pass has halved 1000 down to 1, and a fade to zero would silence
        // it.
        EXPECT_NE(0, tail[99]) << feedback;
        for (int i = 100; i < 200; ++i)
            ASSERT_EQ(0, tail[i]) << feedback << " " << i;
    }
}

TEST(EchoEffect, DelayChangeJoinsSmoothlyFromTheLastDelayedSamples)
{
    std::vector<int32_t> input(400);
    for (int i = 0; i < 400; ++i)
        input[i] = FromWorking((i % 50) * 10000);
    EchoRun echo;
    echo.Feed(std::vector<int32_t>(input.begin(), input.begin() + 200), 1.0f, 0.0f, 0, 0.03f, 1.0f, 0.03f, 0.1f, 20);
    const int32_t last = echo.state->lines[0].smoothing[1];
    // Silent input leaves only the delayed signal in the output. The old 30-frame delay last read
    // input[169], which is 190000, while the new 50-frame delay would start at input[150], which
    // is 0. A tolerance of 40000 tells a smooth join from a jump.
    const std::vector<int32_t> changed = echo.Feed(std::vector<int32_t>(20, 0), 1.0f, 0.0f, 0, 0.03f, 1.0f, 0.05f, 0.1f, 20);
    // The first frames continue from the remembered delayed sample, not jump
    // to the new delay's sample.
    EXPECT_NEAR(last, changed[0] >> 8, 40000);
    std::vector<int32_t> run = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    HermiteSmooth(run.data(), 10);
    EXPECT_EQ((std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}), run);  // a line stays a line
}

TEST(EchoEffect, ResetEmptiesTheLinesAndEndsTheTail)
{
    const std::vector<int32_t> input = fxtest::Noise(100, 20000, 2);
    EchoRun echo;
    const std::vector<int32_t> first = echo.Feed(input, 0.8f, 0.4f, 0, 0.03f, 1.0f, 0.02f, 0.05f);
    // Ten frames are less than one pass of the 20-frame delay, so the tail is still running when
    // the reset comes.
    echo.Feed(std::vector<int32_t>(10, 0), 0.8f, 0.4f, 1, 0.03f, 1.0f, 0.02f, 0.05f);
    EXPECT_EQ(1, echo.state->tailActive);
    EchoStateReset(echo.state);
    EXPECT_EQ(0, echo.state->tailActive);
    // Exact equality with the first run needs the old samples and the smoothing memory gone as
    // well as the tail.
    EXPECT_EQ(first, echo.Feed(input, 0.8f, 0.4f, 0, 0.03f, 1.0f, 0.02f, 0.05f));
}

TEST(EchoEffect, StateInCallerMemoryBehavesLikeAHeapState)
{
    const int32_t bytes = EchoStateSizeFor(0.75f, 2, 44100);
    // The 64-bit elements align the memory to 8 bytes, and the extra one covers a size that is not
    // a multiple of 8. The nonzero fill would expose a state that counts on zeroed memory.
    std::vector<uint64_t> pool(static_cast<size_t>(bytes) / 8 + 1, 0xABABABABABABABABull);
    // One byte short is refused with null; the exact size is accepted below.
    EXPECT_EQ(nullptr, EchoStatePlace(pool.data(), static_cast<size_t>(bytes) - 1, 0.75f, 2, 44100.0f));
    EchoState* placed = EchoStatePlace(pool.data(), static_cast<size_t>(bytes), 0.75f, 2, 44100.0f);
    ASSERT_NE(nullptr, placed);
    // 0.75 seconds at 44100 Hz are 33075 frames, checked on the second channel's line.
    EXPECT_EQ(33075, placed->lines[1].length);
    EXPECT_EQ(bytes, EchoStateSize(placed));

    const std::vector<int32_t> input = fxtest::Noise(6000, 20000, 4);
    auto run = [&](EchoState** state) {
        return RunInBlocks(input, 2, 64, [&](AudioObject* src, AudioObject* dst) {
            return EchoEffectProcess(state, src, dst, 0.5f, 0.5f, 0, 0.03f, 1.0f, 0.01f, 0.75f, nullptr);
        });
    };
    EchoState* heap = nullptr;
    const std::vector<int32_t> expected = run(&heap);
    EXPECT_EQ(bytes, EchoStateSize(heap));
    EXPECT_EQ(expected, run(&placed));
    // Only the heap state is freed here. The placed one lives inside pool, which releases its own
    // memory.
    EchoStateFree(heap);
    EXPECT_EQ(0, EchoStateSize(nullptr));
    EchoStateReset(nullptr);
    EchoStateFree(nullptr);
}

}  // namespace
