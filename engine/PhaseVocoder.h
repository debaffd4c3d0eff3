#pragma once
// Phase vocoder: time stretch, or pitch shift at constant duration, by
// short-time Fourier analysis and resynthesis of a single stream of samples
// (a multi-channel source is read as one interleaved stream).
#include "engine/AudioObject.h"
#include "engine/RealFft.h"

struct PhaseVocoderParams {
    AudioObject* source;
    AudioObject* destination;
    double pitch;   // P: 1.0 for no pitch change
    double time;    // T: 1.0 for no stretch; above 1 lengthens
    int fftLength;  // N
    int window;     // W: analysis window 0: 4N, 1: 2N, 2: N, 3: N/2 points (made odd)
};

// 0 when done (also when the source ends), 4 for bad parameters, 2 out of
// memory, or a read or write failure. Phases, their sines and cosines are
// worked out to float precision (a phase within about 2e-7 radians), and
// the synthesis spectrum goes back to samples by a float transform; the
// analysis transform stays in double.
AudioError PhaseVocoder(PhaseVocoderParams params);
// The same with every phase in double precision: the reference the above
// is held to.
AudioError PhaseVocoderReference(PhaseVocoderParams params);

// Derived sizes: hops D and I, lengths N, M, L, with P or T folded into the
// stretch. Returns 4 for missing outputs, P and T both changed, a factor not
// above 0 or a zero hop.
AudioError PvSetup(int pass, int* D, int* I, int* N, int* M, int* L, int W, double* P, double* T);
// Synthesis FFT length NO (even; P becomes N / NO) and output hop IO.
void PvSynthesisSizes(int N, int I, double* P, int* NO, int* IO);

// centre[0] = 1, centre[+-i] = 0.54 + 0.46 cos(pi i / half).
void PvHamming(double* centre, int half);
// Allocate (into *base, centred at *window) and fill the windows; the
// analysis window sums to 2 and returns its scale factor.
AudioError PvAnalysisWindow(double** window, double** base, int M, int N, double* scale, int* Mf);
AudioError PvSynthesisWindow(double** window, double** base, int L, int IO, double scale, int* Lf);
// Frees an array already there and allocates count zeroed doubles.
AudioError PvAllocDoubles(double** array, int count);
// n + 2 doubles, n/2 + 1 phases and an FFT plan of length n.
AudioError PvAllocSpectrum(double** spectrum, double** phases, FftPlan** plan, int n);
