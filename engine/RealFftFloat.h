#pragma once
// Real-input FFT in single precision, in place, with the spectrum layout of
// RealFft.h (index k: Re X(k), k <= n/2; index n - k: Im X(k), 0 < k < n/2).
// Lengths whose half length has no prime factor above 5 go through a float
// mixed-radix transform, four lanes per register; any other length FftCreate
// takes runs through the double-precision transform and is rounded back.

struct FftFloatPlan;

// A plan for any length FftCreate takes; null for other lengths or when
// memory runs out.
FftFloatPlan* FftFloatCreate(int n);
void FftFloatDestroy(FftFloatPlan* plan);

// samples[n] become the unscaled spectrum.
void FftFloatForwardReal(float* samples, const FftFloatPlan* plan);
// spectrum[n] becomes the samples, scaled by 1/n (inverse of the forward).
void FftFloatInverseReal(float* spectrum, const FftFloatPlan* plan);
