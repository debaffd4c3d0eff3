// Stockham mixed-radix complex FFT in single precision. Each stage of radix
// R over a remaining length n (m = n / R) and stride s reads the R points
// x[q + s (p + j m)], j < R, takes their length-R DFT, turns output k by
// e^(-2 pi i p k / n) and writes it to y[q + s (R p + k)]. Two complex
// numbers share a register: two neighbouring q where the stride is even,
// else two neighbouring p (the first stage, s = 1, reads them side by side),
// else one (both halves alike).
#include "engine/MixedRadixFftFloat.h"

#include <xmmintrin.h>

#include <cmath>
#include <initializer_list>

#include "common/MathConstants.h"
#include "engine/AudioObject.h"
#include "engine/FftButterflies.h"
#include "engine/MixedRadixStages.h"
#include "engine/MixedRadixFft.h"

// Per stage, per p < m, per k = 1..R-1: (wr, wr, -wi, wi); a first stage
// run by StageFirst has per pair of columns p, p + 1, per k:
// (wr, wr, wr', wr') and (-wi, wi, -wi', wi').
struct MixedRadixFloatPlan : MixedRadixStages<float> {};

namespace {

typedef __m128 Cx;  // (re, im, re, im): two complex numbers

// a w, w given as (wr, wr', ...) and (-wi, wi, ...) lanes.
inline Cx Turn(Cx a, Cx wr, Cx wi) {
    return _mm_add_ps(_mm_mul_ps(a, wr), _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)), wi));
}

// Length-R DFTs in place.
template <int R>
inline void Butterfly(Cx* a) {
    fftbutterfly::Butterfly<R, fftbutterfly::FloatLanes>::Run(a);
}

inline Cx LoadTwo(const float* a, const float* b) {
    return _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(a)),
                        reinterpret_cast<const __m64*>(b));
}

inline void StoreTwo(Cx v, float* a, float* b) {
    _mm_storel_pi(reinterpret_cast<__m64*>(a), v);
    _mm_storeh_pi(reinterpret_cast<__m64*>(b), v);
}

// Twiddles of columns p and p' for outputs 1..R-1, as Turn takes them.
template <int R>
inline void Twiddles(const float* wp, const float* wq, Cx* wr, Cx* wi) {
    for (int k = 0; k < R - 1; ++k) {
        const Cx a = _mm_loadu_ps(wp + 4 * k), b = _mm_loadu_ps(wq + 4 * k);
        wr[k] = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 1, 0));
        wi[k] = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 3, 2));
    }
}

// One butterfly of two columns: points j from in + j step, outputs k to
// out + k outStep turned by (wr, wi)[k - 1] where Turned.
template <int R, bool Turned>
inline void Column(const float* in, int step, float* out, int outStep, const Cx* wr, const Cx* wi) {
    Cx a[R];
    for (int j = 0; j < R; ++j) a[j] = _mm_loadu_ps(in + j * step);
    Butterfly<R>(a);
    _mm_storeu_ps(out, a[0]);
    for (int k = 1; k < R; ++k) _mm_storeu_ps(out + k * outStep, Turned ? Turn(a[k], wr[k - 1], wi[k - 1]) : a[k]);
}

// Even stride: two neighbouring q at a time, one column's twiddles for both.
template <int R, bool Turned>
void StageEvenStride(const float* x, float* y, int m, int s, const float* twiddles) {
    const int ms = m * s;
    Cx wr[R - 1], wi[R - 1];
    for (int p = 0; p < m; ++p) {
        const float* w = twiddles + 4 * (R - 1) * p;
        if (Turned) Twiddles<R>(w, w, wr, wi);
        for (int q = 0; q < s; q += 2)
            Column<R, Turned>(x + 2 * (q + s * p), 2 * ms, y + 2 * (q + s * R * p), 2 * s, wr, wi);
    }
}

// Odd stride: columns p and p + 1 side by side (the last one alone when m
// is odd), their points s apart.
template <int R, bool Turned>
void StageOddStride(const float* x, float* y, int m, int s, const float* twiddles) {
    const int ms = m * s;
    Cx wr[R - 1], wi[R - 1], a[R];
    for (int q = 0; q < s; ++q) {
        for (int p = 0; p < m; p += 2) {
            const int p2 = p + 1 < m ? p + 1 : p;
            const float* w = twiddles + 4 * (R - 1) * p;
            if (Turned) Twiddles<R>(w, twiddles + 4 * (R - 1) * p2, wr, wi);
            const float* in = x + 2 * (q + s * p);
            const float* in2 = x + 2 * (q + s * p2);
            for (int j = 0; j < R; ++j) a[j] = LoadTwo(in + 2 * j * ms, in2 + 2 * j * ms);
            Butterfly<R>(a);
            float* out = y + 2 * (q + s * R * p);
            float* out2 = y + 2 * (q + s * R * p2);
            StoreTwo(a[0], out, out2);
            for (int k = 1; k < R; ++k)
                StoreTwo(Turned ? Turn(a[k], wr[k - 1], wi[k - 1]) : a[k], out + 2 * s * k, out2 + 2 * s * k);
        }
    }
}

// The first stage (s = 1) over an even number of columns: columns p and
// p + 1 side by side as they lie in x, their twiddles stored side by side.
template <int R>
void StageFirst(const float* x, float* y, int m, const float* twiddles) {
    Cx a[R];
    for (int p = 0; p < m; p += 2) {
        const float* w = twiddles + 8 * (R - 1) * (p / 2);
        for (int j = 0; j < R; ++j) a[j] = _mm_loadu_ps(x + 2 * (p + j * m));
        Butterfly<R>(a);
        float* out = y + 2 * R * p;
        StoreTwo(a[0], out, out + 2 * R);
        for (int k = 1; k < R; ++k) {
            const float* wk = w + 8 * (k - 1);
            StoreTwo(Turn(a[k], _mm_loadu_ps(wk), _mm_loadu_ps(wk + 4)), out + 2 * k, out + 2 * R + 2 * k);
        }
    }
}

// True when the plan's first stage runs as StageFirst.
bool PairedFirst(int h, int r) { return h / r > 1 && (h / r) % 2 == 0; }

// A stage; the last one (m = 1) has no turns.
template <int R>
void Stage(const float* x, float* y, int n, int s, const float* twiddles) {
    const int m = n / R;
    if (s == 1 && PairedFirst(n, R)) {
        StageFirst<R>(x, y, m, twiddles);
    } else if (s % 2 == 0) {
        (m > 1 ? StageEvenStride<R, true> : StageEvenStride<R, false>)(x, y, m, s, twiddles);
    } else {
        (m > 1 ? StageOddStride<R, true> : StageOddStride<R, false>)(x, y, m, s, twiddles);
    }
}

}  // namespace

MixedRadixFloatPlan* MixedRadixFloatCreate(int h) {
    return MixedRadixStagesNew<MixedRadixFloatPlan, float>(
        h, [h](int stage, int r, int p, int k, float* w, double c, double si) {
            const bool paired = stage == 0 && PairedFirst(h, r);
            float* at = paired ? w + 8 * ((r - 1) * (p / 2) + k - 1) + 2 * (p % 2) : w + 4 * ((r - 1) * p + k - 1);
            const int wiAt = paired ? 4 : 2;
            at[0] = static_cast<float>(c);
            at[1] = static_cast<float>(c);
            at[wiAt] = static_cast<float>(-si);
            at[wiAt + 1] = static_cast<float>(si);
        });
}

void MixedRadixFloatDestroy(MixedRadixFloatPlan* plan) { MixedRadixStagesFree(plan); }

void MixedRadixFloatDft(const float* in, float* out, const MixedRadixFloatPlan* plan) {
    MixedRadixStagesRun(in, out, plan, [](auto radix, const float* x, float* y, int n, int s, const float* w) {
        Stage<decltype(radix)::value>(x, y, n, s, w);
    });
}
