#pragma once
// State of the mixer's effect chain shared by its source files. Only the
// user-interface thread writes the setters' fields; the rendering thread
// reads them once per block.
#include <mutex>

#include "mixer/EffectChain.h"

// One fade ramp of the effect path (start gain, total change, change per
// block); running while counter != length.
struct FxFadeRamp {
    int counter;
    int length;
    float start;
    float total;
    float perBlock;
};

struct EffectChainState {
    RealTimeDSPSlot slots[kFxSlotCount];
    MixerPresetSlots presets[kFxPresetCount][kFxSlotCount];
    short currentPreset;

    short bypass;
    short effectsOn;
    short fadeInPending;
    short fadeOutPending;
    float fxGain;
    float fxMix;
    short geometry;
    FxFadeRamp rampA;
    FxFadeRamp rampB;

    short effectBlock[kFxBlockSamples];
    short idleBlock[kFxBlockSamples];
    short branch[kFxSlotCount][kFxBlockSamples];
    short member[kFxSlotCount];
    short silentBlock[kFxBlockSamples];

    // Memory of the two engine audio objects and the processors' work area.
    alignas(8) short engineIn[kFxBlockSamples];
    alignas(8) short engineOut[kFxBlockSamples];
    int work[kFxBlockSamples];
    float lfoPhase;   // shared by every flange slot of every preset
};

extern EffectChainState g_FxChain;

// Runs the slots of the current routing on the effect block.
void FxRunRouting();
// Frees (engine free functions) every state object of one preset.
void FxFreePresetStates(short preset);
// Resets the running state of one preset's echo, flange and reverb objects.
void FxResetPresetStates(short preset);
// Bytes held by one preset's echo, flange and reverb states.
LONG FxPresetStateBytes(short preset);
// Stores the block's peaks in the mixer (times 64, as the meters expect).
void FxStorePeaks(int left, int right);

struct AudioObject;

// Runs one processor on the engine objects with the current preset's state
// for the slot. Returns the engine's status (0 done).
int FxRunProcessor(short slot, MixerPresetSlots& state, const RealTimeDSPSlot& params,
                   AudioObject* input, AudioObject* output);
// Frames of one mixer block (the mixer's own setting; 64 before it opens).
int FxFramesPerBlock();
// The distortion processor (no state).
int FxRunDistortion(const float* params, AudioObject* input, AudioObject* output);
// (short) of a parameter, truncated toward zero and kept in range.
inline short FxParamToShort(float v) {
    if (!(v > -32768.0f)) return -32768;  // also NaN
    if (v > 32767.0f) return 32767;
    return static_cast<short>(v);
}

// Held by the renderer around each block and by every call that switches,
// resets, hands over or frees preset state, so that a block never runs on
// two presets' states or on state being reset. Recursive because
// MixerInitPreset renders a block itself.
std::recursive_mutex& FxStateMutex();
typedef std::lock_guard<std::recursive_mutex> FxStateLock;
