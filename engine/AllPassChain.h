#pragma once
// A chain of damped all-pass delay lines, shared by the real-time reverb and
// the offline delay bank. Each line feeds forward -g and back +g with a
// one-pole low pass in its loop; interleaved channels share the lines, which
// hold every channel's samples.
#include <cstdint>

struct MultiTapLine {
    int32_t* samples;
    int32_t length;    // samples in use, 1 .. capacity
    int32_t position;
    int32_t capacity;  // samples allocated; the length never exceeds it
};

// One working-range sample through the first count lines; k is the damping
// coefficient (OnePoleCoefficient).
int32_t AllPassChainTick(MultiTapLine* lines, const float* gains, float* damping, int32_t count, int32_t x, float k);

// Runs n input samples (buf[0 .. n)) through the chain, output = wet x chain +
// (1 - wet) x dry, then lets the chain ring on silence for buf[n .. total),
// scaled by wet and faded out over the last 1000 samples.
void AllPassChainRun(MultiTapLine* lines, const float* gains, float* damping, int32_t count, float k, float wet,
                     int32_t* buf, int32_t n, int32_t total);

// The same, sample by sample through AllPassChainTick: the reference that
// AllPassChainRun's line-by-line blocks must match exactly.
void AllPassChainRunReference(MultiTapLine* lines, const float* gains, float* damping, int32_t count, float k,
                              float wet, int32_t* buf, int32_t n, int32_t total);

// Index of the longest line (the first of equal lengths); -1 without lines.
int32_t AllPassLongestLine(const MultiTapLine* lines, int32_t count);
