#pragma once
// Offline feedback echo over a whole sample object, with an optional
// decaying tail after the source.
#include <cstdint>

#include "engine/AudioObject.h"

// One interleaved line for all channels, so each channel meets its own
// sample of one delay ago.
struct EchoLine {
    int32_t* samples;
    int32_t length;    // (rate x delay) x channels, at least one frame
    int32_t position;
};

EchoLine* EchoLineNew(AudioObject* src, float delay);
void EchoLineFree(EchoLine* line);

// Output samples: n, plus with the tail flag the smaller of rate x seconds
// and the passes until the threshold times the line length.
int32_t EchoTailLength(AudioObject* src, EchoLine* line, float feedback, int tail, float threshold, float seconds);

AudioError EchoProcess(EchoLine* line, AudioObject* src, AudioObject* dst, float wet, float feedback, int tail,
                       float threshold, float seconds);
// The same with the source's part run sample by sample: the reference the
// four-lane run is held to.
AudioError EchoProcessReference(EchoLine* line, AudioObject* src, AudioObject* dst, float wet, float feedback,
                                int tail, float threshold, float seconds);
