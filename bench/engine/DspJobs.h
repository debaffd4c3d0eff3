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
// The vocoder with a pitch factor and a time factor (one of them 1), each
// channel on its own.
AudioError Vocoder(const char* in, const char* out, double pitch, double time, int fftLength, int threads);
// Format conversion (by the output's extension) through AudioObjectCopy.
AudioError Convert(const char* in, const char* out);

// The offline two-pole filter (design 0 low, 1 band, 2 high pass) at hz,
// resonance 1 and gain 1, as the Low, Band and High Pass effects run it.
AudioError Filter(const char* in, const char* out, int design, float hz);
// The offline feedback echo with its tail, as the Delay effect runs it.
AudioError Echo(const char* in, const char* out, float delay, float wet, float feedback);
// The same echo as a plain loop (no tail, no limiter) over the same read and
// write: the floor the echo's inner loop is measured against.
AudioError EchoPlain(const char* in, const char* out, float delay, float wet, float feedback);
// The offline flanger at the Flange effect's defaults.
AudioError Flange(const char* in, const char* out);
// The offline reverb (delay bank) at the Reverb effect's defaults.
AudioError Reverb(const char* in, const char* out);

}  // namespace dspjobs
