#pragma once
// Whole-file jobs of the engine, shared by the command-line program and the
// benchmarks: each reads a sound file and writes another.
#include "engine/AudioObject.h"

namespace dspjobs {

// The file kind for a path's extension (.wav, .aif/.aiff, .au); WAV otherwise.
SoundFileKind KindForPath(const char* path);

// Each returns the engine status; messages go to stderr.
AudioError Resample(const char* in, const char* out, float rate);
// SOLA stretch: the output lasts factor times as long.
AudioError Stretch(const char* in, const char* out, float factor, bool correlation);
// Phase-vocoder pitch shift by semitones at constant duration, each channel
// on its own. threads > 1 runs the channels side by side.
AudioError Pitch(const char* in, const char* out, double semitones, int fftLength, int threads);
// Format conversion (by the output's extension) through AudioObjectCopy.
AudioError Convert(const char* in, const char* out);

}  // namespace dspjobs
