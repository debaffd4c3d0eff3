// Slot parameters to processor arguments, and the engine's state functions
// behind the preset table.
#include "mixer/EffectChainState.h"

#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"

namespace {

const float kEchoMaximumDelay = 0.75f;
// The reverb taps of a pooled slot hold 0.1 s for the first tap; longer
// Size settings act as this, whoever made the state.
const float kReverbMaximumDelay = 0.1f;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

AudioError RunFlange(MixerPresetSlots& state, const float* p, AudioObject* in, AudioObject* out) {
    const float delay = p[0] < 0.0f ? 0.0001f : p[0];
    return FlangeEffectProcess(&state.flange, in, out, Clamp(p[3], 0.0f, 1.0f), Clamp(p[1], 0.0f, 1.0f), delay,
                               p[2], &g_FxChain.lfoPhase, 0, 0, g_FxChain.work);
}

AudioError RunEcho(MixerPresetSlots& state, const float* p, AudioObject* in, AudioObject* out) {
    // With P4 set, P1 counts sixteenths and P6 is the length of one.
    float delay = p[0];
    if (p[3] >= 1.0f) delay = static_cast<float>(FxParamToShort(p[0])) * p[5];
    return EchoEffectProcess(&state.echo, in, out, p[2], p[1], 0, 0.03f, 1.0f, delay, kEchoMaximumDelay,
                             g_FxChain.work);
}

AudioError RunReverb(MixerPresetSlots& state, const float* p, AudioObject* in, AudioObject* out) {
    const float delay = p[0] > kReverbMaximumDelay ? kReverbMaximumDelay : p[0];
    return MultiTapEffectProcess(&state.multiTap, in, out, p[2], p[1], 1.0f, 0, 0.003f, p[5] * 20.0f, p[3], delay,
                                 0.78f, FxParamToShort(p[4] * 10.0f), 10, 0.9f, g_FxChain.work);
}

AudioError RunFilter(short id, MixerPresetSlots& state, const float* p, AudioObject* in, AudioObject* out) {
    const int design = id == kEffectLowPass ? 0 : (id == kEffectHighPass ? 2 : 1);
    const float resonance = p[1] < 1.0f ? 1.0f : p[1];
    return FilterEffectProcess(in, out, design, Clamp(p[0], 100.0f, 20000.0f), resonance, p[2], &state.filter,
                               g_FxChain.work);
}

}  // namespace

int FxRunProcessor(short, MixerPresetSlots& state, const RealTimeDSPSlot& params, AudioObject* input,
                   AudioObject* output) {
    const float* p = params.p;
    switch (params.algorithm) {
    case kEffectFlange: return RunFlange(state, p, input, output);
    case kEffectDelay: return RunEcho(state, p, input, output);
    case kEffectReverb: return RunReverb(state, p, input, output);
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: return RunFilter(params.algorithm, state, p, input, output);
    case kEffectDistortion: return FxRunDistortion(p, input, output);
    default: return 0;
    }
}

void FxFreePresetStates(short preset) {
    for (MixerPresetSlots& s : g_FxChain.presets[preset]) {
        MultiTapStateFree(s.multiTap);
        FilterStateFree(s.filter);
        ModDelayFree(s.flange);
        EchoStateFree(s.echo);
        s = MixerPresetSlots{};
    }
}

void FxResetPresetStates(short preset) {
    for (MixerPresetSlots& s : g_FxChain.presets[preset]) {
        if (s.multiTap) MultiTapStateReset(s.multiTap);
        if (s.flange) ModDelayReset(s.flange);
        if (s.echo) EchoStateReset(s.echo);
    }
}

LONG FxPresetStateBytes(short preset) {
    LONG total = 0;
    for (const MixerPresetSlots& s : g_FxChain.presets[preset])
        total += MultiTapStateSize(s.multiTap) + ModDelaySize(s.flange) + EchoStateSize(s.echo);
    return total;
}
