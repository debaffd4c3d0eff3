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
#include "engine/MixedRadixFft.h"

namespace {

const int kMaxStages = 32;

}  // namespace

struct MixedRadixFloatPlan {
    int h;
    int stages;
    int radix[kMaxStages];
    int twiddleStart[kMaxStages];  // in floats, into twiddles
    // Per stage, per p < m, per k = 1..R-1: (wr, wr, -wi, wi); a first stage
    // run by StageFirst has per pair of columns p, p + 1, per k:
    // (wr, wr, wr', wr') and (-wi, wi, -wi', wi').
    float* twiddles;
    float* work[2];   // h pairs each
};

namespace {

typedef __m128 Cx;  // (re, im, re, im): two complex numbers

// a w, w given as (wr, wr', ...) and (-wi, wi, ...) lanes.
inline Cx Turn(Cx a, Cx wr, Cx wi) {
    return _mm_add_ps(_mm_mul_ps(a, wr), _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)), wi));
}

// -i a = (im, -re).
inline Cx MinusI(Cx a) {
    return _mm_xor_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)), _mm_set_ps(-0.0f, 0.0f, -0.0f, 0.0f));
}

inline Cx Scale(Cx a, float c) { return _mm_mul_ps(a, _mm_set1_ps(c)); }

// Length-R DFTs in place, e^(-2 pi i / R) as the root.
template <int R>
void Butterfly(Cx* a);

template <>
inline void Butterfly<2>(Cx* a) {
    const Cx t = a[1];
    a[1] = _mm_sub_ps(a[0], t);
    a[0] = _mm_add_ps(a[0], t);
}

template <>
inline void Butterfly<3>(Cx* a) {
    const float s = 0.86602540378443864676f;  // sin(2 pi / 3)
    const Cx t1 = _mm_add_ps(a[1], a[2]);
    const Cx t2 = _mm_sub_ps(a[0], Scale(t1, 0.5f));
    const Cx t3 = MinusI(Scale(_mm_sub_ps(a[1], a[2]), s));
    a[0] = _mm_add_ps(a[0], t1);
    a[1] = _mm_add_ps(t2, t3);
    a[2] = _mm_sub_ps(t2, t3);
}

template <>
inline void Butterfly<4>(Cx* a) {
    const Cx t0 = _mm_add_ps(a[0], a[2]), t1 = _mm_sub_ps(a[0], a[2]);
    const Cx t2 = _mm_add_ps(a[1], a[3]), t3 = MinusI(_mm_sub_ps(a[1], a[3]));
    a[0] = _mm_add_ps(t0, t2);
    a[2] = _mm_sub_ps(t0, t2);
    a[1] = _mm_add_ps(t1, t3);
    a[3] = _mm_sub_ps(t1, t3);
}

// Radix 8 as a radix-2 step (the differences turned by e^(-i pi j / 4))
// followed by two radix-4 butterflies, whose outputs interleave.
template <>
inline void Butterfly<8>(Cx* a) {
    const float half = 0.70710678118654752440f;  // sqrt(1/2)
    Cx u[4], v[4];
    for (int j = 0; j < 4; ++j) {
        u[j] = _mm_add_ps(a[j], a[j + 4]);
        v[j] = _mm_sub_ps(a[j], a[j + 4]);
    }
    v[1] = Scale(_mm_add_ps(v[1], MinusI(v[1])), half);  // (1 - i) / sqrt 2
    v[2] = MinusI(v[2]);
    v[3] = Scale(_mm_sub_ps(MinusI(v[3]), v[3]), half);  // (-1 - i) / sqrt 2
    Butterfly<4>(u);
    Butterfly<4>(v);
    for (int k = 0; k < 4; ++k) {
        a[2 * k] = u[k];
        a[2 * k + 1] = v[k];
    }
}

template <>
inline void Butterfly<5>(Cx* a) {
    const float c1 = 0.30901699437494742410f, c2 = -0.80901699437494742410f;  // cos(2 pi / 5), cos(4 pi / 5)
    const float s1 = 0.95105651629515357212f, s2 = 0.58778525229247312917f;   // sin(2 pi / 5), sin(4 pi / 5)
    const Cx t1 = _mm_add_ps(a[1], a[4]), t2 = _mm_add_ps(a[2], a[3]);
    const Cx t3 = _mm_sub_ps(a[1], a[4]), t4 = _mm_sub_ps(a[2], a[3]);
    const Cx m1 = _mm_add_ps(a[0], _mm_add_ps(Scale(t1, c1), Scale(t2, c2)));
    const Cx m2 = _mm_add_ps(a[0], _mm_add_ps(Scale(t1, c2), Scale(t2, c1)));
    const Cx n1 = MinusI(_mm_add_ps(Scale(t3, s1), Scale(t4, s2)));
    const Cx n2 = MinusI(_mm_sub_ps(Scale(t3, s2), Scale(t4, s1)));
    a[0] = _mm_add_ps(a[0], _mm_add_ps(t1, t2));
    a[1] = _mm_add_ps(m1, n1);
    a[4] = _mm_sub_ps(m1, n1);
    a[2] = _mm_add_ps(m2, n2);
    a[3] = _mm_sub_ps(m2, n2);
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
    if (!MixedRadixLength(h)) return nullptr;
    MixedRadixFloatPlan* plan = static_cast<MixedRadixFloatPlan*>(AudioCalloc(1, sizeof(MixedRadixFloatPlan)));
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
    plan->twiddles = static_cast<float*>(AudioMalloc(sizeof(float) * (twiddleCount > 0 ? twiddleCount : 1)));
    plan->work[0] = static_cast<float*>(AudioMalloc(sizeof(float) * 2 * h));
    plan->work[1] = static_cast<float*>(AudioMalloc(sizeof(float) * 2 * h));
    if (!plan->twiddles || !plan->work[0] || !plan->work[1]) {
        MixedRadixFloatDestroy(plan);
        return nullptr;
    }
    int n = h;
    for (int i = 0; i < plan->stages; ++i) {
        const int r = plan->radix[i], m = n / r;
        float* w = plan->twiddles + plan->twiddleStart[i];
        const bool paired = i == 0 && PairedFirst(h, r);
        for (int p = 0; p < m; ++p) {
            for (int k = 1; k < r; ++k) {
                // p k modulo n keeps the angle exact.
                const double angle = kTwoPi * static_cast<double>((static_cast<long long>(p) * k) % n) / n;
                const float c = static_cast<float>(std::cos(angle)), si = static_cast<float>(-std::sin(angle));
                float* at = paired ? w + 8 * ((r - 1) * (p / 2) + (k - 1)) + 2 * (p % 2) : w + 4 * ((r - 1) * p + k - 1);
                const int wiAt = paired ? 4 : 2;
                at[0] = c;
                at[1] = c;
                at[wiAt] = -si;
                at[wiAt + 1] = si;
            }
        }
        n = m;
    }
    return plan;
}

void MixedRadixFloatDestroy(MixedRadixFloatPlan* plan) {
    if (!plan) return;
    AudioFree(plan->twiddles);
    AudioFree(plan->work[0]);
    AudioFree(plan->work[1]);
    AudioFree(plan);
}

void MixedRadixFloatDft(const float* in, float* out, const MixedRadixFloatPlan* plan) {
    if (plan->stages == 0) {
        out[0] = in[0];
        out[1] = in[1];
        return;
    }
    int n = plan->h, s = 1;
    const float* x = in;
    for (int i = 0; i < plan->stages; ++i) {
        float* y = i == plan->stages - 1 ? out : plan->work[i & 1];
        const float* w = plan->twiddles + plan->twiddleStart[i];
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
