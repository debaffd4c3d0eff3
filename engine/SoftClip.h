#pragma once
// Soft clipper applied to the output of every real-time processor, in the
// 24-bit working range (16-bit full scale = 8,388,352).
#include <cstdint>

struct SoftClipSettings {
    int32_t positiveKnee;
    int32_t negativeKnee;
    int32_t positiveLimit;
    int32_t negativeLimit;
    int32_t span;  // positive limit - positive knee
};

// Knees at 0.95 and limits at 1.1 of full scale.
void SoftClipDefaults();
// Knee and limit as fractions of full scale.
void SetSoftClip(double knee, double limit);
const SoftClipSettings& SoftClipCurrent();

int32_t SoftClipSample(int32_t x);
