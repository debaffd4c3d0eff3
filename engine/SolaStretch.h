#pragma once
// Time stretch without pitch change by synchronised overlap-add (SOLA): the
// source is copied in segments, and at the end of each segment the copy jumps
// to the point of the source that best matches the sound being left,
// crossfading the two over a short overlap.
#include "engine/AudioObject.h"

// Source frames around the current output point, in 16-bit units.
struct SolaBuffer {
    float* left;
    float* right;  // only for two-channel sources
    int size;      // frames held
    int fill;      // entries holding source data (or zeros past its end)
};

// Stretches src (from its current position) into dst: the output has
// round(source frames x factor) frames; factor above 1 lengthens. A non-zero
// useCorrelation picks the cross-correlation search, 0 the peak search.
AudioError SolaTimeStretch(AudioObject* src, AudioObject* dst, float factor, int useCorrelation);

// Segment sizes at a source rate: crossfade window N, search length S, hop 4N
// and the crossfade's buffer range.
struct SolaSizes {
    int window, search, hop, crossfadeStart, crossfadeEnd;
};
SolaSizes SolaSizesForRate(float rate);
// Buffer frames for a factor: 4N / factor + 4S + N below 1, else 4N + 2S + N;
// -1 when that passes the int range.
int SolaBufferSize(const SolaSizes& sizes, float factor);
// Output frames: round(source frames x factor), in double precision so that a
// factor of 1 keeps any length exactly; -1 when that passes the int range.
int SolaTargetFrames(int sourceFrames, float factor);

int SolaBufferNew(SolaBuffer* buffer, int size, int stereo, AudioObject* src, int* framesRead);
void SolaBufferFree(SolaBuffer* buffer);
AudioError SolaBufferFill(SolaBuffer* buffer, int stereo, AudioObject* src, int* framesRead);
AudioError SolaBufferShift(SolaBuffer* buffer, int count, int stereo, AudioObject* src, int* framesRead);

float SolaDot(const float* a, const float* b, int length, int stride);
int SolaSearchCorrelation(const SolaBuffer* buffer, int length, int direction, int pos, int start, int stride);
int SolaSearchPeak(const SolaBuffer* buffer, int length, int direction, int pos, int start);
// a x (1 - u) + b x u, u first shaped by a raised sine unless linear.
float SolaCrossfade(float a, float b, float u, int linear);
// The gain of output frame `written` of `target`: the last 100 fade out.
float SolaFadeGain(int target, int written);
