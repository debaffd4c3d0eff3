#pragma once
// Offline flange and chorus over one modulated delay core: each voice reads
// the line at a delay that follows its LFO; the wet part fades out over the
// source's last 10 frames.
#include <cstdint>

#include "engine/AudioObject.h"

struct DelayBuffer {
    int32_t* samples;
    int32_t position;
    int32_t length;  // (rate x delay x (depth + 1) + 1) x channels
};

DelayBuffer* DelayBufferNew(AudioObject* src, float depth, float delay);
void DelayBufferFree(DelayBuffer* line);
DelayBuffer* ChorusBufferNew(AudioObject* src, float delay);  // depth 1.0
void ChorusBufferFree(DelayBuffer* line);

// voices are clamped to 10 (voice 0 is the dry signal). The LFO phase starts
// from *lfoPhase when given and the first voice's phase is stored back after
// a successful write.
AudioError ModulatedDelayProcess(DelayBuffer* line, AudioObject* src, AudioObject* dst, int voices, float feedback,
                                 float depth, float delay, float amplitudeDepth, float lfoRate, float* lfoPhase,
                                 int lfoShape, int ignored);
// The same frame by frame through the scalar steps for any number of
// channels: the reference the two-channel register path is held to.
AudioError ModulatedDelayProcessReference(DelayBuffer* line, AudioObject* src, AudioObject* dst, int voices,
                                          float feedback, float depth, float delay, float amplitudeDepth,
                                          float lfoRate, float* lfoPhase, int lfoShape);
// Two voices, no amplitude modulation.
AudioError FlangerProcess(DelayBuffer* line, AudioObject* src, AudioObject* dst, float feedback, float depth,
                          float delay, float lfoRate, float* lfoPhase, int lfoShape, int ignored);
// Depth 1.0 and no phase hand-back.
AudioError ChorusProcess(DelayBuffer* line, AudioObject* src, AudioObject* dst, int voices, float feedback,
                         float delay, float amplitudeDepth, float lfoRate, int lfoShape, int ignored);
