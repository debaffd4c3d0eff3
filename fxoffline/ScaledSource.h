#pragma once
// A readable copy of a source object with every value scaled at its own
// width (8-bit values around their midpoint, 16-bit as signed numbers),
// truncated toward zero and clipped. The gain passes of the renders (Flange
// halves, Chordinator and Comb Filter apply their input gain) read from
// such a copy, so the track's own samples stay as they were until a render
// has succeeded.
#include <memory>

#include "engine/AudioObject.h"

struct AudioObjectCloser {
    void operator()(AudioObject* object) const { AudioObjectClose(object); }
};
using AudioObjectPtr = std::unique_ptr<AudioObject, AudioObjectCloser>;

// Null when the source is not a readable memory object of 8- or 16-bit
// values, or when memory runs out. The copy owns its buffer.
AudioObjectPtr ScaledSource(AudioObject* source, double gain);

// A value truncated toward zero and clipped to the signed range of bits
// (8-bit values in their signed form, value - 128); NaN gives 0.
int ClampToBits(double value, int bits);
