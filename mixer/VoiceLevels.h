#pragma once
// Level arithmetic of a voice: side levels from channel gain, sample gain and
// pan, and the envelope rates of a new voice.
#include "mixer/MixerState.h"

// Recomputes a voice's left and right levels from its gains and pan.
void UpdateVoiceSideLevels(MixerVoice& voice) noexcept;

// Fills the envelope of a new voice from a play descriptor (stage 0).
void InitVoiceEnvelope(MixerVoice& voice, const MixerPlayDescriptor& descriptor) noexcept;
