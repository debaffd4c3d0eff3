#pragma once
// Seeking and telling positions of seekable audio objects by frame, second
// and byte.
#include <cstdint>

#include "engine/AudioObject.h"

// Positioning. Objects that cannot seek give 4 (the tell functions return
// the number 4); out-of-range seeks keep and return status 1.
AudioError AudioObjectSeekFrame(AudioObject* object, int32_t frame);
AudioError AudioObjectSeekFrameRelative(AudioObject* object, int32_t frames);
AudioError AudioObjectSeekSeconds(AudioObject* object, float seconds);
AudioError AudioObjectSeekSecondsRelative(AudioObject* object, float seconds);
AudioError AudioObjectSeekByte(AudioObject* object, int32_t offset);
int32_t AudioObjectTellFrame(AudioObject* object);
float AudioObjectTellSeconds(AudioObject* object);
int32_t AudioObjectTellByte(AudioObject* object);
