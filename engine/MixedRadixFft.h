#pragma once
// Complex DFT of a length whose only prime factors are 2, 3 and 5, by
// radix-8, -4, -2, -3 and -5 stages in Stockham's self-sorting order (no
// bit-reversal pass). The real FFT takes it for the half-length transform
// wherever the length allows, in place of the much longer Bluestein
// convolution.

struct MixedRadixPlan;

// True when h >= 1 has no prime factor above 5.
bool MixedRadixLength(int h);
// A plan for such an h; null for other lengths or when memory runs out.
MixedRadixPlan* MixedRadixCreate(int h);
void MixedRadixDestroy(MixedRadixPlan* plan);

// out[k] = sum in[j] e^(-2 pi i j k / h), both h interleaved (re, im) pairs;
// in and out must not overlap. Uses the plan's own scratch, so one plan
// serves one thread at a time.
void MixedRadixDft(const double* in, double* out, const MixedRadixPlan* plan);
