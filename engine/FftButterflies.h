#pragma once
// The small DFTs (radix 2, 3, 4, 5 and 8, e^(-2 pi i / R) as the root) of
// the mixed-radix transforms, on SSE registers of complex numbers: one
// double complex (__m128d) or two float ones (__m128, lanes re, im, re, im).
#include <emmintrin.h>

namespace fftbutterfly {

// The operations on one register: one double complex number, or two float
// ones. (Types named through these rather than as template arguments keep
// the vector types' attributes.)
struct DoubleLanes {
    typedef __m128d Cx;
    static Cx Add(Cx a, Cx b) { return _mm_add_pd(a, b); }
    static Cx Sub(Cx a, Cx b) { return _mm_sub_pd(a, b); }
    static Cx Scale(Cx a, double c) { return _mm_mul_pd(a, _mm_set1_pd(c)); }
    // -i a = (im, -re).
    static Cx MinusI(Cx a) { return _mm_xor_pd(_mm_shuffle_pd(a, a, 1), _mm_set_pd(-0.0, 0.0)); }
};

struct FloatLanes {
    typedef __m128 Cx;
    static Cx Add(Cx a, Cx b) { return _mm_add_ps(a, b); }
    static Cx Sub(Cx a, Cx b) { return _mm_sub_ps(a, b); }
    static Cx Scale(Cx a, double c) { return _mm_mul_ps(a, _mm_set1_ps(static_cast<float>(c))); }
    static Cx MinusI(Cx a) {
        return _mm_xor_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)), _mm_set_ps(-0.0f, 0.0f, -0.0f, 0.0f));
    }
};

// Length-R DFTs in place.
template <int R, typename L>
struct Butterfly;

template <typename L>
struct Butterfly<2, L> : L {
    typedef typename L::Cx Cx;
    using L::Add, L::Sub, L::Scale, L::MinusI;
    static void Run(Cx* a) {
        const Cx t = a[1];
        a[1] = Sub(a[0], t);
        a[0] = Add(a[0], t);
    }
};

template <typename L>
struct Butterfly<3, L> : L {
    typedef typename L::Cx Cx;
    using L::Add, L::Sub, L::Scale, L::MinusI;
    static void Run(Cx* a) {
        const double s = 0.86602540378443864676;  // sin(2 pi / 3)
        const Cx t1 = Add(a[1], a[2]);
        const Cx t2 = Sub(a[0], Scale(t1, 0.5));
        const Cx t3 = MinusI(Scale(Sub(a[1], a[2]), s));
        a[0] = Add(a[0], t1);
        a[1] = Add(t2, t3);
        a[2] = Sub(t2, t3);
    }
};

template <typename L>
struct Butterfly<4, L> : L {
    typedef typename L::Cx Cx;
    using L::Add, L::Sub, L::Scale, L::MinusI;
    static void Run(Cx* a) {
        const Cx t0 = Add(a[0], a[2]), t1 = Sub(a[0], a[2]);
        const Cx t2 = Add(a[1], a[3]), t3 = MinusI(Sub(a[1], a[3]));
        a[0] = Add(t0, t2);
        a[2] = Sub(t0, t2);
        a[1] = Add(t1, t3);
        a[3] = Sub(t1, t3);
    }
};

// Radix 8 as a radix-2 step (the differences turned by e^(-i pi j / 4))
// followed by two radix-4 butterflies, whose outputs interleave.
template <typename L>
struct Butterfly<8, L> : L {
    typedef typename L::Cx Cx;
    using L::Add, L::Sub, L::Scale, L::MinusI;
    static void Run(Cx* a) {
        const double half = 0.70710678118654752440;  // sqrt(1/2)
        Cx u[4], v[4];
        for (int j = 0; j < 4; ++j) {
            u[j] = Add(a[j], a[j + 4]);
            v[j] = Sub(a[j], a[j + 4]);
        }
        v[1] = Scale(Add(v[1], MinusI(v[1])), half);  // (1 - i) / sqrt 2
        v[2] = MinusI(v[2]);
        v[3] = Scale(Sub(MinusI(v[3]), v[3]), half);  // (-1 - i) / sqrt 2
        Butterfly<4, L>::Run(u);
        Butterfly<4, L>::Run(v);
        for (int k = 0; k < 4; ++k) {
            a[2 * k] = u[k];
            a[2 * k + 1] = v[k];
        }
    }
};

template <typename L>
struct Butterfly<5, L> : L {
    typedef typename L::Cx Cx;
    using L::Add, L::Sub, L::Scale, L::MinusI;
    static void Run(Cx* a) {
        const double c1 = 0.30901699437494742410, c2 = -0.80901699437494742410;  // cos(2 pi / 5), cos(4 pi / 5)
        const double s1 = 0.95105651629515357212, s2 = 0.58778525229247312917;   // sin(2 pi / 5), sin(4 pi / 5)
        const Cx t1 = Add(a[1], a[4]), t2 = Add(a[2], a[3]);
        const Cx t3 = Sub(a[1], a[4]), t4 = Sub(a[2], a[3]);
        const Cx m1 = Add(a[0], Add(Scale(t1, c1), Scale(t2, c2)));
        const Cx m2 = Add(a[0], Add(Scale(t1, c2), Scale(t2, c1)));
        const Cx n1 = MinusI(Add(Scale(t3, s1), Scale(t4, s2)));
        const Cx n2 = MinusI(Sub(Scale(t3, s2), Scale(t4, s1)));
        a[0] = Add(a[0], Add(t1, t2));
        a[1] = Add(m1, n1);
        a[4] = Sub(m1, n1);
        a[2] = Add(m2, n2);
        a[3] = Sub(m2, n2);
    }
};

}  // namespace fftbutterfly
