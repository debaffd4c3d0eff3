#pragma once
// Whole-object copies with rate and channel conversion, stereo splitting and
// merging, and a mono 16-bit reader.
#include <cstdint>

#include "engine/AudioObject.h"
#include "engine/AudioPosition.h"

// Copies the whole source into the (emptied) destination, converting the
// rate through the resampler and between mono and stereo. End of file is
// success; a read or write failure is returned. The destination is finished
// and its done flag set.
AudioError AudioObjectCopy(AudioObject* source, AudioObject* destination);
// Appends the whole source after the destination's last frame; end of file
// is returned as it is.
AudioError AudioObjectAppend(AudioObject* source, AudioObject* destination);
// Channel conversion at equal rates from the current positions.
AudioError AudioObjectStereoToMono(AudioObject* source, AudioObject* destination);
AudioError AudioObjectMonoToStereo(AudioObject* source, AudioObject* destination);
AudioError AudioObjectSplitStereo(AudioObject* source, AudioObject* left, AudioObject* right);
AudioError AudioObjectMergeStereo(AudioObject* left, AudioObject* right, AudioObject* destination);

// Reads up to *frames frames as 16-bit mono (stereo frames averaged);
// *frames receives the number stored.
AudioError AudioObjectReadMono16(AudioObject* object, int16_t* buffer, int* frames);
// Not implemented: sets *frames to 0 and returns 8.
AudioError AudioObjectWriteMono16(AudioObject* object, const int16_t* buffer, int* frames);
