#pragma once
// Band-limited sample-rate conversion of a whole audio object with a
// Kaiser-windowed sinc evaluated as a 120-phase polyphase table, in 16-bit
// integer arithmetic with 16.16 coefficients.
#include "engine/AudioObject.h"

// Phases of the filter table per input sample at unit ratio.
enum { ResamplePhases = 120 };

// Converts src (from its current position to its end) into dst at newRate.
// lengthFactor scales the filter length (10 sinc zero crossings per unit),
// cutoff the sinc's cutoff as a fraction of the lower Nyquist frequency, gain
// every input sample. *clipCount (may be null) receives the number of output
// values clamped to +-32767.
AudioError ResampleAudioObject(AudioObject* src, AudioObject* dst, float lengthFactor, float cutoff,
                               float newRate, float gain, int* clipCount);

// Converts the whole of src (a readable memory object or a file being read)
// into dst (a growing memory object or a file being written) at rate, and
// finishes dst's file.
AudioError AudioObjectResampleTo(AudioObject* src, AudioObject* dst, float rate);

// The filter table in 16.16 fixed point as the converter builds it; entry
// i (-span..span) is at table[i + span]. Exposed for tests; null when out of
// memory or the ratio is unsupported.
struct ResampleFilter {
    int* table;     // 2 * span + 1 entries, centre at index span
    int span;       // highest index held on each side (entries past half are 0)
    int half;       // half length of the windowed sinc
    int tapsPerSide;  // hz: the filter reads frames -hz .. hz + 1
    int lx;         // the larger of 120 and the integer phase step
};
// step = 120 x source rate / new rate.
ResampleFilter* ResampleFilterNew(float lengthFactor, float cutoff, float step);
void ResampleFilterFree(ResampleFilter* filter);
