// Setters of the effect chain: slot parameters, on/off, gains, routing and
// the SWEV track-mode flags.
#include "mixer/EffectChainState.h"

#include <cmath>

namespace {
bool ValidSlot(short slot) { return slot >= 0 && slot < kFxSlotCount; }

// The send gain and the dry/wet mix are fractions: a value outside 0..1 is
// held to it, and one that is no number at all changes nothing.
void SetFraction(SharedWord<float>& word, float value) {
    if (!std::isfinite(value)) return;
    word = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
}  // namespace

void MIXERAPI MixerInitRealTimeDSP(void) {
    EffectChainState& c = g_FxChain;
    c.effectsOn = 0;
    for (FxSlotShared& s : c.slots)
        for (SharedWord<float>& p : s.p) p = 1.0f;
    FxMakeEngineObjects();
}

// The current preset gets the state the effect runs on now, on this thread,
// so that no block ever has to make it.
void MIXERAPI MixerSetRealTimeDSPAlgorithm(short slot, short algorithm) {
    if (!ValidSlot(slot)) return;
    g_FxChain.slots[slot].algorithm = algorithm;
    FxMakeEngineObjects();
    FxEnsurePresetState(g_FxChain.currentPreset, slot);
}

void MIXERAPI MixerSetRealTimeDSP(short slot, float p1, float p2, float p3, float p4, float p5, float p6) {
    if (!ValidSlot(slot)) return;
    SharedWord<float>* p = g_FxChain.slots[slot].p;
    p[0] = p1; p[1] = p2; p[2] = p3; p[3] = p4; p[4] = p5; p[5] = p6;
}

void MIXERAPI MixerDSPDisable(void) { g_FxChain.bypass = 1; }
void MIXERAPI MixerDSPEnable(void) { g_FxChain.bypass = 0; }
int MIXERAPI MixerDSPEnabled(void) { return g_FxChain.bypass == 0 ? 1 : 0; }

void MIXERAPI MixerSetDSPOn(void) {
    EffectChainState& c = g_FxChain;
    if (c.fadeInPending || c.effectsOn) return;
    c.fadeInPending = 1;
    c.fadeOutPending = 0;
}

void MIXERAPI MixerSetDSPOff(void) {
    g_FxChain.fadeOutPending = 1;
    g_FxChain.fadeInPending = 0;
}

void MIXERAPI MixerForceSetDSPOff(void) {
    g_FxChain.effectsOn = 0;
    g_FxChain.fadeInPending = 0;
}

void MIXERAPI MixerSetFXGain(float gain) { SetFraction(g_FxChain.fxGain, gain); }
float MIXERAPI MixerGetFXGain(void) { return g_FxChain.fxGain; }
void MIXERAPI MixerSetFXMix(float mix) { SetFraction(g_FxChain.fxMix, mix); }
float MIXERAPI MixerGetFXMix(void) { return g_FxChain.fxMix; }

void MIXERAPI MixerSetProcessingGeometry(short geometry) {
    if (geometry >= 0 && geometry <= 5) g_FxChain.geometry = geometry;
}
short MIXERAPI MixerGetProcessingGeometry(void) { return g_FxChain.geometry; }

// SWEV track modes: stored for the exports, read by nothing else.
namespace {
struct SwevTrackMode {
    short mode = 1;        // 1 all tracks, 2 individual
    short subMode = 2;     // 1 user tracks, 2 last track
    int currentMask = -1;
    int userMask = 0xFF00;
    int lastTrackMask = 1;
} g_Swev;
}  // namespace

void MIXERAPI MixerSetSWEVAllTracks(void) {
    g_Swev.mode = 1;
    g_Swev.currentMask = -1;
}

void MIXERAPI MixerSetSWEVIndividualTracks(void) {
    g_Swev.mode = 2;
    if (g_Swev.subMode == 2) MixerSetSWEVLastTrack();
    else MixerSetSWEVUserTracks();
}

void MIXERAPI MixerSetSWEVUserTracks(void) {
    g_Swev.mode = 2;
    g_Swev.subMode = 1;
    g_Swev.currentMask = g_Swev.userMask;
}

void MIXERAPI MixerSetSWEVLastTrack(void) {
    g_Swev.mode = 2;
    g_Swev.subMode = 2;
}

void MIXERAPI MixerSetSWEVLastTrackMask(int track) { g_Swev.lastTrackMask = static_cast<int>(1u << (track & 31)); }
void MIXERAPI MixerSetSWEVUserTrackMask(int mask) { g_Swev.userMask = mask; }
int MIXERAPI MixerIsSWEVAllTracks(void) { return g_Swev.mode == 1 ? 1 : 0; }
int MIXERAPI MixerIsSWEVLastTrack(void) { return g_Swev.subMode == 2 ? 1 : 0; }
