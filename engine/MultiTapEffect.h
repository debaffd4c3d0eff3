#pragma once
// Real-time reverb: a chain of damped all-pass delay taps, kept from block
// to block.
#include <cstddef>
#include <cstdint>

#include "engine/AllPassChain.h"
#include "engine/AudioObject.h"

struct MultiTapState {
    MultiTapLine* taps;
    int32_t tapCount;
    float* gains;          // per tap
    float* delays;         // per tap, seconds
    float* damping;        // per tap: one-pole memories
    float delay;           // first delay of the last layout
    float firstGain;       // first gain of the last layout
};

// Bytes of a state whose first tap holds delay seconds (later taps are no
// longer when the delay ratio is at most 1), and of an existing state.
int32_t MultiTapStateSizeFor(float delay, int32_t taps, int32_t channels, int32_t rate);
int32_t MultiTapStateSize(const MultiTapState* state);

// Builds a state inside caller-owned memory aligned for pointers, at least
// MultiTapStateSizeFor(first delay, taps, channels, rate) bytes when the delay
// ratio is at most 1; tap contents and damping memories are zeroed. NULL when
// it does not fit. Such a state is never freed with MultiTapStateFree.
MultiTapState* MultiTapStatePlace(void* memory, size_t bytes, float rate, int32_t channels, int32_t taps,
                                  float firstGain, float gainRatio, float firstDelay, float delayRatio);

MultiTapState* MultiTapStateNew(AudioObject* src, int32_t taps, float firstGain, float gainRatio, float firstDelay,
                                float delayRatio);
void MultiTapStateReset(MultiTapState* state);
// The reset, and the damping memories cleared too: nothing of what the taps
// heard before is left. NULL is accepted.
void MultiTapStateRestart(MultiTapState* state);
void MultiTapStateFree(MultiTapState* state);

// Samples one call writes: n, plus a bounded tail with the tail flag.
int32_t MultiTapTailLength(AudioObject* src, MultiTapState* state, int tail, float threshold, float seconds);

// One block. active taps are clamped to 0 .. the tap count; the first gain is
// the smaller of gain and maximum gain.
AudioError MultiTapEffectProcess(MultiTapState** state, AudioObject* src, AudioObject* dst, float wet, float gain,
                                 float gainRatio, int tail, float tailThreshold, float tailSeconds,
                                 float dampingFrequency, float delay, float delayRatio, int16_t activeTaps,
                                 int16_t taps, float maximumGain, int32_t* scratch);
