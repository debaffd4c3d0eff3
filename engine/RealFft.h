#pragma once
// Real-input fast Fourier transform, in place, in double precision.
//
// Spectrum layout for X(k) = sum x(m) e^(-2 pi i m k / n):
//   index 0        Re X(0)
//   index k        Re X(k), 1 <= k <= n/2
//   index n - k    Im X(k), 1 <= k < n/2
// Every length goes through a half-length complex transform: a mixed-radix
// one (radix 8, 4, 2, 3 and 5) where the half length has no prime factor above
// 5, else Bluestein's chirp method, its convolution by a forward transform
// into bit-reversed order and an inverse back out of it, so that neither
// needs a bit-reversal pass. The split-radix real-valued algorithm stays as
// the reference for powers of two, the plain Bluestein evaluation for the
// other lengths.

struct FftComplexPlan;

struct FftPlan {
    int* bitReverse;      // n entries: i with its log2(n) bits reversed
    double* twiddles;     // n pairs (cos, sin) of 2 pi i / n
    int n;
    FftComplexPlan* general;  // the half-length complex transform
};

// A plan for length n: a power of two of at least 4, or any other even
// length of at least 2. Null for other lengths or when memory runs out.
FftPlan* FftCreate(int n);
void FftDestroy(FftPlan* plan);

// samples[n] become the unscaled spectrum in the layout above.
void FftForwardReal(double* samples, const FftPlan* plan);
// spectrum[n] becomes the samples, scaled by 1/n (inverse of the forward).
void FftInverseReal(double* spectrum, const FftPlan* plan);
// The same transforms by the references the faster path above is held to:
// split radix for powers of two, otherwise the plain Bluestein evaluation (a
// bit-reversed radix-2 FFT forward and back, every stage in full).
void FftForwardRealReference(double* samples, const FftPlan* plan);
void FftInverseRealReference(double* spectrum, const FftPlan* plan);

// Turns the identity table[0..n-1] into the bit-reversal permutation.
void FftBuildBitReverse(int* table, int n);
// Applies the plan's bit-reversal permutation to data[n].
void FftBitReverse(double* data, const FftPlan* plan);

// True when n is a power of two of at least 4.
bool FftIsSplitRadixLength(int n);
