#pragma once
// Lengths of the decaying tails that the echo and reverb processors add after
// their input. Every result is bounded: a feedback or gain of 1 or more, a
// threshold outside (0, 1) or negative seconds never yield a negative or
// runaway length.
#include <cstdint>

// Passes of one delay length until the echo has decayed below the threshold:
// (ln threshold / ln feedback + 0.5) truncated; 1 without feedback. A
// feedback that never decays (>= 1) or a threshold of 0 or less gives
// kEchoEndlessPasses, leaving the time limit to end the tail.
int32_t EchoTailPasses(float feedback, float threshold);
const int32_t kEchoEndlessPasses = 1 << 30;

// Extra samples of an all-pass bank whose longest line has the given length
// and gain: length x ln threshold / ln gain, or the length when the gain is
// 0 or less. A gain of 1 or more or a threshold of 0 or less never decays:
// the result is then unbounded (INT32_MAX) and the time limit decides.
int64_t AllPassTailExtra(int32_t longestLength, float gain, float threshold);

// The smaller of n + rate x seconds and n + extra, never below n and never
// above INT32_MAX.
int32_t BoundedTailTotal(int32_t n, float rate, float seconds, int64_t extra);

// rate x seconds (single precision) truncated, 0 for negative or NaN values, at most INT32_MAX.
int64_t SecondsToSamples(float rate, float seconds);
