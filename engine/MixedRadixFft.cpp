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

namespace {

const int kMaxStages = 32;

}  // namespace

struct MixedRadixPlan {
    int h;
    int stages;
    int radix[kMaxStages];
    int twiddleStart[kMaxStages];  // in doubles, into twiddles
    double* twiddles;  // per stage, per p < m, per k = 1..R-1: (wr, wr, -wi, wi)
    double* work[2];   // h pairs each
};

namespace {

typedef __m128d Cx;  // (re, im)

// a w, with w stored as (wr, wr, -wi, wi).
inline Cx Turn(Cx a, const double* w) {
    return _mm_add_pd(_mm_mul_pd(a, _mm_loadu_pd(w)), _mm_mul_pd(_mm_shuffle_pd(a, a, 1), _mm_loadu_pd(w + 2)));
}

// -i a = (im, -re).
inline Cx MinusI(Cx a) { return _mm_xor_pd(_mm_shuffle_pd(a, a, 1), _mm_set_pd(-0.0, 0.0)); }

inline Cx Scale(Cx a, double c) { return _mm_mul_pd(a, _mm_set1_pd(c)); }

// Length-R DFTs in place, e^(-2 pi i / R) as the root.
template <int R>
void Butterfly(Cx* a);

template <>
inline void Butterfly<2>(Cx* a) {
    const Cx t = a[1];
    a[1] = _mm_sub_pd(a[0], t);
    a[0] = _mm_add_pd(a[0], t);
}

template <>
inline void Butterfly<3>(Cx* a) {
    const double s = 0.86602540378443864676;  // sin(2 pi / 3)
    const Cx t1 = _mm_add_pd(a[1], a[2]);
    const Cx t2 = _mm_sub_pd(a[0], Scale(t1, 0.5));
    const Cx t3 = MinusI(Scale(_mm_sub_pd(a[1], a[2]), s));
    a[0] = _mm_add_pd(a[0], t1);
    a[1] = _mm_add_pd(t2, t3);
    a[2] = _mm_sub_pd(t2, t3);
}

template <>
inline void Butterfly<4>(Cx* a) {
    const Cx t0 = _mm_add_pd(a[0], a[2]), t1 = _mm_sub_pd(a[0], a[2]);
    const Cx t2 = _mm_add_pd(a[1], a[3]), t3 = MinusI(_mm_sub_pd(a[1], a[3]));
    a[0] = _mm_add_pd(t0, t2);
    a[2] = _mm_sub_pd(t0, t2);
    a[1] = _mm_add_pd(t1, t3);
    a[3] = _mm_sub_pd(t1, t3);
}

// Radix 8 as a radix-2 step (the differences turned by e^(-i pi j / 4))
// followed by two radix-4 butterflies, whose outputs interleave.
template <>
inline void Butterfly<8>(Cx* a) {
    const double half = 0.70710678118654752440;  // sqrt(1/2)
    Cx u[4], v[4];
    for (int j = 0; j < 4; ++j) {
        u[j] = _mm_add_pd(a[j], a[j + 4]);
        v[j] = _mm_sub_pd(a[j], a[j + 4]);
    }
    v[1] = Scale(_mm_add_pd(v[1], MinusI(v[1])), half);  // (1 - i) / sqrt 2
    v[2] = MinusI(v[2]);
    v[3] = Scale(_mm_sub_pd(MinusI(v[3]), v[3]), half);  // (-1 - i) / sqrt 2
    Butterfly<4>(u);
    Butterfly<4>(v);
    for (int k = 0; k < 4; ++k) {
        a[2 * k] = u[k];
        a[2 * k + 1] = v[k];
    }
}

template <>
inline void Butterfly<5>(Cx* a) {
    const double c1 = 0.30901699437494742410, c2 = -0.80901699437494742410;  // cos(2 pi / 5), cos(4 pi / 5)
    const double s1 = 0.95105651629515357212, s2 = 0.58778525229247312917;   // sin(2 pi / 5), sin(4 pi / 5)
    const Cx t1 = _mm_add_pd(a[1], a[4]), t2 = _mm_add_pd(a[2], a[3]);
    const Cx t3 = _mm_sub_pd(a[1], a[4]), t4 = _mm_sub_pd(a[2], a[3]);
    const Cx m1 = _mm_add_pd(a[0], _mm_add_pd(Scale(t1, c1), Scale(t2, c2)));
    const Cx m2 = _mm_add_pd(a[0], _mm_add_pd(Scale(t1, c2), Scale(t2, c1)));
    const Cx n1 = MinusI(_mm_add_pd(Scale(t3, s1), Scale(t4, s2)));
    const Cx n2 = MinusI(_mm_sub_pd(Scale(t3, s2), Scale(t4, s1)));
    a[0] = _mm_add_pd(a[0], _mm_add_pd(t1, t2));
    a[1] = _mm_add_pd(m1, n1);
    a[4] = _mm_sub_pd(m1, n1);
    a[2] = _mm_add_pd(m2, n2);
    a[3] = _mm_sub_pd(m2, n2);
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
    if (!MixedRadixLength(h)) return nullptr;
    MixedRadixPlan* plan = static_cast<MixedRadixPlan*>(AudioCalloc(1, sizeof(MixedRadixPlan)));
    if (!plan) return nullptr;
    plan->h = h;
    int rest = h, twiddleCount = 0;
    for (int f : {8, 4, 2, 3, 5}) {
        while (rest % f == 0) {
            plan->twiddleStart[plan->stages] = twiddleCount;
            plan->radix[plan->stages++] = f;
            twiddleCount += 4 * (f - 1) * (rest / f);
            rest /= f;
        }
    }
    plan->twiddles = static_cast<double*>(AudioMalloc(sizeof(double) * (twiddleCount > 0 ? twiddleCount : 1)));
    plan->work[0] = static_cast<double*>(AudioMalloc(sizeof(double) * 2 * h));
    plan->work[1] = static_cast<double*>(AudioMalloc(sizeof(double) * 2 * h));
    if (!plan->twiddles || !plan->work[0] || !plan->work[1]) {
        MixedRadixDestroy(plan);
        return nullptr;
    }
    int n = h;
    for (int i = 0; i < plan->stages; ++i) {
        const int r = plan->radix[i], m = n / r;
        double* w = plan->twiddles + plan->twiddleStart[i];
        for (int p = 0; p < m; ++p) {
            for (int k = 1; k < r; ++k, w += 4) {
                // p k modulo n keeps the angle exact.
                const double angle = kTwoPi * static_cast<double>((static_cast<long long>(p) * k) % n) / n;
                const double c = std::cos(angle), si = -std::sin(angle);
                w[0] = c;
                w[1] = c;
                w[2] = -si;
                w[3] = si;
            }
        }
        n = m;
    }
    return plan;
}

void MixedRadixDestroy(MixedRadixPlan* plan) {
    if (!plan) return;
    AudioFree(plan->twiddles);
    AudioFree(plan->work[0]);
    AudioFree(plan->work[1]);
    AudioFree(plan);
}

void MixedRadixDft(const double* in, double* out, const MixedRadixPlan* plan) {
    if (plan->stages == 0) {
        out[0] = in[0];
        out[1] = in[1];
        return;
    }
    int n = plan->h, s = 1;
    const double* x = in;
    for (int i = 0; i < plan->stages; ++i) {
        double* y = i == plan->stages - 1 ? out : plan->work[i & 1];
        const double* w = plan->twiddles + plan->twiddleStart[i];
        const int r = plan->radix[i];
        switch (r) {
            case 2: Stage<2>(x, y, n, s, w); break;
            case 3: Stage<3>(x, y, n, s, w); break;
            case 4: Stage<4>(x, y, n, s, w); break;
            case 8: Stage<8>(x, y, n, s, w); break;
            default: Stage<5>(x, y, n, s, w); break;
        }
        x = y;
        n /= r;
        s *= r;
    }
}
