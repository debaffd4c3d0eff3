// Four bins to a register in two passes: first each bin's amplitude, float
// atan2 and phase step, wrapped and times the advance in double, taken to
// whole units of 2^-32 turn (so that a bin's accumulated phase is exact but
// for half a unit a frame); then float sine and cosine of the accumulated
// phase.
#include "engine/PhaseVocoderBins.h"

#include <emmintrin.h>

#include <cmath>

#include "common/MathConstants.h"
#include "engine/FastTrigQuad.h"

namespace {

const double kUnitsPerTurn = 4294967296.0;

inline __m128 Reverse(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }

// Four doubles as floats.
inline __m128 Narrow(const double* x) { return fasttrig::ToQuad(_mm_loadu_pd(x), _mm_loadu_pd(x + 2)); }

// Constants of one spectrum's bins.
struct BinConstants {
    __m128d unitsPerRadian;  // advance x 2^32 / 2 pi
    __m128 gain;
};

// How far past a half turn a step between two float phases may lie and
// still count as the half turn itself: a bin's value negated from one frame
// to the next (pi/2 to -pi/2 as a symmetric signal changes sign) is a step
// of exactly pi, which keeps its sign in double precision, while the float
// phases' rounding leaves it up to 2.1e-7 past pi. Wrapped to the other
// side, such a bin would turn by advance x 2 pi the wrong way.
const double kHalfTurnSlack = 5e-7;

// A phase step (radians, double lanes) wrapped into -pi..pi (steps within
// the slack of a half turn kept as they are), times the advance, in whole
// units of 2^-32 turn: the low 32 bits of each lane of the result, by the
// 1.5 x 2^52 rounding trick.
inline __m128d StepUnits(__m128d delta, const BinConstants& k) {
    const __m128d round = _mm_set1_pd(6755399441055744.0);
    const __m128d perTurn = _mm_set1_pd(1.0 / (kTwoPi + 2.0 * kHalfTurnSlack));
    const __m128d turns = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(delta, perTurn), round), round);
    const __m128d deviation = _mm_sub_pd(delta, _mm_mul_pd(turns, _mm_set1_pd(kTwoPi)));
    return _mm_add_pd(_mm_mul_pd(deviation, k.unitsPerRadian), round);
}

// Four bins' analysis values (re, im) to their amplitudes; their last
// phases and synthesis phases move on, a silent bin's phase kept. The float
// nearest pi lies above it; held below, a phase of pi (bin n/2 of a negative
// value) keeps its steps on the side of a half turn the exact phase gives.
// The step between float phases is taken in double, where it is exact.
inline __m128 Advance(__m128 re, __m128 im, __m128* last, __m128i* phase, const BinConstants& k) {
    const __m128 belowPi = _mm_set1_ps(3.1415925f);
    const __m128 amplitude = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im)));
    const __m128 angle =
        _mm_min_ps(_mm_max_ps(fasttrig::Atan2Quad(im, re), _mm_sub_ps(_mm_setzero_ps(), belowPi)), belowPi);
    const __m128 now = fasttrig::SelectQuad(_mm_cmpneq_ps(amplitude, _mm_setzero_ps()), angle, *last);
    const __m128d low = StepUnits(_mm_sub_pd(_mm_cvtps_pd(now), _mm_cvtps_pd(*last)), k);
    const __m128d high =
        StepUnits(_mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(now, now)), _mm_cvtps_pd(_mm_movehl_ps(*last, *last))), k);
    *last = now;
    const __m128i step =
        _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(low), _mm_castpd_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
    *phase = _mm_add_epi32(*phase, step);
    return amplitude;
}

// Four bins' amplitudes turned to their synthesis phases: (*re, *im).
inline void Turn(__m128 amplitude, __m128i phase, const BinConstants& k, __m128* re, __m128* im) {
    __m128 sine, cosine;
    fasttrig::SinCosTurnsQuad(phase, &sine, &cosine);
    const __m128 a = _mm_mul_ps(amplitude, k.gain);
    *re = _mm_mul_ps(a, cosine);
    *im = _mm_mul_ps(a, sine);
}

inline __m128i LoadInts(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void StoreInts(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Four bins' values in lanes, for the last bins of a pass.
struct Lanes {
    float a[4], b[4], c[4];
    uint32_t t[4];
};

// Pass 1: amplitudes to synthesis[i], phases advanced. Bins the analysis
// lacks are silent; bin n/2 has no imaginary part.
void AdvancePass(const double* analysis, int n, float* synthesis, int no, PvBinState state, const BinConstants& k) {
    const int inner = (n < no ? n : no) / 2 - 1;
    int i = 1;
    for (; i + 3 <= inner; i += 4) {
        __m128 last = _mm_loadu_ps(state.last + i);
        __m128i turns = LoadInts(state.phase + i);
        const __m128 a = Advance(Narrow(analysis + i), Reverse(Narrow(analysis + n - i - 3)), &last, &turns, k);
        _mm_storeu_ps(synthesis + i, a);
        _mm_storeu_ps(state.last + i, last);
        StoreInts(state.phase + i, turns);
    }
    for (; i < no / 2; i += 4) {
        Lanes l = {};
        const int count = no / 2 - i < 4 ? no / 2 - i : 4;
        for (int j = 0, b = i; j < count; ++j, ++b) {
            l.a[j] = b <= n / 2 ? static_cast<float>(analysis[b]) : 0.0f;
            l.b[j] = b < n / 2 ? static_cast<float>(analysis[n - b]) : 0.0f;
            l.c[j] = state.last[b];
            l.t[j] = state.phase[b];
        }
        __m128 last = _mm_loadu_ps(l.c);
        __m128i turns = LoadInts(l.t);
        _mm_storeu_ps(l.a, Advance(_mm_loadu_ps(l.a), _mm_loadu_ps(l.b), &last, &turns, k));
        _mm_storeu_ps(l.c, last);
        StoreInts(l.t, turns);
        for (int j = 0, b = i; j < count; ++j, ++b) {
            synthesis[b] = l.a[j];
            state.last[b] = l.c[j];
            state.phase[b] = l.t[j];
        }
    }
}

// Pass 2: the amplitudes in place to the synthesis parts.
void TurnPass(float* synthesis, int no, const uint32_t* phase, const BinConstants& k) {
    int i = 1;
    __m128 re, im;
    for (; i + 3 < no / 2; i += 4) {
        Turn(_mm_loadu_ps(synthesis + i), LoadInts(phase + i), k, &re, &im);
        _mm_storeu_ps(synthesis + i, re);
        _mm_storeu_ps(synthesis + no - i - 3, Reverse(im));
    }
    for (; i < no / 2; i += 4) {
        Lanes l = {};
        const int count = no / 2 - i < 4 ? no / 2 - i : 4;
        for (int j = 0, b = i; j < count; ++j, ++b) {
            l.a[j] = synthesis[b];
            l.t[j] = phase[b];
        }
        Turn(_mm_loadu_ps(l.a), LoadInts(l.t), k, &re, &im);
        _mm_storeu_ps(l.a, re);
        _mm_storeu_ps(l.b, im);
        for (int j = 0, b = i; j < count; ++j, ++b) {
            synthesis[b] = l.a[j];
            synthesis[no - b] = l.b[j];
        }
    }
}

}  // namespace

void PvBinsStart(PvBinState state, int no) {
    for (int i = 0; i <= no / 2; ++i) {
        state.last[i] = 0.0f;
        state.phase[i] = 0;
    }
}

void PvBinsToSynthesis(const double* analysis, int n, float* synthesis, int no, PvBinState state, double advance,
                       float gain) {
    const BinConstants k = {_mm_set1_pd(advance * kUnitsPerTurn / kTwoPi), _mm_set1_ps(gain)};
    AdvancePass(analysis, n, synthesis, no, state, k);
    TurnPass(synthesis, no, state.phase, k);
    // Bins 0 and no/2 at phase 0: the amplitude alone.
    const int top = no / 2;
    double nyquist = 0.0;
    if (top < n / 2) nyquist = std::sqrt(analysis[top] * analysis[top] + analysis[n - top] * analysis[n - top]);
    if (top == n / 2) nyquist = std::fabs(analysis[top]);
    synthesis[0] = static_cast<float>(std::fabs(analysis[0]) * gain);
    synthesis[top] = static_cast<float>(nyquist * gain);
}
