// Two-bus block render: both buses, the scratch rings, faders, master gain,
// clipping, peaks and the effect chain, for DirectSound output and export.
#include <algorithm>
#include <cmath>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/ScratchPitch.h"

#if __has_include("mixer/EffectChain.h")
#include "mixer/EffectChain.h"
#define VELMARO_HAS_EFFECT_CHAIN 1
#endif

BusFader g_LeftFader;
BusFader g_RightFader;

namespace {

MixerState& M = g_MixerState;

// The last block of each bus, kept for the scratch rings.
SHORT g_BusA[MIXER_BLOCK_SAMPLES];
SHORT g_BusB[MIXER_BLOCK_SAMPLES];

double ClampUnit(double gain)
{
    return gain > 1.0 ? 1.0 : (gain < 0.0 ? 0.0 : gain);
}

void StepFader(BusFader& f)
{
    if (f.current != f.target) {
        if (f.step < 0.0)
            f.current = f.current < f.target ? f.target : f.current + f.step;
        else
            f.current = f.current > f.target ? f.target : f.current + f.step;
    }
    // Bounded on every step, also when the fader sits at a target that
    // MixerForceSetFader stored outside 0..1: a bus never plays above unity.
    f.current = ClampUnit(f.current);
}

void SetFaderTarget(BusFader& f, double gain)
{
    f.target = ClampUnit(gain);
    f.step = (f.target - f.current) / 10.0;
}

// Fader x master gain with 8 fraction bits, bounded so that any bus sample
// times it fits 32 bits (-32768 x -65536 would not).
LONG FixedGain(double fader)
{
    const double gain = fader * M.masterGain * 256.0;
    if (std::isnan(gain))
        return 0;
    return static_cast<LONG>(std::clamp(gain, -65535.0, 65535.0));
}

// A bus rendered at 22,050 Hz fills only the first blockBytes of its
// buffer: the rest is silence, not the last full-rate block's samples.
void SilenceBeyondBlock(SHORT* bus)
{
    const LONG samples = std::clamp<LONG>(M.blockBytes / 2, 0, MIXER_BLOCK_SAMPLES);
    std::fill(bus + samples, bus + MIXER_BLOCK_SAMPLES, SHORT(0));
}

int ProcessEffects(SHORT* block)
{
#ifdef VELMARO_HAS_EFFECT_CHAIN
    return MixerProcessBuffer(block);
#else
    (void)block;
    return 0;
#endif
}

void CopyToScratchRings()
{
#ifdef VELMARO_HAS_EFFECT_CHAIN
    MixerCopyToLeftScratchBuffer(g_BusA);
    MixerCopyToRightScratchBuffer(g_BusB);
#endif
}

}  // namespace

void StepLeftFader() noexcept
{
    StepFader(g_LeftFader);
}

void StepRightFader() noexcept
{
    StepFader(g_RightFader);
}

int MixerRenderBlock(SHORT* destination) noexcept
{
    MixerIncrementPitch();
    StepLeftFader();
    StepRightFader();
    const WORD scratchTrack = g_ScratchBaseTrack;
    SynthesizeBusVoices(g_BusA, M.blockBytes, nullptr, MIXER_BUS_A_MASK, scratchTrack);
    SynthesizeBusVoices(g_BusB, M.blockBytes, nullptr, MIXER_BUS_B_MASK, scratchTrack + 1);
    SilenceBeyondBlock(g_BusA);
    SilenceBeyondBlock(g_BusB);
    CopyToScratchRings();
    const LONG gainA = FixedGain(g_LeftFader.current);
    const LONG gainB = FixedGain(g_RightFader.current);
    LONG peak[2] = {0, 0};
    for (int i = 0; i < MIXER_BLOCK_SAMPLES; ++i) {
        const LONG mixed = ((g_BusA[i] * gainA) >> 8) + ((g_BusB[i] * gainB) >> 8);
        const LONG out = std::clamp<LONG>(mixed, -32768, 32767);
        destination[i] = static_cast<SHORT>(out);
        peak[i & 1] = std::max(peak[i & 1], out < 0 ? -out : out);
    }
    MixerForceSetPeaks(peak[0], peak[1]);
    return ProcessEffects(destination);
}

extern "C" {

void MIXERAPI MixerForceSetFader(double gainA, double gainB)
{
    g_LeftFader = {gainA, gainA, 0.0};
    g_RightFader = {gainB, gainB, 0.0};
}

void MIXERAPI MixerSetLeftFader(double gain)
{
    SetFaderTarget(g_LeftFader, gain);
}

void MIXERAPI MixerSetRightFader(double gain)
{
    SetFaderTarget(g_RightFader, gain);
}

void MIXERAPI MixerSynthesizeBlock(SHORT* block)
{
    if (!MixerCheckOpen())
        return;
    MixerSetError(MIXER_OK);
    if (block)
        MixerRenderBlock(block);
}

}  // extern "C"
