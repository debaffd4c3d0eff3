// Stockham mixed-radix complex FFT. Each stage of radix R over a remaining
// length n (m = n / R) and stride s reads the R points
// x[q + s (p + j m)], j < R, takes their length-R DFT, turns output k by
// e^(-2 pi i p k / n) and writes it to y[q + s (R p + k)]; after the last
// stage the result is in natural order. One complex number per SSE2
// register, so every stage vectorises, the first included.
#include "engine/MixedRadixFft.h"

#include <emmintrin.h>

#include <cmath>
#include <initializer_list>

#include "common/MathConstants.h"
#include "engine/AudioObject.h"
#include "engine/FftButterflies.h"
#include "engine/MixedRadixStages.h"

// Per stage, per p < m, per k = 1..R-1: (wr, wr, -wi, wi).
struct MixedRadixPlan : MixedRadixStages<double> {};

namespace {

typedef __m128d Cx;  // (re, im)

// a w, with w stored as (wr, wr, -wi, wi).
inline Cx Turn(Cx a, const double* w) {
    return _mm_add_pd(_mm_mul_pd(a, _mm_loadu_pd(w)), _mm_mul_pd(_mm_shuffle_pd(a, a, 1), _mm_loadu_pd(w + 2)));
}

// Length-R DFTs in place.
template <int R>
inline void Butterfly(Cx* a) {
    fftbutterfly::Butterfly<R, fftbutterfly::DoubleLanes>::Run(a);
}

// The R points of one butterfly, from x[(p + j m) s] on.
template <int R>
inline void Load(const double* x, int ms, Cx* a) {
    for (int j = 0; j < R; ++j) a[j] = _mm_loadu_pd(x + 2 * j * ms);
}

// Butterfly output k to y[(R p + k) s] on, turned by w[k - 1] (stored as
// Turn reads it) where Turned.
template <int R, bool Turned>
inline void Store(Cx* a, double* y, int s, const double* w) {
    _mm_storeu_pd(y, a[0]);
    for (int k = 1; k < R; ++k) _mm_storeu_pd(y + 2 * s * k, Turned ? Turn(a[k], w + 4 * (k - 1)) : a[k]);
}

// A stage: p = 0 turns by 1 like the others (the first point of every
// column has twiddle 1 stored); the last stage (m = 1) has no turns. The
// first stage (s = 1) runs without the inner loop.
template <int R>
void Stage(const double* x, double* y, int n, int s, const double* twiddles) {
    const int m = n / R, ms = m * s;
    Cx a[R];
    if (m == 1) {
        for (int q = 0; q < s; ++q) {
            Load<R>(x + 2 * q, ms, a);
            Butterfly<R>(a);
            Store<R, false>(a, y + 2 * q, s, nullptr);
        }
    } else if (s == 1) {
        for (int p = 0; p < m; ++p) {
            Load<R>(x + 2 * p, ms, a);
            Butterfly<R>(a);
            Store<R, true>(a, y + 2 * R * p, 1, twiddles + 4 * (R - 1) * p);
        }
    } else {
        for (int p = 0; p < m; ++p) {
            const double* w = twiddles + 4 * (R - 1) * p;
            for (int q = 0; q < s; ++q) {
                Load<R>(x + 2 * (q + s * p), ms, a);
                Butterfly<R>(a);
                Store<R, true>(a, y + 2 * (q + s * R * p), s, w);
            }
        }
    }
}

}  // namespace

bool MixedRadixLength(int h) {
    if (h < 1) return false;
    for (int f : {2, 3, 5}) {
        while (h % f == 0) h /= f;
    }
    return h == 1;
}

MixedRadixPlan* MixedRadixCreate(int h) {
    return MixedRadixStagesNew<MixedRadixPlan, double>(h, [](int, int r, int p, int k, double* w, double c, double si) {
        double* at = w + 4 * ((r - 1) * p + k - 1);
        at[0] = c;
        at[1] = c;
        at[2] = -si;
        at[3] = si;
    });
}

void MixedRadixDestroy(MixedRadixPlan* plan) { MixedRadixStagesFree(plan); }

void MixedRadixDft(const double* in, double* out, const MixedRadixPlan* plan) {
    MixedRadixStagesRun(in, out, plan, [](auto radix, const double* x, double* y, int n, int s, const double* w) {
        Stage<decltype(radix)::value>(x, y, n, s, w);
    });
}
