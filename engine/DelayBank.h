#pragma once
// Offline reverb: a bank of damped all-pass delay lines run over a whole
// sample object, with an optional decaying tail.
#include <cstdint>

#include "engine/AllPassChain.h"
#include "engine/AudioObject.h"

struct DelayBank {
    MultiTapLine* lines;  // rate x delay samples each, doubled for two channels
    int32_t count;
};

// NULL when any part cannot be made (what was built is freed).
DelayBank* DelayBankNew(AudioObject* src, int32_t count, const float* delays);
// delays[0] = first, delays[i] = ratio x delays[i - 1].
DelayBank* DelayBankNewGeometric(AudioObject* src, int32_t count, float firstDelay, float ratio);
void DelayBankFree(DelayBank* bank);

int32_t DelayBankTailLength(AudioObject* src, DelayBank* bank, const float* gains, int tail, float threshold,
                            float seconds);
int32_t DelayBankTailLengthGeometric(AudioObject* src, DelayBank* bank, float firstGain, float gainRatio, int tail,
                                     float threshold, float seconds);

AudioError DelayBankProcess(DelayBank* bank, AudioObject* src, AudioObject* dst, float wet, const float* gains,
                            int tail, float threshold, float seconds, float dampingFrequency);
AudioError DelayBankProcessGeometric(DelayBank* bank, AudioObject* src, AudioObject* dst, float wet, float firstGain,
                                     float gainRatio, int tail, float threshold, float seconds,
                                     float dampingFrequency);
