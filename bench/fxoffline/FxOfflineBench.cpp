// Every offline effect, with its default parameters, applied the way the
// studio applies it (CDSPEffect::Apply through the renderer) to a track of
// one 30-second stereo pair in a pool of its own. Items are seconds of
// audio, so the time per item is the render time per second of audio.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BenchTiming.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/EffectText.h"
#include "fxoffline/RenderFeedback.h"
#include "mixer/VGlobal.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "model/TrkMessages.h"

namespace {

constexpr int kSeconds = 30;
constexpr DWORD kRate = 44100;

class Silent final : public RenderFeedback {
public:
    void* ShowWaitCursor() override { return nullptr; }
    void RestoreCursor(void*) override {}
    void BeginStatus(const char*) override {}
    void StepStatus() override {}
    void ShowText(const char*) override {}
};

// The process-wide set-up every render needs, once.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static CVGlobal pool;
    pool.SetQuiet(1);
    pool.ReserveMemoryPool(64 << 20);
    g_pCurrentPool = &pool;
    BuildSampleTables();
    static Silent silent;
    SetRenderFeedback(&silent);
    SetEffectMessageHook([](UINT) {});
    SetTrackMessageHook([](UINT, const std::string&) {});
    InstallDSPRenderer();
}

// Left and right: two mixed tones with a little noise.
std::vector<short> Channel(double hz, unsigned seed)
{
    std::vector<short> v(kSeconds * kRate);
    for (size_t i = 0; i < v.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double t = static_cast<double>(i) / kRate;
        const double x = 0.4 * std::sin(6.283185307 * hz * t) + 0.2 * std::sin(6.283185307 * 3.1 * hz * t);
        v[i] = static_cast<short>(x * 20000 + static_cast<int>(seed >> 22) - 512);
    }
    return v;
}

std::unique_ptr<CTrk> StereoTrack()
{
    static const std::vector<short> left = Channel(220.0, 1), right = Channel(330.0, 2);
    std::unique_ptr<CTrk> t(new CTrk);
    t->CreateEmpty(4 * static_cast<DWORD>(left.size()) + (1 << 20));
    t->SetTempo(120.0f);
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = t->GetPool();
    CMemMidiFile* pattern = t->GetTriggerPart()->GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 0};
    pattern->WriteEvent(0, on);
    pattern->WriteEvent(kSeconds * 960, off);
    pattern->FinishTrack();
    t->GetTriggerPart()->SetLoopLengthFromPattern();
    for (const std::vector<short>* channel : {&left, &right}) {
        auto* s = new CSample;
        s->SetPcm16(channel->data(), static_cast<DWORD>(channel->size()), kRate);
        s->m_stereo = 1;
        s->SetKeyRange(0, 127);
        t->GetSamples().Add(s);
    }
    CDSPRenderer::RepairStereoPairs(t.get(), 2);
    g_pCurrentPool = previous;
    return t;
}

void BM_Effect(benchmark::State& state)
{
    Prepare();
    CDSPEffect effect;
    effect.SetType(static_cast<WORD>(state.range(0)));
    // Pitch and time default to no change, which renders nothing.
    if (state.range(0) == 1)
        effect.m_values[0] = 2.0;  // half steps
    if (state.range(0) == 2 || state.range(0) == 20)
        effect.m_values[0] = 1.25;  // stretch factor
    state.SetLabel(std::string(effect.m_name));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CTrk> track = StereoTrack();
        state.ResumeTiming();
        benchmark::DoNotOptimize(effect.Apply(track.get(), 120.0f));
        state.PauseTiming();
        track.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSeconds);
}

}  // namespace

BENCHMARK(BM_Effect)
    ->Args({1})->Args({2})->Args({3})->Args({4})->Args({5})->Args({6})->Args({11})->Args({12})->Args({13})
    ->Args({14})->Args({15})->Args({17})->Args({18})->Args({20})->Args({21})->Args({22})->Args({23})
    ->Args({28})->Args({29})->Args({30})->Args({31})->Args({32})->Args({33})->Args({34})->Args({35})
    ->Args({36})->Args({37})->Args({38})->Args({39})->Args({40})->Args({41})->Args({42})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
