#pragma once
// Distortion: gain and hard clip at full 32-bit scale, without state. The
// offline renderer uses the clip processors too.
#include <cstdint>

#include "engine/AudioObject.h"

// sample x drive, limited to +-2^31, times level, truncated and saturated.
AudioError GainClipProcess(AudioObject* src, AudioObject* dst, float drive, float level);
// As GainClipProcess with gain 1 + drive on even frames and 1 - drive on odd ones.
AudioError AlternatingGainClipProcess(AudioObject* src, AudioObject* dst, float drive, float level);
// Mode 1: the alternating form; any other mode: the plain form.
AudioError DistortionEffectProcess(AudioObject* src, AudioObject* dst, float drive, float level, int16_t mode);
