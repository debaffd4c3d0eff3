#pragma once
// State of the mixer's effect chain shared by its source files.
//
// Threads: the setters run on the user-interface thread and the block path
// on whichever thread renders. The block path never allocates, never waits
// and takes no lock. Every word a setter writes and the block path reads is
// a SharedWord. Processor state objects are made, freed and handed over only
// by the user-interface thread, and only once the block that might be using
// them has finished (FxWaitForBlockEnd); resets of a preset's running state
// are asked for by the user-interface thread and done by the block path at
// the start of its next block, so a block never runs on state being reset,
// freed or half handed over, and never on two presets' states.
#include "mixer/EffectChain.h"
#include "mixer/SharedWord.h"

// One fade ramp of the effect path (start gain, total change, change per
// block); running while counter != length. Block path only.
struct FxFadeRamp {
    int counter;
    int length;
    float start;
    float total;
    float perBlock;
};

// One slot's effect id and parameters as the setters publish them.
struct FxSlotShared {
    SharedWord<short> algorithm;
    SharedWord<float> p[kFxParamCount];
};

// One processor state of a preset slot, and who owns it: the chain (made
// from the heap by the chain, freed by it) or the caller that handed it over
// (the SWEV pool's objects, which the chain only forgets).
template <typename State>
struct FxStateRef {
    SharedWord<State*> state;
    bool owned = false;
    operator State*() const noexcept { return state.Acquire(); }
};

struct FxPresetStates {
    FxStateRef<FilterElement> filter;     // ids 11, 12, 13
    FxStateRef<ModDelayState> flange;     // id 3
    FxStateRef<MultiTapState> multiTap;   // id 5
    FxStateRef<EchoState> echo;           // id 4
};

struct EffectChainState {
    FxSlotShared slots[kFxSlotCount];
    FxPresetStates presets[kFxPresetCount][kFxSlotCount];
    SharedWord<short> currentPreset;
    // Per preset: its running state is to be reset before the next block
    // uses it.
    SharedWord<short> resetPending[kFxPresetCount];
    // Every preset's state is to be restarted before the next block.
    SharedWord<short> restartPending;

    SharedWord<short> bypass;
    SharedWord<short> effectsOn;
    SharedWord<short> fadeInPending;
    SharedWord<short> fadeOutPending;
    SharedWord<float> fxGain{1.0f};
    SharedWord<float> fxMix{1.0f};
    SharedWord<short> geometry;

    // Block path only.
    FxFadeRamp rampA{};
    FxFadeRamp rampB{};
    short effectBlock[kFxBlockSamples] = {};
    short branch[kFxSlotCount][kFxBlockSamples] = {};
    short member[kFxSlotCount] = {};
    float lfoPhase = 0.0f;   // shared by every flange slot of every preset

    // Memory of the two engine audio objects and the processors' work area.
    alignas(8) short engineIn[kFxBlockSamples] = {};
    alignas(8) short engineOut[kFxBlockSamples] = {};
    int work[kFxBlockSamples] = {};
};

extern EffectChainState g_FxChain;

// Runs the slots of the current routing on the effect block.
void FxRunRouting();
// Frees the chain's own state objects of one preset and forgets the rest;
// waits for the block in progress first.
void FxReleasePresetStates(short preset);
// Stores a state that its caller owns (the SWEV pool's) under an effect
// kind; a state of the chain's own that it replaces is freed once no block
// uses it.
void FxHandOverState(FxPresetStates& states, short kind, void* state);
// Resets the running state of one preset's echo, flange and reverb objects
// (block path: only through resetPending).
void FxResetPresetStates(short preset);
// Clears everything one preset's states carry from what they ran before,
// also what a reset keeps: filter and damping memories, flange LFO set-ups
// (block path: only through restartPending).
void FxRestartPresetStates(short preset);
// Bytes held by one preset's echo, flange and reverb states.
LONG FxPresetStateBytes(short preset);
// Makes the chain's own state for a slot's effect in a preset when the
// preset has none of that kind yet (user-interface thread).
void FxEnsurePresetState(short preset, short slot);
// Stores the block's peaks in the mixer (times 64, as the meters expect).
void FxStorePeaks(int left, int right);
// Makes the engine formats and audio objects when missing (user-interface
// thread); the block path only rewinds them.
int FxMakeEngineObjects();

// Brackets of one block of the block path.
void FxBeginBlock();
void FxEndBlock();
// The preset a slot runs on: the running block's, else the current one.
short FxBlockPreset();
// Returns once no block that began before this call is still running (at
// once when none runs, or when called from inside a block).
void FxWaitForBlockEnd();

struct AudioObject;

// The state pointers of one preset slot as the block sees them.
MixerPresetSlots FxSnapshot(const FxPresetStates& states);
// Runs one processor on the engine objects with a preset slot's state.
// Returns the engine's status (0 done).
int FxRunProcessor(MixerPresetSlots& state, const RealTimeDSPSlot& params, AudioObject* input, AudioObject* output);
// True when the slot's effect has the state it runs on (or needs none).
bool FxHasState(short algorithm, const MixerPresetSlots& state);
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
