#pragma once
// Summing audio objects of one format into a destination with a gain,
// clipping to full scale and reporting the peak and the clipped samples.
#include <cstdint>

#include "engine/AudioObject.h"
#include "engine/PtrList.h"

// Sums every input (a PtrList of AudioObject*) sample by sample; the output
// is as long as the longest input. gain must lie in -1 .. 1. peak and clipped
// may be NULL.
AudioError AudioObjectMix(PtrList* inputs, AudioObject* dst, float gain, float* peak, int* clipped);

// Kept by the caller of AudioObjectMixBuf between the calls that mix one stream.
struct MixBufState {
    float gain;       // gain of the first call
    PtrList* tails;   // one growing memory AudioObject per input: samples not yet mixed
    int32_t written;  // samples written by the last call
};

// Incremental mixing of streams that arrive in unequal pieces: each call
// mixes as far as every input (with its kept tail) reaches and keeps the rest
// for the next call. With inputs NULL and finish 1 the kept tails are flushed.
// finish 1 also finishes the destination. *state is created on the first call.
AudioError AudioObjectMixBuf(PtrList* inputs, AudioObject* dst, float gain, float* peak, int* clipped,
                             MixBufState** state, int finish);
// Closes the kept tails and frees the state.
void MixBufStateFree(MixBufState* state);
