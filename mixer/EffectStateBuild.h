#pragma once
// Processor state objects built ahead of playing, with the engine's own
// layouts: by the effect slots in the SWEV pool, and by the effect chain on
// the heap for presets that run without pool state.
#include <cstddef>

// Where a state's memory comes from; release (may be null) gives it back
// when the state cannot be laid out in it.
struct FxStateMemory {
    void* (*take)(void* context, size_t bytes);
    void (*release)(void* context, void* memory);
    void* context;
};

// What sizes a state: the block's channels and rate, the line maximums, and
// the flange's depth and delay (its reported length).
struct FxStateShape {
    int channels = 2;
    int rate = 44100;
    float delayMax = 0.75f;    // echo lines
    float flangeMax = 0.1f;    // flange line
    float reverbMax = 0.1f;    // longest reverb tap
    float flangeDepth = 0.5f;
    float flangeDelay = 0.002f;
};

// The state for effect id `kind`, or null when the kind keeps none or the
// memory cannot be had.
void* FxBuildState(short kind, const FxStateShape& shape, const FxStateMemory& memory);
