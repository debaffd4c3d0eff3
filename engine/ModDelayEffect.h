#pragma once
// Real-time modulated delay (the flange): a delay line whose length follows
// an LFO, with feedback, kept from block to block.
#include <cstddef>
#include <cstdint>

#include "engine/AudioObject.h"
#include "engine/Lfo.h"

// Longest delay of the flange in seconds; longer delay arguments act as this.
const float kModDelayMaximum = 0.1f;

struct ModDelayState {
    int32_t* buffer;        // capacity samples, interleaved
    int32_t writePosition;  // sample index; runs backwards by the channel count
    int32_t length;         // (rate x delay x (depth + 1) + 1) x channels, capped; reported only
    int32_t capacity;       // modulus of every buffer index
    float lfoPhase;         // phase of the driving LFO after the last successful block
    Lfo delayLfo[10];       // record 1 drives the delay
    Lfo amplitudeLfo[10];
    float lfoRate;          // rate of the last LFO set-up
    int32_t configured;     // 0 until the first block has set up the LFOs
};

// Bytes of a state able to delay by up to twice the given delay, and of an
// existing state (0 for NULL).
int32_t ModDelaySizeFor(float delay, int16_t channels, int32_t rate);
int32_t ModDelaySize(const ModDelayState* state);

// Builds a zeroed state inside caller-owned memory of at least
// ModDelaySizeFor(maximumDelay, channels, rate) bytes, aligned for pointers:
// capacity = (2 x rate x maximum delay + 1) x channels. NULL when it does not
// fit. Such a state is never freed with ModDelayFree.
ModDelayState* ModDelayPlace(void* memory, size_t bytes, float rate, int16_t channels, float depth, float delay,
                             float maximumDelay);

// A heap state of the flange's fixed capacity (kModDelayMaximum).
ModDelayState* ModDelayNew(AudioObject* src, float depth, float delay);
void ModDelayReset(ModDelayState* state);
// The reset, and the LFOs set up again by the next block from the phase it
// is handed (or 0), as for a new state. NULL is accepted.
void ModDelayRestart(ModDelayState* state);
void ModDelayFree(ModDelayState* state);

// One block. voices is clamped to 10, delay to 0 .. kModDelayMaximum. With
// *state NULL the state is created (its LFO phase taken from *lfoPhase when
// given). After a successful write the LFO phase is stored in the state and
// through lfoPhase. The two ignored arguments keep the offline core's shape.
AudioError ModDelayEffectProcess(ModDelayState** state, AudioObject* src, AudioObject* dst, int voices,
                                 float feedback, float depth, float delay, float ignored, float lfoRate,
                                 float* lfoPhase, int lfoShape, int ignored2, int32_t* scratch);

// The flange: the modulated delay with two voices.
AudioError FlangeEffectProcess(ModDelayState** state, AudioObject* src, AudioObject* dst, float feedback,
                               float depth, float delay, float lfoRate, float* lfoPhase, int lfoShape, int ignored,
                               int32_t* scratch);

// The flange without a scratch buffer (the work buffer is allocated for the
// call).
AudioError FlangeEffectProcessNoScratch(ModDelayState** state, AudioObject* src, AudioObject* dst, float feedback,
                                        float depth, float delay, float lfoRate, float* lfoPhase, int lfoShape);

// The chorus: the modulated delay with a free voice count (clamped to 10),
// depth 1 and no phase carried between states. Only LFO record 1 moves the
// delay, so every voice count from 2 up sounds the same.
AudioError ChorusEffectProcess(ModDelayState** state, AudioObject* src, AudioObject* dst, int voices,
                               float feedback, float delay, float ignored, float lfoRate, int lfoShape, int ignored2,
                               int32_t* scratch);
// A chorus state: ModDelayNew with depth 1; freed with ChorusStateFree.
ModDelayState* ChorusStateNew(AudioObject* src, float delay);
void ChorusStateFree(ModDelayState* state);
