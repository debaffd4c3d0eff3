#pragma once
// Conversion of engine samples to a wave device's sample layout.
#include "engine/AudioObject.h"

// Converts count left-aligned samples into the layout of the object's format
// (unset style: unsigned for 8-bit, signed for wider). Sizes outside 1..4
// keep status 5 in the object and write nothing.
void SampleToDevice(AudioObject* object, const int32_t* samples, void* bytes, int count);
