#pragma once
// The mixed-radix complex DFT of MixedRadixFft.h in single precision: the
// same radix-8, -4, -2, -3 and -5 Stockham stages with two complex numbers
// per SSE register, for lengths with no prime factor above 5.

struct MixedRadixFloatPlan;

// A plan for an h that MixedRadixLength accepts; null for other lengths or
// when memory runs out.
MixedRadixFloatPlan* MixedRadixFloatCreate(int h);
void MixedRadixFloatDestroy(MixedRadixFloatPlan* plan);

// out[k] = sum in[j] e^(-2 pi i j k / h), both h interleaved (re, im) pairs;
// in and out must not overlap. Uses the plan's own scratch, so one plan
// serves one thread at a time.
void MixedRadixFloatDft(const float* in, float* out, const MixedRadixFloatPlan* plan);
