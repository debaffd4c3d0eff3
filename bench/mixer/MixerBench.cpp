// Blocks rendered per second with many live voices, each interpolated at its
// own pitch; the label gives voices x real time on one core (one block is
// 64 frames, 1.451 ms of sound at 44,100 Hz), the sample bytes a block reads
// and how far the render stands from the memory-bandwidth bound:
//   time per block / (bytes per block / read bandwidth),
// 1.0 being a render as fast as memory can deliver its samples. The read
// bandwidth is BM_ReadBandwidth's, which streams memory the way the voices
// read it and runs first. All rates are per second of processor time, so
// that other work on the machine disturbs them little.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/common/BenchTiming.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"

namespace {

constexpr double BLOCK_SECONDS = 64.0 / 44100.0;

// Bytes per second BM_ReadBandwidth measured; 0 before it has run.
double g_readBandwidth = 0;

DWORD PitchStep(int voice)
{
    return 32768 + static_cast<DWORD>(voice) * 771;  // about 0.5 to 3.5
}

// Sample bytes the voices read in one block: each voice's run of 64 steps
// plus the sample after it, two bytes each.
double BytesPerBlock(int voices)
{
    double bytes = 0;
    for (int v = 0; v < voices; ++v)
        bytes += (64.0 * PitchStep(v) / 65536.0 + 1.0) * 2.0;
    return bytes;
}

std::vector<SHORT> MakeSample(size_t count)
{
    std::vector<SHORT> data(count);
    for (size_t i = 0; i < count; ++i)
        data[i] = static_cast<SHORT>((i * 7919) % 60000 - 30000);
    return data;
}

// `voices` looping voices at pitches spread over about two octaves.
void StartVoices(int voices, const std::vector<SHORT>& data)
{
    MixerClose();
    MixerOpen(255, 44100);
    for (int v = 0; v < voices; ++v) {
        MixerPlayDescriptor d{};
        d.data = data.data();
        d.kind = 1;
        d.loopMode = 2;
        d.start = v * 97;
        d.loopStart = 1000;
        d.loopEnd = static_cast<LONG>(data.size()) - 1000;
        d.end = static_cast<LONG>(data.size());
        d.pitchStep = PitchStep(v);
        d.pan = static_cast<SHORT>((v % 9 - 4) * 300);
        d.channelGain = -2048;
        MixerPlaySample(&d, 1 + v % 18);
    }
}

void Report(benchmark::State& state, int voices, double seconds)
{
    const double blocks = static_cast<double>(state.iterations());
    const double realTime = blocks * BLOCK_SECONDS / seconds;
    const double bytes = BytesPerBlock(voices);
    char bound[64] = "";
    if (g_readBandwidth > 0)
        std::snprintf(bound, sizeof bound, ", %.1fx the bandwidth bound", (seconds / blocks) / (bytes / g_readBandwidth));
    char label[192];
    std::snprintf(label, sizeof label, "%.0f blocks/s, %.1fx real time, %.0f voices x real time, %.0f bytes/block%s",
                  blocks / seconds, realTime, realTime * voices, bytes, bound);
    state.SetLabel(label);
    state.SetItemsProcessed(state.iterations());
}

// Starts state.range(0) voices, times render(block) once per iteration and
// reports the rate.
template <typename Render>
void RunVoices(benchmark::State& state, Render render)
{
    const int voices = static_cast<int>(state.range(0));
    const std::vector<SHORT> data = MakeSample(1 << 18);
    StartVoices(voices, data);
    SHORT block[MIXER_BLOCK_SAMPLES];
    bench::CpuStopwatch watch;
    for (auto _ : state) {
        render(block);
        benchmark::DoNotOptimize(block[0]);
    }
    Report(state, voices, watch.Seconds());
    MixerClose();
}

// The waveOut/ASIO path: all voices through the interpolating loop.
void BM_SynthesizeVoicesInterpolated(benchmark::State& state)
{
    RunVoices(state, [](SHORT* block) { SynthesizeVoicesMMX(block, MIXER_BLOCK_BYTES, nullptr); });
}

// The DirectSound/export path: two buses, faders, master gain, peaks.
void BM_RenderBlock(benchmark::State& state)
{
    RunVoices(state, [](SHORT* block) { MixerSynthesizeBlock(block); });
}

// Streams a buffer far larger than the caches, summing it in 16-bit words as
// the voices read their samples: the bytes per second memory delivers.
void BM_ReadBandwidth(benchmark::State& state)
{
    std::vector<SHORT> buffer(size_t(64) << 20);  // 128 MB
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<SHORT>(i);
    bench::CpuStopwatch watch;
    int64_t sum = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < buffer.size(); i += 8)
            sum += buffer[i] + buffer[i + 1] + buffer[i + 2] + buffer[i + 3] + buffer[i + 4] + buffer[i + 5] +
                   buffer[i + 6] + buffer[i + 7];
        benchmark::DoNotOptimize(sum);
    }
    const double bytes = static_cast<double>(state.iterations()) * buffer.size() * sizeof(SHORT);
    g_readBandwidth = bytes / watch.Seconds();
    char label[64];
    std::snprintf(label, sizeof label, "%.2f GB/s read", g_readBandwidth / 1e9);
    state.SetLabel(label);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_ReadBandwidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesizeVoicesInterpolated)->Arg(16)->Arg(64)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderBlock)->Arg(16)->Arg(64)->Arg(255)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
