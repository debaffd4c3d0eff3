#pragma once
// The processors' number forms four lanes at a time (SSE2): the same results
// as TruncToInt lane by lane.
#include <emmintrin.h>

// TruncToInt of four floats: truncation toward zero, saturated to the 32-bit
// range, NaN to 0.
inline __m128i TruncFloats(__m128 x)
{
    const __m128i t = _mm_cvttps_epi32(x);  // 0x80000000 when out of range or NaN
    const __m128i high = _mm_castps_si128(_mm_cmpge_ps(x, _mm_set1_ps(2147483648.0f)));
    return _mm_and_si128(_mm_xor_si128(t, high), _mm_castps_si128(_mm_cmpord_ps(x, x)));
}

// TruncToInt of the exact sums of four pairs of integers: a + b held to the
// 32-bit range.
inline __m128i SaturatedAdd(__m128i a, __m128i b)
{
    const __m128i sum = _mm_add_epi32(a, b);
    // Overflow: a and b of one sign, the wrapped sum of the other.
    const __m128i overflow = _mm_srai_epi32(_mm_andnot_si128(_mm_xor_si128(a, b), _mm_xor_si128(a, sum)), 31);
    const __m128i held = _mm_xor_si128(_mm_srai_epi32(a, 31), _mm_set1_epi32(0x7FFFFFFF));
    return _mm_or_si128(_mm_and_si128(overflow, held), _mm_andnot_si128(overflow, sum));
}
