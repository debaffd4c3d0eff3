#pragma once
// Real-time two-pole resonant filter: one section per channel, kept from
// block to block (low pass, band pass and high pass effects).
#include <cstddef>
#include <cstdint>

#include "engine/AudioObject.h"
#include "engine/FilterSection.h"

// One channel's element of a filter state: the section and its bookkeeping.
// 68 bytes on every platform; a state is an array of one per channel.
struct FilterElement {
    FilterSection section;
    int32_t blockLength;  // samples of the block at the last design
    int32_t counter;      // cleared on each call
    float frequency;      // parameters of the last design (Hz, resonance, gain)
    float resonance;
    float gain;
    int32_t configured;   // 0 until the first block designs the section
    int32_t channels;     // elements in the state
    int32_t reserved[4];
};
static_assert(sizeof(FilterElement) == 68, "filter elements are 68 bytes");

// Bytes of a state: channels x 68.
int32_t FilterStateSize(int32_t channels);

// Prepares caller-owned memory (a pool) of FilterStateSize bytes as a state
// for that many channels; a source with another channel count is refused.
FilterElement* FilterStatePlace(void* memory, size_t bytes, int32_t channels);
// A state is one heap block from AudioCalloc: free it with AudioFree.
void FilterStateFree(FilterElement* state);
// Clears the outputs every element remembers, keeping its design: the next
// block runs as if the filter had only ever heard silence. NULL is accepted.
void FilterStateRestart(FilterElement* state);

// One block: design 0 low pass, 1 band pass, 2 high pass; frequency in Hz.
// With *state NULL the state is created and stored there (SSE use is decided
// then). Changing the design clears that element's outputs; changing the
// frequency, resonance or gain keeps them. A short read writes nothing.
AudioError FilterEffectProcess(AudioObject* src, AudioObject* dst, int design, float frequency, float resonance,
                               float gain, FilterElement** state, int32_t* scratch);

// The same filter over a whole source, in chunks of 1000 samples, until a
// read delivers nothing (device and socket sources) or the source's length
// is done. The destination's progress callback hears after each chunk and
// its abort flag stops the run; each element's counter receives the samples
// written. The destination is finished only when `finish` is 1, and a call
// with no source and `finish` 1 does only that.
AudioError FilterStreamProcess(AudioObject* src, AudioObject* dst, int design, float frequency, float resonance,
                               float gain, FilterElement** state, int finish);

// Creates (with *state NULL) or checks the state for a source of `channels`
// channels and brings every element to the design and parameters: 2 when
// it cannot be created, 4 when the state holds another channel count.
AudioError FilterStatePrepare(FilterElement** state, int32_t channels, int design, float frequency,
                              float resonance, float gain, float rate, int32_t blockLength);
