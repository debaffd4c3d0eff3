// Running one slot: the engine audio objects over the chain's static
// buffers, and the preset state table.
#include "mixer/EffectChainState.h"

#include <cstring>

#include "engine/AudioObject.h"

namespace {

// Made once by the user-interface thread and kept: the block path only
// rewinds them, so running a slot allocates nothing.
struct EngineObjects {
    // Both formats outlive the audio objects: CloseEngineObjects drops only input and output, and
    // the formats go in MixerDestroyAllLocked.
    AudioFormat* inputFormat = nullptr;
    AudioFormat* outputFormat = nullptr;
    AudioObject* input = nullptr;
    AudioObject* output = nullptr;
} g_Engine;

// The gate for ProcessOneEffect: a slot with any other id, kEffectNone included, leaves its block
// as it was.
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
bool ValidSlot(short slot) { return slot >= 0 && slot < kFxSlotCount; }

// Makes what is missing and keeps what exists, so a call after a failed one goes on from there.
// The input format comes first because the output format is copied from it.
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

// Frames of one block, never more than the static buffers hold.
int ObjectFrames() {
    const int frames = FxFramesPerBlock();
    // A frame count of zero, below zero or above the buffers' size counts as a full block.
    return frames <= 0 || frames > kFxBlockSamples / 2 ? kFxBlockSamples / 2 : frames;
}

// The input full of the block, the output empty, both at their start and
// sized for the mixer's current block. False when they are missing.
bool RewindEngineObjects() {
    AudioObject* in = g_Engine.input;
    AudioObject* out = g_Engine.output;
    if (!in || !out) return false;
    // Two samples per frame: 64 frames give 128 shorts.
    const int samples = ObjectFrames() * 2;
    in->capacity = in->length = samples;
    in->position = 0;
    in->status = AudioOk;
    out->capacity = samples;
    out->length = 0;
    out->position = 0;
    // Also clears the status that the previous slot's run may have left, as all slots share this
    // one pair of objects.
    out->status = AudioOk;
    return true;
}

// Callers wait for the block in progress first, since it may be using the objects. With the
// pointers null, RewindEngineObjects fails and slots pass their blocks on.
void CloseEngineObjects() {
    if (g_Engine.input) AudioObjectClose(g_Engine.input);
    if (g_Engine.output) AudioObjectClose(g_Engine.output);
    g_Engine.input = g_Engine.output = nullptr;
}

}  // namespace

// Returns at once when both objects exist, so callers may repeat it freely. Otherwise the pair is
// made anew, and a failure leaves both pointers null.
int FxMakeEngineObjects() {
    if (g_Engine.input && g_Engine.output) return 0;
    if (!MakeFormats()) return kFxErrorAudioObjects;
    FxWaitForBlockEnd();
    CloseEngineObjects();
    EffectChainState& c = g_FxChain;
    const int frames = kFxBlockSamples / 2;
    // The objects lie over engineIn and engineOut of the chain; ProcessOneEffect fills the input
    // by copying into engineIn.
    AudioObject* input = AudioObjectFromBuffer(g_Engine.inputFormat, reinterpret_cast<int32_t*>(c.engineIn), frames);
    AudioObject* output = AudioObjectNewMemory(g_Engine.outputFormat, reinterpret_cast<int32_t*>(c.engineOut), frames);
    // Half a pair is of no use to a slot, so one failure closes both before anything is stored in
    // g_Engine.
    if (!input || !output || AudioObjectGetError(input) != 0 || AudioObjectGetError(output) != 0) {
        if (input) AudioObjectClose(input);
        if (output) AudioObjectClose(output);
        return kFxErrorAudioObjects;
    }
    g_Engine.input = input;
    g_Engine.output = output;
    return 0;
}

int MIXERAPI PrepareAudioObjects(void) {
    if (FxMakeEngineObjects() != 0) return kFxErrorAudioObjects;
    return RewindEngineObjects() ? 0 : kFxErrorAudioObjects;
}

// The formats stay, so a later FxMakeEngineObjects only has to make the objects again.
void MIXERAPI DestroyAudioObjects(void) {
    FxWaitForBlockEnd();
    CloseEngineObjects();
}

// The objects are closed before the formats they were made with are freed.
void MIXERAPI MixerDestroyAllLocked(void) {
    FxWaitForBlockEnd();
    CloseEngineObjects();
    AudioFormatFree(g_Engine.inputFormat);
    AudioFormatFree(g_Engine.outputFormat);
    g_Engine.inputFormat = g_Engine.outputFormat = nullptr;
}

void MIXERAPI MixerDestroyAll(void) {
    MixerDestroyAllLocked();
    for (short p = 0; p < kFxPresetCount; ++p) FxReleasePresetStates(p);
}

// Runs the slot's effect on the block in place, by way of engineIn and the output object. A result
// of 0 also covers a slot that did nothing; only a failing processor gives an error, and the block
// then keeps its input because the copy back comes last.
int MIXERAPI ProcessOneEffect(short slot, short* block) {
    if (!ValidSlot(slot) || !block) return 0;
    EffectChainState& c = g_FxChain;
    // A local copy, so a setter that runs during the processor call does not change the values in
    // use.
    RealTimeDSPSlot params;
    params.algorithm = c.slots[slot].algorithm;
    for (int i = 0; i < kFxParamCount; ++i) params.p[i] = c.slots[slot].p[i];
    if (!IsProcessorId(params.algorithm)) return 0;
    // A slot whose state is not made yet passes the block on: states are
    // made on the user-interface thread, never while a block renders.
    MixerPresetSlots state = FxSnapshot(c.presets[FxBlockPreset()][slot]);
    if (!FxHasState(params.algorithm, state)) return 0;
    if (!RewindEngineObjects()) return 0;
    std::memcpy(c.engineIn, block, kFxBlockBytes);
    if (FxRunProcessor(state, params, g_Engine.input, g_Engine.output) != 0) return kFxErrorProcessor;
    int32_t count = AudioObjectGetLength(g_Engine.output);
    if (count > kFxBlockSamples) count = kFxBlockSamples;
    // Only the samples produced are replaced: with a shorter output the rest of the block keeps
    // its input, and with none the whole block does.
    if (count > 0) std::memcpy(block, AudioObjectGetBuffer(g_Engine.output), count * sizeof(short));
    return 0;
}

void MIXERAPI MixerInitPresetLocked(short preset) {
    if (ValidPreset(preset)) FxReleasePresetStates(preset);
}

// The effect id belongs to the slot and holds for every preset, while the state belongs to one
// preset and slot. The id is therefore set even when the preset is out of range.
void MIXERAPI MixerSetBufferLocked(short preset, short slot, short kind, void* state) {
    if (ValidSlot(slot)) g_FxChain.slots[slot].algorithm = kind;
    FxMakeEngineObjects();
    if (!ValidPreset(preset) || !ValidSlot(slot)) return;
    FxHandOverState(g_FxChain.presets[preset][slot], kind, state);
}

LONG MIXERAPI MixerInitPreset(short preset) {
    MixerSetPreset(preset);
    // Read back because MixerSetPreset turns an index out of range, such as -1, into 0.
    const short current = g_FxChain.currentPreset;
    // Released first: FxEnsurePresetState makes a state only where the preset has none of that
    // kind.
    FxReleasePresetStates(current);
    FxMakeEngineObjects();
    for (short slot = 0; slot < kFxSlotCount; ++slot) FxEnsurePresetState(current, slot);
    return FxPresetStateBytes(current);
}

void MIXERAPI MixerRestartEffects(void) { g_FxChain.restartPending.Release(1); }

void MIXERAPI MixerSetPreset(short preset) {
    if (!ValidPreset(preset)) preset = 0;
    // The reset is requested before the preset is published, so a block that picks up the new
    // preset also finds its reset request.
    g_FxChain.resetPending[preset].Release(1);
    g_FxChain.currentPreset.Release(preset);
}
