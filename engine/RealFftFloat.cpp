// Single-precision real FFT through a half-length complex transform: the
// samples are taken as h = n/2 complex pairs z[k] = x[2k] + i x[2k+1], and
// their DFT Z is split into the spectrum X of the real samples (and back).
#include "engine/RealFftFloat.h"

#include <xmmintrin.h>

#include <cmath>

#include "common/MathConstants.h"
#include "engine/AudioObject.h"
#include "engine/MixedRadixFft.h"
#include "engine/MixedRadixFftFloat.h"
#include "engine/RealFft.h"

struct FftFloatPlan {
    int n;
    MixedRadixFloatPlan* mixed;  // the half-length transform, or null for the fallback
    float* cosine;               // h entries: cos(2 pi k / n)
    float* sine;                 // h entries: sin(2 pi k / n)
    float* half;                 // h pairs of scratch
    FftPlan* fallback;           // the double transform for other lengths
    double* wide;                // its n samples
};

namespace {

inline __m128 Reverse(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }

// The double transform on a float array.
void Widened(float* x, const FftFloatPlan* plan, void (*transform)(double*, const FftPlan*)) {
    for (int i = 0; i < plan->n; ++i) plan->wide[i] = x[i];
    transform(plan->wide, plan->fallback);
    for (int i = 0; i < plan->n; ++i) x[i] = static_cast<float>(plan->wide[i]);
}

// X(k) for 0 < k < h from Z(k) and conj Z(h - k).
inline void SplitBin(const float* z, int k, int h, float c, float s, float* xr, float* xi) {
    const float zr = z[2 * k], zi = z[2 * k + 1];
    const float cr = z[2 * (h - k)], ci = -z[2 * (h - k) + 1];
    const float er = 0.5f * (zr + cr), ei = 0.5f * (zi + ci);
    const float orr = 0.5f * (zi - ci), oi = -0.5f * (zr - cr);
    *xr = er + c * orr + s * oi;
    *xi = ei + c * oi - s * orr;
}

// Z(k) of the inverse from X(k) = (ar, ai) and X(k + h) = (br, bi),
// conjugated for the inverse through the forward DFT.
inline void JoinBin(float ar, float ai, float br, float bi, float c, float s, float* out) {
    const float er = 0.5f * (ar + br), ei = 0.5f * (ai + bi);
    const float dr = 0.5f * (ar - br), di = 0.5f * (ai - bi);
    const float orr = dr * c - di * s, oi = dr * s + di * c;
    out[0] = er - oi;
    out[1] = -(ei + orr);
}

void Forward(float* x, const FftFloatPlan* plan) {
    const int n = plan->n, h = n / 2;
    float* z = plan->half;
    MixedRadixFloatDft(x, z, plan->mixed);
    const __m128 half = _mm_set1_ps(0.5f), minusHalf = _mm_set1_ps(-0.5f), sign = _mm_set1_ps(-0.0f);
    int k = 1;
    // Four bins at a time: Z(k..k+3) and Z(h-k..h-k-3), each unpacked into
    // real and imaginary lanes.
    for (; k + 3 < h; k += 4) {
        const __m128 a0 = _mm_loadu_ps(z + 2 * k), a1 = _mm_loadu_ps(z + 2 * k + 4);
        const __m128 b0 = _mm_loadu_ps(z + 2 * (h - k - 3)), b1 = _mm_loadu_ps(z + 2 * (h - k - 1));
        const __m128 zr = _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 zi = _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 cr = _mm_shuffle_ps(b1, b0, _MM_SHUFFLE(0, 2, 0, 2));
        const __m128 ci = _mm_xor_ps(_mm_shuffle_ps(b1, b0, _MM_SHUFFLE(1, 3, 1, 3)), sign);
        const __m128 c = _mm_loadu_ps(plan->cosine + k), s = _mm_loadu_ps(plan->sine + k);
        const __m128 er = _mm_mul_ps(half, _mm_add_ps(zr, cr)), ei = _mm_mul_ps(half, _mm_add_ps(zi, ci));
        const __m128 orr = _mm_mul_ps(half, _mm_sub_ps(zi, ci)), oi = _mm_mul_ps(minusHalf, _mm_sub_ps(zr, cr));
        const __m128 xr = _mm_add_ps(_mm_add_ps(er, _mm_mul_ps(c, orr)), _mm_mul_ps(s, oi));
        const __m128 xi = _mm_sub_ps(_mm_add_ps(ei, _mm_mul_ps(c, oi)), _mm_mul_ps(s, orr));
        _mm_storeu_ps(x + k, xr);
        _mm_storeu_ps(x + n - k - 3, Reverse(xi));
    }
    for (; k < h; ++k) SplitBin(z, k, h, plan->cosine[k], plan->sine[k], x + k, x + n - k);
    x[0] = z[0] + z[1];
    x[h] = z[0] - z[1];
}

void Inverse(float* x, const FftFloatPlan* plan) {
    const int n = plan->n, h = n / 2;
    float* z = plan->half;
    JoinBin(x[0], 0.0f, x[h], 0.0f, 1.0f, 0.0f, z);
    const __m128 half = _mm_set1_ps(0.5f), sign = _mm_set1_ps(-0.0f);
    int k = 1;
    // Four bins at a time: X(k..k+3) and X(h-k..h-k-3), the imaginary parts
    // read backwards from the top of the layout.
    for (; k + 3 < h; k += 4) {
        const __m128 ar = _mm_loadu_ps(x + k), ai = Reverse(_mm_loadu_ps(x + n - k - 3));
        const __m128 br = Reverse(_mm_loadu_ps(x + h - k - 3)), bi = _mm_xor_ps(_mm_loadu_ps(x + h + k), sign);
        const __m128 c = _mm_loadu_ps(plan->cosine + k), s = _mm_loadu_ps(plan->sine + k);
        const __m128 er = _mm_mul_ps(half, _mm_add_ps(ar, br)), ei = _mm_mul_ps(half, _mm_add_ps(ai, bi));
        const __m128 dr = _mm_mul_ps(half, _mm_sub_ps(ar, br)), di = _mm_mul_ps(half, _mm_sub_ps(ai, bi));
        const __m128 orr = _mm_sub_ps(_mm_mul_ps(dr, c), _mm_mul_ps(di, s));
        const __m128 oi = _mm_add_ps(_mm_mul_ps(dr, s), _mm_mul_ps(di, c));
        const __m128 re = _mm_sub_ps(er, oi), im = _mm_xor_ps(_mm_add_ps(ei, orr), sign);
        _mm_storeu_ps(z + 2 * k, _mm_unpacklo_ps(re, im));
        _mm_storeu_ps(z + 2 * k + 4, _mm_unpackhi_ps(re, im));
    }
    for (; k < h; ++k) JoinBin(x[k], x[n - k], x[h - k], -x[h + k], plan->cosine[k], plan->sine[k], z + 2 * k);
    MixedRadixFloatDft(z, x, plan->mixed);
    // By the reciprocal, the imaginary parts conjugated back.
    const float scale = 1.0f / static_cast<float>(h);
    const __m128 scales = _mm_set_ps(-scale, scale, -scale, scale);
    int i = 0;
    for (; i + 3 < n; i += 4) _mm_storeu_ps(x + i, _mm_mul_ps(_mm_loadu_ps(x + i), scales));
    for (; i < n; i += 2) {
        x[i] *= scale;
        x[i + 1] *= -scale;
    }
}

}  // namespace

FftFloatPlan* FftFloatCreate(int n) {
    if (n < 2 || (n & 1)) return nullptr;
    FftFloatPlan* plan = static_cast<FftFloatPlan*>(AudioCalloc(1, sizeof(FftFloatPlan)));
    if (!plan) return nullptr;
    plan->n = n;
    const int h = n / 2;
    bool ok;
    // The transform's plan first: a length it refuses costs no tables.
    // Counted allocations refuse sizes past the address space.
    if (MixedRadixLength(h)) {
        plan->mixed = MixedRadixFloatCreate(h);
        ok = plan->mixed != nullptr;
        if (ok) {
            plan->cosine = static_cast<float*>(AudioCalloc(static_cast<size_t>(h), sizeof(float)));
            plan->sine = static_cast<float*>(AudioCalloc(static_cast<size_t>(h), sizeof(float)));
            plan->half = static_cast<float*>(AudioCalloc(2 * static_cast<size_t>(h), sizeof(float)));
            ok = plan->cosine && plan->sine && plan->half;
        }
        for (int k = 0; ok && k < h; ++k) {
            plan->cosine[k] = static_cast<float>(std::cos(k * kTwoPi / n));
            plan->sine[k] = static_cast<float>(std::sin(k * kTwoPi / n));
        }
    } else {
        plan->fallback = FftCreate(n);
        ok = plan->fallback != nullptr;
        if (ok) plan->wide = static_cast<double*>(AudioCalloc(static_cast<size_t>(n), sizeof(double)));
        ok = ok && plan->wide;
    }
    if (!ok) {
        FftFloatDestroy(plan);
        return nullptr;
    }
    return plan;
}

void FftFloatDestroy(FftFloatPlan* plan) {
    if (!plan) return;
    MixedRadixFloatDestroy(plan->mixed);
    AudioFree(plan->cosine);
    AudioFree(plan->sine);
    AudioFree(plan->half);
    FftDestroy(plan->fallback);
    AudioFree(plan->wide);
    AudioFree(plan);
}

void FftFloatForwardReal(float* x, const FftFloatPlan* plan) {
    if (plan->mixed) {
        Forward(x, plan);
    } else {
        Widened(x, plan, FftForwardReal);
    }
}

void FftFloatInverseReal(float* x, const FftFloatPlan* plan) {
    if (plan->mixed) {
        Inverse(x, plan);
    } else {
        Widened(x, plan, FftInverseReal);
    }
}
