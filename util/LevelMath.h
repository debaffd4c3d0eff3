#pragma once
// The studio's level scale (a factor of two is 20 units), pitch and frequency
// of musical notes, and the sine-knee soft limiter of the offline effects.
#include "mfc/WinTypes.h"

// Level units to a gain factor: 2^(units / 20).
double DbToGain(double units);
// Gain factor to level units; ratios below 1/127 count as 1/127 (about -139.77).
double GainToDb(double ratio);
// A 16-bit sample level (clamped to 0..32767) relative to full scale, in level units.
double SampleLevelToDb(int level);
// log2(level / 32767) x scale, the level clamped to 0..32767. Level 0 is taken
// as 1 so the result stays finite.
double SampleLevelToDbScaled(int level, double scale);

// 2^(semitones / 12).
float SemitonesToRatio(float semitones);

struct MusicalPitch {
    int octave;
    int semitone;  // 0..11
    float cents;
};

float PitchToFrequency(const MusicalPitch& pitch);
MusicalPitch NoteToPitch(BYTE note);
// Equal-tempered frequency of a MIDI note: note 69 is 440 Hz.
float NoteToFrequency(BYTE note);

// A speakers volume of the audio mixer (0..65535) as a percentage.
short SpeakerVolumeToPercent(DWORD volume);

// Parameters and running state of one limiting pass.
struct SoftLimitParams {
    float gain;        // applied to every sample first; 1.0 skips that
    int threshold;     // the knee
    int ceiling;       // largest magnitude let through
    int firstBlock;    // 1: a run at the block's start takes the ceiling as its peak (once)
    int limitedCount;  // samples that fell inside a limited run (never reset here)
};

// Limits count 32-bit samples in place: runs above the knee whose peak passes
// the ceiling are bent along a quarter sine from the knee to the ceiling,
// then everything is clipped to +-ceiling.
void SoftLimit(SoftLimitParams* params, int* samples, int count);
// The same with the library's sine in the bend: the reference that SoftLimit's
// polynomial sine is held to (at most one unit apart, almost always equal).
void SoftLimitReference(SoftLimitParams* params, int* samples, int count);
// SoftLimit walking every run of the block rather than only those that reach
// past the ceiling, and bending a sample at a time rather than two: the
// reference of those fast paths (the same output, bit for bit).
void SoftLimitEveryRun(SoftLimitParams* params, int* samples, int count);
