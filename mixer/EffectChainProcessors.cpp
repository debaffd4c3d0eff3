// Slot parameters to processor arguments, and the engine's state functions
// behind the preset table.
#include "mixer/EffectChainState.h"

#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"
#include "mixer/EffectStateBuild.h"

namespace {

// Both RunEcho and the state built in FxEnsurePresetState take this value, so the two must keep
// using the same one.
const float kEchoMaximumDelay = 0.75f;
// The reverb taps of a pooled slot hold 0.1 s for the first tap; longer
// Size settings act as this, whoever made the state.
const float kReverbMaximumDelay = 0.1f;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The processor takes the slot's parameters in another order, with P4 and P2 held to 0..1. Each
// flange slot gets the address of the one chain-wide LFO phase, the one RestartIfAsked sets to 0.
AudioError RunFlange(MixerPresetSlots& state, const float* p, AudioObject* in, AudioObject* out) {
    const float delay = p[0] < 0.0f ? 0.0001f : p[0];
    return FlangeEffectProcess(&state.flange, in, out, Clamp(p[3], 0.0f, 1.0f), Clamp(p[1], 0.0f, 1.0f), delay,
                               p[2], &g_FxChain.lfoPhase, 0, 0, g_FxChain.work);
}

AudioError RunEcho(MixerPresetSlots& state, const float* p, AudioObject* in, AudioObject* out) {
    // With P4 set, P1 counts sixteenths and P6 is the length of one.
    float delay = p[0];
    // With P4 at 1, P1 at 3 and P6 at 0.125 the delay is 3 * 0.125 = 0.375; with P4 below 1, P1 is
    // the delay itself.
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
    // The design numbers do not follow the ids: low pass 11 is 0, high pass 12 is 2, band pass 13
    // is 1.
    const int design = id == kEffectLowPass ? 0 : (id == kEffectHighPass ? 2 : 1);
    const float resonance = p[1] < 1.0f ? 1.0f : p[1];
    return FilterEffectProcess(in, out, design, Clamp(p[0], 100.0f, 20000.0f), resonance, p[2], &state.filter,
                               g_FxChain.work);
}

}  // namespace

// The state processors get the address of a pointer inside the caller's struct, so one that makes
// its own state stores it there and not in the preset table. An id without a processor returns 0
// and leaves the output untouched.
int FxRunProcessor(MixerPresetSlots& state, const RealTimeDSPSlot& params, AudioObject* input, AudioObject* output) {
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

// Copies the four pointers with acquire loads, which pair with the release stores below: whoever
// sees a pointer also sees the contents written before it was published.
MixerPresetSlots FxSnapshot(const FxPresetStates& s) {
    return MixerPresetSlots{s.filter.state.Acquire(), s.flange.state.Acquire(), s.multiTap.state.Acquire(),
                            s.echo.state.Acquire()};
}

// Ids that need no state, distortion among them, count as having it, so FxEnsurePresetState builds
// nothing for them.
bool FxHasState(short algorithm, const MixerPresetSlots& state) {
    switch (algorithm) {
    case kEffectFlange: return state.flange != nullptr;
    case kEffectDelay: return state.echo != nullptr;
    case kEffectReverb: return state.multiTap != nullptr;
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: return state.filter != nullptr;
    default: return true;
    }
}

namespace {

// One overload per state type, so the templates below pick the matching free function from the
// pointer's type.
void FreeState(FilterElement* s) { FilterStateFree(s); }
void FreeState(ModDelayState* s) { ModDelayFree(s); }
void FreeState(MultiTapState* s) { MultiTapStateFree(s); }
void FreeState(EchoState* s) { EchoStateFree(s); }

// Unpublishes a state; returns the chain's own one for freeing (null when
// the state belongs to whoever handed it over).
template <typename State>
State* Unpublish(FxStateRef<State>& ref) {
    State* old = ref.state;
    const bool owned = ref.owned;
    ref.state.Release(nullptr);
    ref.owned = false;
    return owned ? old : nullptr;
}

// Ownership was already settled by Unpublish, which returns null for a state that is not the
// chain's to free.
template <typename State>
void FreeIfOwned(State* state) {
    if (state) FreeState(state);
}

}  // namespace

template <typename State>
void FxHandOver(FxStateRef<State>& ref, State* state) {
    // Handing over the pointer already in place must stop here: going on would free an owned state
    // that has just been published again.
    if (ref.state == state) return;
    State* gone = Unpublish(ref);
    ref.state.Release(state);
    // The swap comes before the wait, so a block that starts later finds the new pointer, and the
    // old state is freed only once the running block has ended. The new state stays unowned, since
    // Unpublish cleared the flag.
    FxWaitForBlockEnd();
    FreeIfOwned(gone);
}

// The cast is unchecked: state must be of the type that belongs to kind, or null to empty the
// place. Other kinds are ignored.
void FxHandOverState(FxPresetStates& s, short kind, void* state) {
    switch (kind) {
    case kEffectFlange: FxHandOver(s.flange, static_cast<ModDelayState*>(state)); break;
    case kEffectDelay: FxHandOver(s.echo, static_cast<EchoState*>(state)); break;
    case kEffectReverb: FxHandOver(s.multiTap, static_cast<MultiTapState*>(state)); break;
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: FxHandOver(s.filter, static_cast<FilterElement*>(state)); break;
    default: break;
    }
}

void FxReleasePresetStates(short preset) {
    for (FxPresetStates& s : g_FxChain.presets[preset]) {
        FilterElement* filter = Unpublish(s.filter);
        ModDelayState* flange = Unpublish(s.flange);
        MultiTapState* multiTap = Unpublish(s.multiTap);
        EchoState* echo = Unpublish(s.echo);
        if (!filter && !flange && !multiTap && !echo) continue;
        // One wait covers all four states of the slot, because they were all unpublished before
        // it.
        FxWaitForBlockEnd();
        FreeIfOwned(filter);
        FreeIfOwned(flange);
        FreeIfOwned(multiTap);
        FreeIfOwned(echo);
    }
}

// Runs inside a block, before any slot does. Filter memories are left as they are here;
// FxRestartPresetStates covers them too.
void FxResetPresetStates(short preset) {
    for (FxPresetStates& s : g_FxChain.presets[preset]) {
        if (MultiTapState* multiTap = s.multiTap) MultiTapStateReset(multiTap);
        if (ModDelayState* flange = s.flange) ModDelayReset(flange);
        if (EchoState* echo = s.echo) EchoStateReset(echo);
    }
}

void FxRestartPresetStates(short preset) {
    for (FxPresetStates& s : g_FxChain.presets[preset]) {
        MultiTapStateRestart(s.multiTap);
        ModDelayRestart(s.flange);
        EchoStateReset(s.echo);
        FilterStateRestart(s.filter);
    }
}

// Filter states are not part of the sum.
LONG FxPresetStateBytes(short preset) {
    LONG total = 0;
    for (const FxPresetStates& s : g_FxChain.presets[preset])
        total += MultiTapStateSize(s.multiTap) + ModDelaySize(s.flange) + EchoStateSize(s.echo);
    return total;
}

namespace {

// Overwrites the old pointer without freeing it, so the place must be empty. A null state is
// stored as unowned.
template <typename State>
void Publish(FxStateRef<State>& ref, void* state) {
    ref.owned = state != nullptr;
    ref.state.Release(static_cast<State*>(state));
}

}  // namespace

void FxEnsurePresetState(short preset, short slot) {
    FxPresetStates& s = g_FxChain.presets[preset][slot];
    const short kind = g_FxChain.slots[slot].algorithm;
    // A state already in place is kept, whether built here or handed in.
    if (FxHasState(kind, FxSnapshot(s))) return;
    FxStateShape shape;
    // The flange reports the length its first parameters give.
    shape.flangeDelay = g_FxChain.slots[slot].p[0];
    shape.flangeDepth = Clamp(g_FxChain.slots[slot].p[1], 0.0f, 1.0f);
    shape.reverbMax = kReverbMaximumDelay;
    shape.delayMax = kEchoMaximumDelay;
    const FxStateMemory heap{[](void*, size_t bytes) { return AudioMalloc(bytes); },
                             [](void*, void* memory) { AudioFree(memory); }, nullptr};
    // If the build yields null, the place stays empty and a later call tries again.
    void* state = FxBuildState(kind, shape, heap);
    switch (kind) {
    case kEffectFlange: Publish(s.flange, state); break;
    case kEffectDelay: Publish(s.echo, state); break;
    case kEffectReverb: Publish(s.multiTap, state); break;
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: Publish(s.filter, state); break;
    default: break;
    }
}
