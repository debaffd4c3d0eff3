#pragma once
// The phase vocoder's per-bin work in single precision: from one analysis
// spectrum (in double precision: a float transform's rounding, small beside
// a loud bin, would leave a faint bin's phase step too rough to say on
// which side of a half turn it falls) straight to the synthesis spectrum,
// four bins at a time.
#include <cstdint>

// analysis[n] and synthesis[no] in the layout of RealFft.h. Synthesis bin i
// takes analysis bin i (none above n/2: silent). Each sounding bin's phase
// step since the last frame, wrapped into -pi..pi, is the deviation off its
// centre; the bin's synthesis phase advances by advance x deviation, and its
// amplitude, times gain, is turned to that phase. A silent bin keeps its
// last phase and does not advance. Bins 0 and no/2 keep phase 0.
// previous[no/2] holds the last analysis phases (radians), phase[no/2] the
// synthesis phases as fractions of a turn in 32 bits (2^32 a whole turn), so
// that they wrap exactly however long the run.
void PvBinsToSynthesis(const double* analysis, int n, float* synthesis, int no, float* previous, uint32_t* phase,
                       double advance, float gain);
