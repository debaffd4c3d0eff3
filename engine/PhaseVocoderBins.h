#pragma once
// The phase vocoder's per-bin work in single precision: from one analysis
// spectrum (in double precision: a float transform's rounding, small beside
// a loud bin, would leave a faint bin's phase step too rough to say on
// which side of a half turn it falls) straight to the synthesis spectrum,
// four bins at a time.
#include <cstdint>

// The bins' state between frames, for a synthesis length no: the last
// sounding analysis phase of each bin (radians, no/2 + 1) and the synthesis
// phases in units of 2^-32 turn (no/2 + 1), which wrap exactly however long
// the run. A bin's steps are differences of its analysis phases, so that
// their errors cancel from frame to frame rather than add up.
struct PvBinState {
    float* last;
    uint32_t* phase;
};

// Every bin at phase 0.
void PvBinsStart(PvBinState state, int no);

// analysis[n] and synthesis[no] in the layout of RealFft.h. Synthesis bin i
// takes analysis bin i (none above n/2: silent). Each sounding bin's phase
// step since its last phase, wrapped into -pi..pi, is the deviation off its
// centre; the bin's synthesis phase advances by advance x deviation, and its
// amplitude, times gain, is turned to that phase. A silent bin keeps its
// last phase and does not advance. Bins 0 and no/2 keep phase 0.
void PvBinsToSynthesis(const double* analysis, int n, float* synthesis, int no, PvBinState state, double advance,
                       float gain);
