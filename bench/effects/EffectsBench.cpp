// Time per mixer block (64 stereo frames, 128 samples of 16 bits at
// 44,100 Hz) of the real-time reverb, flange and filter, called the way the
// mixer's effect chain calls them: a readable and a writable memory object
// made over the block buffers for every call, the 128-int work buffer passed.
#include <cstdint>
#include <vector>

#include "bench/common/BenchTiming.h"
#include "engine/AudioObject.h"
#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/FilterSection.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"

namespace {

const int kFrames = 64;
const int kSamples = 128;

struct MixerBlock {
    AudioFormat* format = AudioFormatNew();
    std::vector<int16_t> input;
    std::vector<int16_t> output = std::vector<int16_t>(kSamples);
    int32_t work[kSamples] = {};
    uint32_t seed = 12345;

    MixerBlock() : input(kSamples)
    {
        AudioFormatSet(format, 44100.0f, 2, 2, 2);
        Refill();
    }
    ~MixerBlock() { AudioFormatFree(format); }

    void Refill()
    {
        for (int16_t& s : input) {
            seed = seed * 1664525u + 1013904223u;
            s = static_cast<int16_t>(seed >> 18);
        }
    }

    // One slot run: make the pair of objects, process, close them.
    template <typename Process>
    void Run(Process process)
    {
        AudioObject* src = AudioObjectFromBuffer(format, reinterpret_cast<int32_t*>(input.data()), kFrames);
        AudioObject* dst = AudioObjectNewMemory(format, reinterpret_cast<int32_t*>(output.data()), kFrames);
        benchmark::DoNotOptimize(process(src, dst));
        AudioObjectClose(src);
        AudioObjectClose(dst);
    }
};

void BM_Reverb(benchmark::State& state)
{
    MixerBlock block;
    MultiTapState* reverb = nullptr;
    const int16_t active = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        block.Run([&](AudioObject* src, AudioObject* dst) {
            return MultiTapEffectProcess(&reverb, src, dst, 0.5f, 0.8f, 1.0f, 0, 0.003f, 20.0f, 5000.0f, 0.08f, 0.78f,
                                         active, 10, 0.9f, block.work);
        });
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    MultiTapStateFree(reverb);
}
BENCHMARK(BM_Reverb)->Arg(10)->Arg(5);

void BM_Flange(benchmark::State& state)
{
    MixerBlock block;
    ModDelayState* flange = nullptr;
    float phase = 0.0f;
    for (auto _ : state) {
        block.Run([&](AudioObject* src, AudioObject* dst) {
            return FlangeEffectProcess(&flange, src, dst, 0.6f, 0.7f, 0.005f, 0.5f, &phase, 0, 0, block.work);
        });
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    ModDelayFree(flange);
}
BENCHMARK(BM_Flange);

// Argument: the filter section's form, 0 x87 and 1 SSE.
void BM_Filter(benchmark::State& state)
{
    MixerBlock block;
    FilterElement* filter = nullptr;
    block.Run([&](AudioObject* src, AudioObject* dst) {
        return FilterEffectProcess(src, dst, 0, 1200.0f, 4.0f, 1.0f, &filter, block.work);
    });
    FilterSectionUseSse(static_cast<int>(state.range(0)));  // after creation, which probes the processor
    for (auto _ : state) {
        block.Run([&](AudioObject* src, AudioObject* dst) {
            return FilterEffectProcess(src, dst, 0, 1200.0f, 4.0f, 1.0f, &filter, block.work);
        });
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.SetLabel(state.range(0) ? "sse" : "x87");
    FilterStateFree(filter);
}
BENCHMARK(BM_Filter)->Arg(0)->Arg(1);

void BM_Echo(benchmark::State& state)
{
    MixerBlock block;
    EchoState* echo = nullptr;
    for (auto _ : state) {
        block.Run([&](AudioObject* src, AudioObject* dst) {
            return EchoEffectProcess(&echo, src, dst, 0.5f, 0.5f, 0, 0.03f, 1.0f, 0.375f, 0.75f, block.work);
        });
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    EchoStateFree(echo);
}
BENCHMARK(BM_Echo);

}  // namespace

BENCHMARK_MAIN();
