#pragma once
// One-pole low pass used for damping and envelopes:
// y = (1 - k) x + k memory; memory = y.

// Inline: the delay lines run it once per line and sample.
inline float OnePoleLowpass(float x, float* memory, float k)
{
    const float y = (1.0f - k) * x + k * *memory;
    *memory = y;
    return y;
}

// The coefficient for a cutoff in Hz at a sample rate: 0 (no smoothing) at or
// above half the rate, 1 (frozen) for a negative cutoff, else 1 - 2 f / rate.
float OnePoleCoefficient(float cutoff, float rate);
