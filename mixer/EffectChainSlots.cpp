// Running one slot: the engine audio objects over the chain's static
// buffers, and the preset state table.
#include "mixer/EffectChainState.h"

#include <cstring>

#include "engine/AudioObject.h"

namespace {

struct EngineObjects {
    AudioFormat* inputFormat = nullptr;
    AudioFormat* outputFormat = nullptr;
    AudioObject* input = nullptr;
    AudioObject* output = nullptr;
} g_Engine;

bool IsProcessorId(short id) {
    switch (id) {
    case kEffectFlange:
    case kEffectDelay:
    case kEffectReverb:
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass:
    case kEffectDistortion:
        return true;
    default:
        return false;
    }
}

bool ValidPreset(short preset) { return preset >= 0 && preset < kFxPresetCount; }

bool MakeFormats() {
    if (!g_Engine.inputFormat) {
        g_Engine.inputFormat = AudioFormatNew();
        if (!g_Engine.inputFormat) return false;
        AudioFormatSet(g_Engine.inputFormat, 44100.0f, 2, AudioStyleSigned, 2);
    }
    if (!g_Engine.outputFormat) {
        g_Engine.outputFormat = AudioFormatNew();
        if (!g_Engine.outputFormat) return false;
        AudioFormatCopy(g_Engine.inputFormat, g_Engine.outputFormat);
    }
    return true;
}

}  // namespace

int MIXERAPI PrepareAudioObjects(void) {
    int frames = FxFramesPerBlock();
    // The static buffers hold one 44.1 kHz block; never let an object exceed them.
    if (frames <= 0 || frames > kFxBlockSamples / 2) frames = kFxBlockSamples / 2;
    if (!MakeFormats()) return kFxErrorAudioObjects;
    DestroyAudioObjects();
    EffectChainState& c = g_FxChain;
    g_Engine.input = AudioObjectFromBuffer(g_Engine.inputFormat, reinterpret_cast<int32_t*>(c.engineIn), frames);
    g_Engine.output = AudioObjectNewMemory(g_Engine.outputFormat, reinterpret_cast<int32_t*>(c.engineOut), frames);
    if (!g_Engine.input || !g_Engine.output || AudioObjectGetError(g_Engine.input) != 0 ||
        AudioObjectGetError(g_Engine.output) != 0) {
        DestroyAudioObjects();
        return kFxErrorAudioObjects;
    }
    return 0;
}

void MIXERAPI DestroyAudioObjects(void) {
    if (g_Engine.input) AudioObjectClose(g_Engine.input);
    if (g_Engine.output) AudioObjectClose(g_Engine.output);
    g_Engine.input = g_Engine.output = nullptr;
}

void MIXERAPI MixerDestroyAllLocked(void) {
    FxStateLock lock(FxStateMutex());
    AudioFormatFree(g_Engine.inputFormat);
    AudioFormatFree(g_Engine.outputFormat);
    g_Engine.inputFormat = g_Engine.outputFormat = nullptr;
    DestroyAudioObjects();
}

void MIXERAPI MixerDestroyAll(void) {
    FxStateLock lock(FxStateMutex());
    MixerDestroyAllLocked();
    for (short p = 0; p < kFxPresetCount; ++p) FxFreePresetStates(p);
}

int MIXERAPI ProcessOneEffect(short slot, short* block) {
    if (slot < 0 || slot >= kFxSlotCount || !block) return 0;
    EffectChainState& c = g_FxChain;
    const RealTimeDSPSlot params = c.slots[slot];
    if (!IsProcessorId(params.algorithm)) return 0;
    if (PrepareAudioObjects() != 0) return 0;
    std::memcpy(c.engineIn, block, kFxBlockBytes);
    MixerPresetSlots& state = c.presets[c.currentPreset][slot];
    if (FxRunProcessor(slot, state, params, g_Engine.input, g_Engine.output) != 0) {
        DestroyAudioObjects();
        return kFxErrorProcessor;
    }
    int32_t count = AudioObjectGetLength(g_Engine.output);
    if (count > kFxBlockSamples) count = kFxBlockSamples;
    if (count > 0) std::memcpy(block, AudioObjectGetBuffer(g_Engine.output), count * sizeof(short));
    DestroyAudioObjects();
    return 0;
}

void MIXERAPI MixerInitPresetLocked(short preset) {
    if (!ValidPreset(preset)) return;
    FxStateLock lock(FxStateMutex());
    for (MixerPresetSlots& s : g_FxChain.presets[preset]) s = MixerPresetSlots{};
}

void MIXERAPI MixerSetBufferLocked(short preset, short slot, short kind, void* state) {
    MixerSetRealTimeDSPAlgorithm(slot, kind);
    if (!ValidPreset(preset) || slot < 0 || slot >= kFxSlotCount) return;
    FxStateLock lock(FxStateMutex());
    MixerPresetSlots& s = g_FxChain.presets[preset][slot];
    switch (kind) {
    case kEffectFlange: s.flange = static_cast<ModDelayState*>(state); break;
    case kEffectDelay: s.echo = static_cast<EchoState*>(state); break;
    case kEffectReverb: s.multiTap = static_cast<MultiTapState*>(state); break;
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: s.filter = static_cast<FilterElement*>(state); break;
    default: break;
    }
}

LONG MIXERAPI MixerInitPreset(short preset) {
    FxStateLock lock(FxStateMutex());
    MixerSetPreset(preset);
    EffectChainState& c = g_FxChain;
    std::memset(c.silentBlock, 0, sizeof c.silentBlock);
    FxFreePresetStates(c.currentPreset);
    MixerProcessBuffer(c.silentBlock);
    return FxPresetStateBytes(c.currentPreset);
}

void MIXERAPI MixerSetPreset(short preset) {
    if (!ValidPreset(preset)) preset = 0;
    FxStateLock lock(FxStateMutex());
    g_FxChain.currentPreset = preset;
    FxResetPresetStates(preset);
}
