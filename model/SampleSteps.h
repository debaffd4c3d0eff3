#pragma once
// The two conversions every start of a sample's voice and every channel
// control share: a 0..1 setting as a 0..127 table index, and a playback
// rate as the mixer's pitch step.
#include "mfc/WinTypes.h"

// trunc(value x 127) held to 0..127 (NaN gives 0).
BYTE Setting127(double value);

// The 16.16 step at 44,100 Hz output of a sample recorded at baseRate and
// played at playRate: trunc(playRate / baseRate x g), g = trunc(baseRate /
// 44100 x 65535). g is kept whole, so samples above 44,100 Hz play at their
// speed (a 16-bit g wraps there). 0 for a base rate of 0; held to 32 bits.
DWORD SamplePitchStep(double playRate, DWORD baseRate);
