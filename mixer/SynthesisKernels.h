#pragma once
// The per-frame arithmetic of the synthesis loops: reading a voice's samples
// (nearest or interpolated), scaling them by its Q15 gains, gliding the
// gains once per pair of frames. The interpolating stereo mix of a whole
// sub-block has two forms, bit for bit the same: the plain one below, which
// is the reference, and a vectorised one where the build has SSE2.
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mfc/WinTypes.h"

enum class Read { Nearest, Linear };

// Gains of one sub-block: where they start, their per-pair step and the
// targets they stop at.
struct Gains {
    LONG left, right, leftDelta, rightDelta, leftTarget, rightTarget;
};

// Sample `index` of data, or silence outside [0, end).
inline LONG SampleAt(const SHORT* data, int64_t index, LONG end)
{
    return index >= 0 && index < end ? data[index] : 0;
}

// The sample at 32.32 position pos: the one below (Nearest) or between it
// and the next (Linear, 15-bit weights). Bounded reads check the range.
template <Read R, bool Bounded>
inline LONG ReadSample(const SHORT* data, int64_t pos, LONG end)
{
    const int64_t index = pos >> 32;
    if constexpr (R == Read::Nearest) {
        return Bounded ? SampleAt(data, index, end) : data[index];
    } else {
        const LONG s0 = Bounded ? SampleAt(data, index, end) : data[index];
        const LONG s1 = Bounded ? SampleAt(data, index + 1, end) : data[index + 1];
        const LONG f = static_cast<LONG>(static_cast<DWORD>(pos) >> 17);
        return (s0 * (32767 - f) + s1 * f) >> 15;
    }
}

template <Read R>
inline LONG Scale(LONG sample, LONG gain)
{
    if constexpr (R == Read::Nearest)
        return static_cast<SHORT>(((sample * gain) >> 16) * 2);
    else
        return (sample * gain) >> 15;
}

// A gain glides toward its target once per pair and never passes it (an
// arithmetic-shift step of a small falling gain would otherwise cross zero
// and wrap to a full-scale click).
inline LONG Glide(LONG gain, LONG delta, LONG target)
{
    gain += delta;
    return delta < 0 ? std::max(gain, target) : std::min(gain, target);
}

// Adds `pairs` pairs of frames of one voice to the accumulators, stereo
// (left, right per frame) or mono (the left side only, one value per frame),
// advancing pos by step per frame and gliding the gains after each pair.
// Bounded reads stay within [0, end).
template <Read R, bool Stereo, bool Bounded>
inline void MixPairs(const SHORT* data, LONG end, int64_t& pos, int64_t step, Gains& g, int pairs, LONG* acc)
{
    for (int pair = 0; pair < pairs; ++pair) {
        for (int k = 0; k < 2; ++k) {
            const LONG s = ReadSample<R, Bounded>(data, pos, end);
            if constexpr (Stereo) {
                acc[0] += Scale<R>(s, g.left);
                acc[1] += Scale<R>(s, g.right);
                acc += 2;
            } else {
                *acc++ += Scale<R>(s, g.left);
            }
            pos += step;
        }
        g.left = Glide(g.left, g.leftDelta, g.leftTarget);
        g.right = Glide(g.right, g.rightDelta, g.rightTarget);
    }
}

// Adds `pairs` pairs of frames of one voice, interpolated, to the stereo
// accumulators (left, right per frame) and advances pos by step per frame.
// Every sample it reads, and the one after, lies in data. The reference.
void MixLinearStereoPlain(const SHORT* data, int64_t& pos, int64_t step, Gains& gains, int pairs,
                          LONG* acc) noexcept;

#if defined(__SSE2__)
namespace synthesis_detail {

// The two samples a frame interpolates between, as one 32-bit lane.
inline __m128i SamplePair(const SHORT* data, int64_t pos)
{
    int32_t pair;
    std::memcpy(&pair, data + (pos >> 32), sizeof pair);
    return _mm_cvtsi32_si128(pair);
}

// Two frames' interpolated samples (lanes 0 and 1, or 2 and 3 of
// `interpolated` chosen by the shuffle) times both gains, added to acc.
inline void AddScaled(LONG* acc, __m128i samples, const Gains& g)
{
    const __m128i gains = _mm_set_epi32(g.right, g.left, g.right, g.left);
    const __m128i scaled = _mm_srai_epi32(_mm_madd_epi16(samples, gains), 15);
    __m128i* a = reinterpret_cast<__m128i*>(acc);
    _mm_storeu_si128(a, _mm_add_epi32(_mm_loadu_si128(a), scaled));
}

// Four frames per round: their sample pairs by their weights in one 16-bit
// multiply-add, then each interpolated sample by both gains. The weights come
// from the positions' low words, which step by the step's low word in all
// four lanes at once.
template <bool Gliding>
inline void MixLinearStereoSSE2(const SHORT* data, int64_t& position, int64_t step, Gains& gains, int pairs, LONG* acc)
{
    Gains g = gains;  // locals, so the accumulator stores cannot alias them
    int64_t pos = position;
    const uint32_t low = static_cast<uint32_t>(pos), lowStep = static_cast<uint32_t>(step);
    __m128i fractions = _mm_set_epi32(static_cast<int>(low + 3 * lowStep), static_cast<int>(low + 2 * lowStep),
                                      static_cast<int>(low + lowStep), static_cast<int>(low));
    const __m128i fractionStep = _mm_set1_epi32(static_cast<int>(4 * lowStep));
    const __m128i unity = _mm_set1_epi32(32767);
    for (int pair = 0; pair < pairs; pair += 2) {
        const int64_t p1 = pos + step, p2 = p1 + step, p3 = p2 + step;
        const __m128i samples = _mm_unpacklo_epi64(_mm_unpacklo_epi32(SamplePair(data, pos), SamplePair(data, p1)),
                                                   _mm_unpacklo_epi32(SamplePair(data, p2), SamplePair(data, p3)));
        const __m128i f = _mm_srli_epi32(fractions, 17);
        const __m128i weights = _mm_or_si128(_mm_slli_epi32(f, 16), _mm_sub_epi32(unity, f));
        fractions = _mm_add_epi32(fractions, fractionStep);
        const __m128i interpolated = _mm_srai_epi32(_mm_madd_epi16(samples, weights), 15);
        pos = p3 + step;
        AddScaled(acc, _mm_shuffle_epi32(interpolated, _MM_SHUFFLE(1, 1, 0, 0)), g);
        if constexpr (Gliding) {
            g.left = Glide(g.left, g.leftDelta, g.leftTarget);
            g.right = Glide(g.right, g.rightDelta, g.rightTarget);
        }
        AddScaled(acc + 4, _mm_shuffle_epi32(interpolated, _MM_SHUFFLE(3, 3, 2, 2)), g);
        if constexpr (Gliding) {
            g.left = Glide(g.left, g.leftDelta, g.leftTarget);
            g.right = Glide(g.right, g.rightDelta, g.rightTarget);
        }
        acc += 8;
    }
    gains = g;
    position = pos;
}

}  // namespace synthesis_detail
#endif


// The same as MixLinearStereoPlain, vectorised where the build has SSE2
// (pairs even). Inline, so that a voice's gains stay in registers.
inline void MixLinearStereo(const SHORT* data, int64_t& pos, int64_t step, Gains& gains, int pairs, LONG* acc) noexcept
{
#if defined(__SSE2__)
    if (pairs % 2 == 0) {
        // Steady gains (the usual case) need no glide.
        if (gains.leftDelta == 0 && gains.rightDelta == 0)
            synthesis_detail::MixLinearStereoSSE2<false>(data, pos, step, gains, pairs, acc);
        else
            synthesis_detail::MixLinearStereoSSE2<true>(data, pos, step, gains, pairs, acc);
        return;
    }
#endif
    MixLinearStereoPlain(data, pos, step, gains, pairs, acc);
}
