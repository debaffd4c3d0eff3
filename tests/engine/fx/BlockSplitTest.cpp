// Every real-time processor keeps its state between blocks: a stream cut
// into 128-sample blocks sounds exactly like the same stream cut into
// 64-sample blocks.
#include <gtest/gtest.h>

#include <functional>

#include "FxTestSupport.h"
#include "engine/DistortionEffect.h"
#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/Lfo.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"

namespace {

using fxtest::BlockProcess;
using fxtest::RunInBlocks;

// Makes a fresh processor (with its own state) for one run and frees it after.
struct ProcessorCase {
    const char* name;
    // Receives the address of the run's state slot and returns a callable that keeps that address
    // for its blocks, so the slot has to outlive the callable.
    std::function<BlockProcess(void** state)> make;
    std::function<void(void* state)> release;
};

// Runs one case over the whole input from an empty state. The input is interleaved stereo, so the
// block size in samples is halved to frames: 128 samples become 64 frames.
std::vector<int32_t> RunSplit(const ProcessorCase& c, const std::vector<int32_t>& input, int blockSamples)
{
    // The random oscillator draws from a generator shared between runs. Reseeding here gives both
    // block sizes the same draws; without it the second run would carry on from where the first
    // stopped and the streams would differ.
    LfoSeedRandom(3);
    void* state = nullptr;
    const BlockProcess process = c.make(&state);
    std::vector<int32_t> out = RunInBlocks(input, 2, blockSamples / 2, process);
    // Freed only after the last block, because the callable still refers to the slot until then.
    c.release(state);
    return out;
}

std::vector<ProcessorCase> Cases()
{
    std::vector<ProcessorCase> cases;
    cases.push_back({"echo", [](void** s) {
                         // The inner lambda copies the slot's address. Capturing it by reference
                         // would leave it dangling, since it is called after the outer lambda has
                         // returned.
                         return [s](AudioObject* src, AudioObject* dst) {
                             return EchoEffectProcess(reinterpret_cast<EchoState**>(s), src, dst, 0.7f, 0.6f, 0, 0.03f,
                                                      1.0f, 0.0123f, 0.75f, nullptr);
                         };
                     },
                     [](void* s) { EchoStateFree(static_cast<EchoState*>(s)); }});
    for (int design : {0, 1, 2}) {
        cases.push_back({"filter", [design](void** s) {
                             return [s, design](AudioObject* src, AudioObject* dst) {
                                 return FilterEffectProcess(src, dst, design, 1200.0f, 3.0f, 0.8f,
                                                            reinterpret_cast<FilterElement**>(s), nullptr);
                             };
                         },
                         [](void* s) { FilterStateFree(static_cast<FilterElement*>(s)); }});
    }
    for (int shape : {0, 1, 2}) {
        cases.push_back({"flange", [shape](void** s) {
                             // The shape is copied into both lambdas because they run after the
                             // loop variable is gone.
                             return [s, shape](AudioObject* src, AudioObject* dst) {
                                 return FlangeEffectProcess(reinterpret_cast<ModDelayState**>(s), src, dst, 0.5f, 0.8f,
                                                            0.004f, 0.7f, nullptr, shape, 0, nullptr);
                             };
                         },
                         [](void* s) { ModDelayFree(static_cast<ModDelayState*>(s)); }});
    }
    cases.push_back({"reverb", [](void** s) {
                         return [s](AudioObject* src, AudioObject* dst) {
                             return MultiTapEffectProcess(reinterpret_cast<MultiTapState**>(s), src, dst, 0.4f, 0.7f,
                                                          1.0f, 0, 0.003f, 20.0f, 6000.0f, 0.05f, 0.78f, 10, 10, 0.9f,
                                                          nullptr);
                         };
                     },
                     [](void* s) { MultiTapStateFree(static_cast<MultiTapState*>(s)); }});
    for (int16_t mode : {0, 1}) {
        // This processor takes no state argument: the slot stays null and the release has nothing
        // to do.
        cases.push_back({"distortion", [mode](void**) {
                             return [mode](AudioObject* src, AudioObject* dst) {
                                 return DistortionEffectProcess(src, dst, 1.7f, 0.6f, mode);
                             };
                         },
                         [](void*) {}});
    }
    return cases;
}

TEST(BlockSplit, EveryProcessorGivesTheSameStreamFor128And64SampleBlocks)
{
    // 44,100 samples divide evenly by neither block size: 344 blocks of 128 leave 68, and 689
    // blocks of 64 leave 4. The end of the stream is therefore compared too.
    const std::vector<int32_t> input = fxtest::Noise(44100, 20000, 5);
    for (const ProcessorCase& c : Cases()) {
        const std::vector<int32_t> big = RunSplit(c, input, 128);
        const std::vector<int32_t> small = RunSplit(c, input, 64);
        ASSERT_EQ(input.size(), big.size()) << c.name;
        ASSERT_EQ(big, small) << c.name;
        // Two untouched copies of the input would also be equal, so the output must differ from
        // it.
        EXPECT_NE(input, big) << c.name;  // the processor did something
    }
}

TEST(BlockSplit, EchoTailPlaysOutTheSameAcrossBlockSizes)
{
    const std::vector<int32_t> input = fxtest::Noise(4000, 20000, 9);
    // A delay of 0.02 s at 44,100 Hz is 882 frames, so five passes in stereo take 8,820 samples.
    const std::vector<int32_t> silence(2 * 882 * 5, 0);  // exactly the five passes of the tail
    auto run = [&](int blockSamples) {
        EchoState* state = nullptr;
        auto feed = [&](AudioObject* src, AudioObject* dst) {
            return EchoEffectProcess(&state, src, dst, 1.0f, 0.5f, 0, 0.03f, 1.0f, 0.02f, 0.75f, nullptr);
        };
        // Differs from the feed only in the flag after the 0.5, and uses the same state, so the
        // tail continues from the echoes the feed left behind.
        auto tail = [&](AudioObject* src, AudioObject* dst) {
            return EchoEffectProcess(&state, src, dst, 1.0f, 0.5f, 1, 0.03f, 1.0f, 0.02f, 0.75f, nullptr);
        };
        std::vector<int32_t> out = RunInBlocks(input, 2, blockSamples / 2, feed);
        const std::vector<int32_t> rest = RunInBlocks(silence, 2, blockSamples / 2, tail);
        out.insert(out.end(), rest.begin(), rest.end());
        EchoStateFree(state);
        return out;
    };
    const std::vector<int32_t> big = run(128);
    EXPECT_EQ(big, run(64));
    ASSERT_EQ(4000u + 2 * 882 * 5, big.size());
    // Skips the 4,000 input samples and four passes of 1,764, then looks 5 frames into the fifth.
    EXPECT_NE(0, big[4000 + 2 * 882 * 4 + 10]);  // the last pass plays and fades to silence
    EXPECT_EQ(0, big[big.size() - 1]);
}

}  // namespace
