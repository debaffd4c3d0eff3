#pragma once
// fasttrig::Atan2 and fasttrig::SinCos on two lanes at once (SSE2): the same
// operations in the same order, so each lane equals the scalar result bit
// for bit.
#include <emmintrin.h>

#include <initializer_list>

#include "engine/FastTrig.h"

namespace fasttrig {

// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
inline __m128d Select(__m128d mask, __m128d a, __m128d b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

inline __m128d AtanSmallPair(__m128d t) {
    const double* c = kAtanSeries.c;
    auto k = [](double v) { return _mm_set1_pd(v); };
    auto madd = [](__m128d a, __m128d b, __m128d x) { return _mm_add_pd(a, _mm_mul_pd(b, x)); };
    const __m128d t2 = _mm_mul_pd(t, t), t4 = _mm_mul_pd(t2, t2), t8 = _mm_mul_pd(t4, t4);
    const __m128d t16 = _mm_mul_pd(t8, t8), t32 = _mm_mul_pd(t16, t16);
    const __m128d q0 = madd(k(c[0]), k(c[1]), t2), q1 = madd(k(c[2]), k(c[3]), t2);
    const __m128d q2 = madd(k(c[4]), k(c[5]), t2), q3 = madd(k(c[6]), k(c[7]), t2);
    const __m128d q4 = madd(k(c[8]), k(c[9]), t2), q5 = madd(k(c[10]), k(c[11]), t2);
    const __m128d q6 = madd(k(c[12]), k(c[13]), t2), q7 = madd(k(c[14]), k(c[15]), t2);
    const __m128d q8 = madd(k(c[16]), k(c[17]), t2);
    const __m128d r0 = madd(q0, q1, t4), r1 = madd(q2, q3, t4), r2 = madd(q4, q5, t4);
    const __m128d r3 = madd(q6, q7, t4), r4 = madd(q8, k(c[18]), t4);
    const __m128d s0 = madd(r0, r1, t8), s1 = madd(r2, r3, t8);
    return _mm_mul_pd(t, _mm_add_pd(madd(s0, s1, t16), _mm_mul_pd(r4, t32)));
}

inline __m128d Atan2Pair(__m128d y, __m128d x) {
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d ax = _mm_andnot_pd(signBit, x), ay = _mm_andnot_pd(signBit, y);
    const __m128d xWins = _mm_cmpgt_pd(ax, ay);
    const __m128d big = Select(xWins, ax, ay), small = Select(xWins, ay, ax);
    const __m128d reduce = _mm_cmpgt_pd(small, _mm_mul_pd(_mm_set1_pd(kTanEighthPi), big));
    const __m128d num = Select(reduce, _mm_sub_pd(small, big), small);
    const __m128d bigOrOne = Select(_mm_cmpgt_pd(big, _mm_setzero_pd()), big, _mm_set1_pd(1.0));
    const __m128d den = Select(reduce, _mm_add_pd(small, big), bigOrOne);
    __m128d r = _mm_add_pd(AtanSmallPair(_mm_div_pd(num, den)), _mm_and_pd(reduce, _mm_set1_pd(kQuarterPi)));
    r = Select(_mm_cmpgt_pd(ay, ax), _mm_sub_pd(_mm_set1_pd(kHalfPi), r), r);
    r = Select(_mm_cmplt_pd(x, _mm_setzero_pd()), _mm_sub_pd(_mm_set1_pd(kPi), r), r);
    return _mm_xor_pd(r, _mm_and_pd(signBit, y));
}

// The quadrant q comes from the low bits of x 2/pi + 1.5 x 2^52, the sum
// that RoundNearest rounds with: bit 0 swaps sine and cosine, bit 1 (of q,
// and of q + 1 for the cosine) flips the sign.
inline void SinCosPair(__m128d x, __m128d* s, __m128d* c) {
    auto k = [](double v) { return _mm_set1_pd(v); };
    const __m128d round = k(6755399441055744.0);
    const __m128d shifted = _mm_add_pd(_mm_mul_pd(x, k(2.0 / kPi)), round);
    const __m128d q = _mm_sub_pd(shifted, round);
    const __m128d r =
        _mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(q, k(1.5707963267948965580))), _mm_mul_pd(q, k(6.123233995736766036e-17)));
    const __m128d r2 = _mm_mul_pd(r, r);
    // The scalar chains p r2 - c and p r2 + c, with the sign in c (a - b is
    // a + (-b) exactly).
    auto horner = [&](std::initializer_list<double> c) {
        const double* coefficient = c.begin();
        __m128d p = k(*coefficient);
        while (++coefficient != c.end()) p = _mm_add_pd(_mm_mul_pd(p, r2), k(*coefficient));
        return p;
    };
    const __m128d sp = horner({1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0,
                               -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0});
    const __m128d sr = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, r2), sp));
    const __m128d cp = horner({1.0 / 6402373705728000.0, -1.0 / 20922789888000.0, 1.0 / 87178291200.0,
                               -1.0 / 479001600.0, 1.0 / 3628800.0, -1.0 / 40320.0, 1.0 / 720.0, -1.0 / 24.0, 0.5});
    const __m128d cr = _mm_sub_pd(k(1.0), _mm_mul_pd(r2, cp));
    const __m128i bits = _mm_castpd_si128(shifted), one = _mm_set_epi32(0, 1, 0, 1);
    // Bit 0 set: all ones in both halves of the lane.
    const __m128d odd = _mm_castsi128_pd(
        _mm_shuffle_epi32(_mm_cmpeq_epi32(_mm_and_si128(bits, one), one), _MM_SHUFFLE(2, 2, 0, 0)));
    const __m128d sa = Select(odd, cr, sr), ca = Select(odd, sr, cr);
    const __m128d signBit = k(-0.0);
    *s = _mm_xor_pd(sa, _mm_and_pd(signBit, _mm_castsi128_pd(_mm_slli_epi64(bits, 62))));
    *c = _mm_xor_pd(ca, _mm_and_pd(signBit, _mm_castsi128_pd(_mm_slli_epi64(_mm_add_epi64(bits, one), 62))));
}

}  // namespace fasttrig
