#pragma once
// Single-precision atan2 and sincos on four lanes (SSE2) for the vocoder's
// per-bin work, where a phase needs no more than float precision: about
// 2e-7 radians off for atan2, 1e-7 for sine and cosine of angles within
// -pi..pi. The double-precision functions of FastTrig.h are their reference.
#include <emmintrin.h>

#include <initializer_list>

#include "common/MathConstants.h"

namespace fasttrig {

// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
inline __m128 SelectQuad(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// The same reductions as Atan2: octant by octant onto |t| <= tan(pi/8),
// where t P(t^2), P of degree 4 interpolating atan(t) / t at the Chebyshev
// points of 0..tan^2(pi/8), is within 7e-9 of atan t.
inline __m128 Atan2Quad(__m128 y, __m128 x) {
    auto k = [](double v) { return _mm_set1_ps(static_cast<float>(v)); };
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 ax = _mm_andnot_ps(signBit, x), ay = _mm_andnot_ps(signBit, y);
    const __m128 big = _mm_max_ps(ax, ay), small = _mm_min_ps(ax, ay);
    const __m128 reduce = _mm_cmpgt_ps(small, _mm_mul_ps(k(0.41421356237309504880), big));
    const __m128 num = SelectQuad(reduce, _mm_sub_ps(small, big), small);
    const __m128 bigOrOne = SelectQuad(_mm_cmpgt_ps(big, _mm_setzero_ps()), big, k(1.0));
    const __m128 den = SelectQuad(reduce, _mm_add_ps(small, big), bigOrOne);
    const __m128 t = _mm_div_ps(num, den), t2 = _mm_mul_ps(t, t);
    __m128 p = k(0.0797629180738987);
    for (double c : {-0.13848490212530248, 0.19974082415544292, -0.33332785771926554, 0.9999999812646112})
        p = _mm_add_ps(_mm_mul_ps(p, t2), k(c));
    __m128 r = _mm_add_ps(_mm_mul_ps(t, p), _mm_and_ps(reduce, k(kPi / 4)));
    r = SelectQuad(_mm_cmpgt_ps(ay, ax), _mm_sub_ps(k(kPi / 2), r), r);
    r = SelectQuad(_mm_cmplt_ps(x, _mm_setzero_ps()), _mm_sub_ps(k(kPi), r), r);
    return _mm_xor_ps(r, _mm_and_ps(signBit, y));
}

// Sine and cosine of r + q pi/2 for |r| <= pi/4: the remainder's series
// (sine to r^9, cosine to r^8); bit 0 of q swaps them, bit 1 (of q, and of
// q + 1 for the cosine) flips the sign.
inline void SinCosQuadrant(__m128 r, __m128i q, __m128* s, __m128* c) {
    auto k = [](double v) { return _mm_set1_ps(static_cast<float>(v)); };
    const __m128 r2 = _mm_mul_ps(r, r);
    __m128 sp = k(1.0 / 362880);
    for (double v : {-1.0 / 5040, 1.0 / 120, -1.0 / 6}) sp = _mm_add_ps(_mm_mul_ps(sp, r2), k(v));
    const __m128 sr = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(r, r2), sp));
    __m128 cp = k(1.0 / 40320);
    for (double v : {-1.0 / 720, 1.0 / 24, -0.5, 1.0}) cp = _mm_add_ps(_mm_mul_ps(cp, r2), k(v));
    const __m128i one = _mm_set1_epi32(1);
    const __m128 odd = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(q, one), one));
    const __m128 sa = SelectQuad(odd, cp, sr), ca = SelectQuad(odd, sr, cp);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    *s = _mm_xor_ps(sa, _mm_and_ps(signBit, _mm_castsi128_ps(_mm_slli_epi32(q, 30))));
    *c = _mm_xor_ps(ca, _mm_and_ps(signBit, _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(q, one), 30))));
}

// Quadrant q = x 2/pi rounded, and the remainder.
inline void SinCosQuad(__m128 x, __m128* s, __m128* c) {
    const __m128i q = _mm_cvtps_epi32(_mm_mul_ps(x, _mm_set1_ps(static_cast<float>(2.0 / kPi))));
    const __m128 qf = _mm_cvtepi32_ps(q);
    // pi/2 in two parts keeps the remainder exact to float precision.
    const float halfPiHigh = 1.5707963705062866f, halfPiLow = -4.37113900018624283e-8f;
    const __m128 r = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(qf, _mm_set1_ps(halfPiHigh))),
                                _mm_mul_ps(qf, _mm_set1_ps(halfPiLow)));
    SinCosQuadrant(r, q, s, c);
}

// The same of angles in units of 2^-32 turn (any 32 bits are an angle): the
// quadrant is the top two bits rounded, the remainder exact in integers.
inline void SinCosTurnsQuad(__m128i turns, __m128* s, __m128* c) {
    const __m128i q = _mm_srli_epi32(_mm_add_epi32(turns, _mm_set1_epi32(1 << 29)), 30);
    const __m128i rest = _mm_sub_epi32(turns, _mm_slli_epi32(q, 30));
    const __m128 r = _mm_mul_ps(_mm_cvtepi32_ps(rest), _mm_set1_ps(static_cast<float>(kTwoPi / 4294967296.0)));
    SinCosQuadrant(r, q, s, c);
}

// Two doubles pairs as four floats (a's in the low lanes).
inline __m128 ToQuad(__m128d a, __m128d b) { return _mm_movelh_ps(_mm_cvtpd_ps(a), _mm_cvtpd_ps(b)); }

}  // namespace fasttrig
