#pragma once
// Offline filters over a whole sample object, all on the x87 form of the
// two-pole section: a fixed filter per channel, an LFO sweep (wah-wah), an
// envelope-driven sweep, an exponential sweep, and a one-pole low pass.
// Frequencies are in Hz; design 0 low pass, 1 band pass, 2 high pass.
#include "engine/AudioObject.h"

AudioError TwoPoleFilterProcess(AudioObject* src, AudioObject* dst, int design, float frequency, float resonance,
                                float gain);
// Sources of up to this many samples (32 MB of working samples, over a
// minute and a half of 44.1 kHz stereo) are filtered in one whole-buffer
// pass; longer ones are read twice in blocks, the first time only to find
// whether the limiter has anything to do.
const int32_t kOfflineFilterWholeSamples = 1 << 23;
// TwoPoleFilterProcess with the size up to which the source is held whole.
AudioError TwoPoleFilterProcessHoldingUpTo(AudioObject* src, AudioObject* dst, int design, float frequency,
                                           float resonance, float gain, int32_t wholeUpTo);
// The same sample by sample through FilterSectionTickX87: the reference that
// the double-precision run above is held to (see FilterSectionRunX87Channels).
AudioError TwoPoleFilterProcessReference(AudioObject* src, AudioObject* dst, int design, float frequency,
                                         float resonance, float gain);

// The centre frequency moves by +-range with the LFO; the phase starts from
// *lfoPhase when given and is stored back at the end.
AudioError LfoFilterSweepProcess(AudioObject* src, AudioObject* dst, int design, float centre, float resonance,
                                 float gain, float lfoRate, float range, float* lfoPhase, int lfoShape);

// The frequency rises above the base with the signal's envelope.
AudioError EnvelopeFilterProcess(AudioObject* src, AudioObject* dst, int design, float base, float resonance,
                                 float gain, float sensitivity);

// The frequency glides exponentially from start to end over the source.
AudioError ExpFilterSweepProcess(AudioObject* src, AudioObject* dst, int design, float start, float end,
                                 float resonance, float gain);

// One-pole low pass at full 32-bit scale, sample by sample.
AudioError OnePoleFilterProcess(AudioObject* src, AudioObject* dst, float cutoff);
