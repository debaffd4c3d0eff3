// Real FFT through a half-length complex transform (mixed radix, or
// Bluestein's for other even lengths); split radix (Sorensen, Jones, Heideman
// and Burrus, 1987) as the reference for powers of two.
#include "engine/RealFft.h"

// The complex butterflies work on split real and imaginary arrays so that
// their loops vectorise.
#pragma GCC optimize("tree-vectorize")

#include <emmintrin.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "common/MathConstants.h"
#include "engine/AudioObject.h"
#include "engine/MixedRadixFft.h"

namespace {

const double kSqrtHalf = 0.70710678118654752440;

// Complex plan of the Bluestein path: a length-h DFT (h = n / 2) evaluated as
// a circular convolution of power-of-two length m.
}  // namespace

struct FftComplexPlan {
    int h;
    int m;
    int* bitReverse;    // m entries
    double* stageRe;    // m - 1 entries: for each stage of half length s, e^(-i pi k / s), k < s
    double* stageIm;
    double* chirp;      // h pairs: e^(-i pi k^2 / h)
    double* filterRe;   // m entries: transform of the conjugate chirp, scaled 1/m
    double* filterIm;
    double* filterBrRe; // the same in bit-reversed order, for the fast path
    double* filterBrIm;
    double* workRe;     // m entries each
    double* workIm;
    double* half;       // h pairs
    MixedRadixPlan* mixed;  // set when h has no prime factor above 5
};

namespace {

inline void Twiddle(const double* tw, int index, double& c, double& s) {
    c = tw[2 * index];
    s = tw[2 * index + 1];
}

// In-place radix-2 complex FFT of split arrays, e^(-i...) sign. The first
// two stages run as one twiddle-free radix-4 pass.
void ComplexForward(double* re, double* im, const FftComplexPlan* p) {
    const int m = p->m;
    for (int i = 0; i < m; ++i) {
        const int j = p->bitReverse[i];
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    int half = 1;
    if (m >= 4) {
        for (int s = 0; s < m; s += 4) {
            const double b0r = re[s] + re[s + 1], b0i = im[s] + im[s + 1];
            const double b1r = re[s] - re[s + 1], b1i = im[s] - im[s + 1];
            const double b2r = re[s + 2] + re[s + 3], b2i = im[s + 2] + im[s + 3];
            const double b3r = re[s + 2] - re[s + 3], b3i = im[s + 2] - im[s + 3];
            // b3 turned by -i: (b3i, -b3r).
            re[s] = b0r + b2r;
            im[s] = b0i + b2i;
            re[s + 2] = b0r - b2r;
            im[s + 2] = b0i - b2i;
            re[s + 1] = b1r + b3i;
            im[s + 1] = b1i - b3r;
            re[s + 3] = b1r - b3i;
            im[s + 3] = b1i + b3r;
        }
        half = 4;
    }
    for (; half < m; half *= 2) {
        const double* wr = p->stageRe + (half - 1);
        const double* wi = p->stageIm + (half - 1);
        for (int s = 0; s < m; s += 2 * half) {
            double* ur = re + s;
            double* ui = im + s;
            double* vr = ur + half;
            double* vi = ui + half;
            for (int k = 0; k < half; ++k) {
                const double tr = vr[k] * wr[k] - vi[k] * wi[k];
                const double ti = vr[k] * wi[k] + vi[k] * wr[k];
                vr[k] = ur[k] - tr;
                vi[k] = ui[k] - ti;
                ur[k] += tr;
                ui[k] += ti;
            }
        }
    }
}

// Length-h DFT of in[h] into out[h] (both interleaved pairs) by Bluestein.
void BluesteinDft(const double* in, double* out, const FftComplexPlan* p) {
    double* ar = p->workRe;
    double* ai = p->workIm;
    for (int k = 0; k < p->h; ++k) {
        const double cr = p->chirp[2 * k], ci = p->chirp[2 * k + 1];
        ar[k] = in[2 * k] * cr - in[2 * k + 1] * ci;
        ai[k] = in[2 * k] * ci + in[2 * k + 1] * cr;
    }
    for (int k = p->h; k < p->m; ++k) ar[k] = ai[k] = 0.0;
    ComplexForward(ar, ai, p);
    // Pointwise product with the filter, then the inverse through conjugation.
    for (int k = 0; k < p->m; ++k) {
        const double fr = p->filterRe[k], fi = p->filterIm[k];
        const double r = ar[k] * fr - ai[k] * fi;
        const double i = ar[k] * fi + ai[k] * fr;
        ar[k] = r;
        ai[k] = -i;
    }
    ComplexForward(ar, ai, p);
    for (int k = 0; k < p->h; ++k) {
        const double r = ar[k], i = -ai[k];
        const double cr = p->chirp[2 * k], ci = p->chirp[2 * k + 1];
        out[2 * k] = r * cr - i * ci;
        out[2 * k + 1] = r * ci + i * cr;
    }
}

// One radix-2 stage over split arrays, two butterflies at a time (half is
// at least 4): decimation in frequency (natural order in, the pair's
// difference turned by w) or in time (the odd half turned by conj w first).
// w = e^(-i pi k / half).
void StageDif(double* re, double* im, int m, int half, const double* wr, const double* wi) {
    for (int s = 0; s < m; s += 2 * half) {
        double* ur = re + s;
        double* ui = im + s;
        double* vr = ur + half;
        double* vi = ui + half;
        for (int k = 0; k < half; k += 2) {
            const __m128d ar = _mm_loadu_pd(ur + k), ai = _mm_loadu_pd(ui + k);
            const __m128d br = _mm_loadu_pd(vr + k), bi = _mm_loadu_pd(vi + k);
            const __m128d cr = _mm_loadu_pd(wr + k), ci = _mm_loadu_pd(wi + k);
            const __m128d dr = _mm_sub_pd(ar, br), di = _mm_sub_pd(ai, bi);
            _mm_storeu_pd(ur + k, _mm_add_pd(ar, br));
            _mm_storeu_pd(ui + k, _mm_add_pd(ai, bi));
            _mm_storeu_pd(vr + k, _mm_sub_pd(_mm_mul_pd(dr, cr), _mm_mul_pd(di, ci)));
            _mm_storeu_pd(vi + k, _mm_add_pd(_mm_mul_pd(dr, ci), _mm_mul_pd(di, cr)));
        }
    }
}

void StageDitConjugate(double* re, double* im, int m, int half, const double* wr, const double* wi) {
    for (int s = 0; s < m; s += 2 * half) {
        double* ur = re + s;
        double* ui = im + s;
        double* vr = ur + half;
        double* vi = ui + half;
        for (int k = 0; k < half; k += 2) {
            const __m128d ar = _mm_loadu_pd(ur + k), ai = _mm_loadu_pd(ui + k);
            const __m128d br = _mm_loadu_pd(vr + k), bi = _mm_loadu_pd(vi + k);
            const __m128d cr = _mm_loadu_pd(wr + k), ci = _mm_loadu_pd(wi + k);
            const __m128d tr = _mm_add_pd(_mm_mul_pd(br, cr), _mm_mul_pd(bi, ci));
            const __m128d ti = _mm_sub_pd(_mm_mul_pd(bi, cr), _mm_mul_pd(br, ci));
            _mm_storeu_pd(vr + k, _mm_sub_pd(ar, tr));
            _mm_storeu_pd(vi + k, _mm_sub_pd(ai, ti));
            _mm_storeu_pd(ur + k, _mm_add_pd(ar, tr));
            _mm_storeu_pd(ui + k, _mm_add_pd(ai, ti));
        }
    }
}

// Split complex numbers, two at a time, for the paired stages below.
struct Pair {
    __m128d re, im;
};

inline Pair Load(const double* re, const double* im) { return {_mm_loadu_pd(re), _mm_loadu_pd(im)}; }
inline void Store(Pair z, double* re, double* im) {
    _mm_storeu_pd(re, z.re);
    _mm_storeu_pd(im, z.im);
}
inline Pair Add(Pair a, Pair b) { return {_mm_add_pd(a.re, b.re), _mm_add_pd(a.im, b.im)}; }
inline Pair Sub(Pair a, Pair b) { return {_mm_sub_pd(a.re, b.re), _mm_sub_pd(a.im, b.im)}; }
// z w, and z conj(w), with the operations of the single stages above.
inline Pair Turn(Pair z, Pair w) {
    return {_mm_sub_pd(_mm_mul_pd(z.re, w.re), _mm_mul_pd(z.im, w.im)),
            _mm_add_pd(_mm_mul_pd(z.re, w.im), _mm_mul_pd(z.im, w.re))};
}
inline Pair TurnBack(Pair z, Pair w) {
    return {_mm_add_pd(_mm_mul_pd(z.re, w.re), _mm_mul_pd(z.im, w.im)),
            _mm_sub_pd(_mm_mul_pd(z.im, w.re), _mm_mul_pd(z.re, w.im))};
}

// Two radix-2 stages, of halves q and 2q, in one pass over the data: for
// each k < q (two at a time) of each block of 4q, the four values at k, k + q,
// k + 2q and k + 3q, the stage-q twiddle w at k and the stage-2q ones at k
// and k + q go through pass(z, w, wLow, wHigh), which rewrites z[0..3].
// The same numbers as the single stages with half the loads and stores.
template <typename Pass>
void StagePair(double* re, double* im, int m, int q, const FftComplexPlan* p, Pass pass) {
    const double *wr2 = p->stageRe + (2 * q - 1), *wi2 = p->stageIm + (2 * q - 1);
    const double *wr1 = p->stageRe + (q - 1), *wi1 = p->stageIm + (q - 1);
    for (int s = 0; s < m; s += 4 * q) {
        double *r = re + s, *i = im + s;
        for (int k = 0; k < q; k += 2) {
            Pair z[4];
            for (int j = 0; j < 4; ++j) z[j] = Load(r + k + j * q, i + k + j * q);
            pass(z, Load(wr1 + k, wi1 + k), Load(wr2 + k, wi2 + k), Load(wr2 + k + q, wi2 + k + q));
            for (int j = 0; j < 4; ++j) Store(z[j], r + k + j * q, i + k + j * q);
        }
    }
}

// StageDif of half 2q, then of half q. q is at least 2.
void StagePairDif(double* re, double* im, int m, int q, const FftComplexPlan* p) {
    StagePair(re, im, m, q, p, [](Pair* z, Pair w, Pair wLow, Pair wHigh) {
        const Pair a = Add(z[0], z[2]), c = Turn(Sub(z[0], z[2]), wLow);
        const Pair b = Add(z[1], z[3]), d = Turn(Sub(z[1], z[3]), wHigh);
        z[0] = Add(a, b);
        z[1] = Turn(Sub(a, b), w);
        z[2] = Add(c, d);
        z[3] = Turn(Sub(c, d), w);
    });
}

// StageDitConjugate of half q, then of half 2q.
void StagePairDit(double* re, double* im, int m, int q, const FftComplexPlan* p) {
    StagePair(re, im, m, q, p, [](Pair* z, Pair w, Pair wLow, Pair wHigh) {
        const Pair tb = TurnBack(z[1], w), td = TurnBack(z[3], w);
        const Pair a = Add(z[0], tb), b = Sub(z[0], tb), c = Add(z[2], td), d = Sub(z[2], td);
        const Pair tc = TurnBack(c, wLow), tdd = TurnBack(d, wHigh);
        z[0] = Add(a, tc);
        z[2] = Sub(a, tc);
        z[1] = Add(b, tdd);
        z[3] = Sub(b, tdd);
    });
}

// BluesteinDft without bit reversal: the forward transform runs by
// decimation in frequency into bit-reversed order, the filter is applied
// there, and the inverse runs by decimation in time back to natural order.
// The zero padding (h <= m/2) makes the first forward stage a copy and a
// turn, and only the first h outputs of the last inverse stage are kept.
void BluesteinDftFast(const double* in, double* out, const FftComplexPlan* p) {
    double* re = p->workRe;
    double* im = p->workIm;
    const int h = p->h, m = p->m, top = m / 2;
    {
        const double* wr = p->stageRe + (top - 1);
        const double* wi = p->stageIm + (top - 1);
        for (int k = 0; k < h; ++k) {
            const double cr = p->chirp[2 * k], ci = p->chirp[2 * k + 1];
            const double ar = in[2 * k] * cr - in[2 * k + 1] * ci;
            const double ai = in[2 * k] * ci + in[2 * k + 1] * cr;
            re[k] = ar;
            im[k] = ai;
            re[top + k] = ar * wr[k] - ai * wi[k];
            im[top + k] = ar * wi[k] + ai * wr[k];
        }
        for (int k = h; k < top; ++k) re[k] = im[k] = re[top + k] = im[top + k] = 0.0;
    }
    // The stages of halves top/2 .. 4 two at a time, the odd one out last.
    int half = top / 2;
    for (; half >= 8; half /= 4) StagePairDif(re, im, m, half / 2, p);
    if (half == 4) StageDif(re, im, m, half, p->stageRe + (half - 1), p->stageIm + (half - 1));
    // The last two forward stages and the first two inverse ones need no
    // multiplications; between them, the filter.
    for (int s = 0; s < m; s += 4) {
        // Forward: half 2 (the odd difference turned by -i), then half 1.
        const double a0r = re[s] + re[s + 2], a0i = im[s] + im[s + 2];
        const double a2r = re[s] - re[s + 2], a2i = im[s] - im[s + 2];
        const double a1r = re[s + 1] + re[s + 3], a1i = im[s + 1] + im[s + 3];
        const double a3r = im[s + 1] - im[s + 3], a3i = re[s + 3] - re[s + 1];
        double yr[4] = {a0r + a1r, a0r - a1r, a2r + a3r, a2r - a3r};
        double yi[4] = {a0i + a1i, a0i - a1i, a2i + a3i, a2i - a3i};
        for (int j = 0; j < 4; ++j) {
            const double fr = p->filterBrRe[s + j], fi = p->filterBrIm[s + j];
            const double r = yr[j] * fr - yi[j] * fi;
            yi[j] = yr[j] * fi + yi[j] * fr;
            yr[j] = r;
        }
        // Inverse: half 1, then half 2 (the odd half turned by +i).
        const double b0r = yr[0] + yr[1], b0i = yi[0] + yi[1];
        const double b1r = yr[0] - yr[1], b1i = yi[0] - yi[1];
        const double b2r = yr[2] + yr[3], b2i = yi[2] + yi[3];
        const double b3r = yr[2] - yr[3], b3i = yi[2] - yi[3];
        re[s] = b0r + b2r;
        im[s] = b0i + b2i;
        re[s + 2] = b0r - b2r;
        im[s + 2] = b0i - b2i;
        re[s + 1] = b1r - b3i;
        im[s + 1] = b1i + b3r;
        re[s + 3] = b1r + b3i;
        im[s + 3] = b1i - b3r;
    }
    // The inverse stages of halves 4 .. top/2 in pairs the same way, the odd
    // one out (half 4) first.
    const bool oddOne = half == 4;
    half = 4;
    if (oddOne) {
        StageDitConjugate(re, im, m, half, p->stageRe + (half - 1), p->stageIm + (half - 1));
        half = 8;
    }
    for (; half < top; half *= 4) StagePairDit(re, im, m, half, p);
    const double* wr = p->stageRe + (top - 1);
    const double* wi = p->stageIm + (top - 1);
    for (int k = 0; k < h; ++k) {
        const double r = re[k] + (re[top + k] * wr[k] + im[top + k] * wi[k]);
        const double i = im[k] + (im[top + k] * wr[k] - re[top + k] * wi[k]);
        const double cr = p->chirp[2 * k], ci = p->chirp[2 * k + 1];
        out[2 * k] = r * cr - i * ci;
        out[2 * k + 1] = r * ci + i * cr;
    }
}

void ComplexPlanFree(FftComplexPlan* p) {
    if (!p) return;
    AudioFree(p->bitReverse);
    AudioFree(p->stageRe);
    AudioFree(p->stageIm);
    AudioFree(p->chirp);
    AudioFree(p->filterRe);
    AudioFree(p->filterIm);
    AudioFree(p->filterBrRe);
    AudioFree(p->filterBrIm);
    AudioFree(p->workRe);
    AudioFree(p->workIm);
    AudioFree(p->half);
    MixedRadixDestroy(p->mixed);
    AudioFree(p);
}

// The half-length complex plan of a real transform of length n: the
// mixed-radix one where h allows it, and Bluestein's unless n is a power of
// two (whose reference is the split-radix transform).
FftComplexPlan* ComplexPlanNew(int n) {
    FftComplexPlan* p = static_cast<FftComplexPlan*>(AudioCalloc(1, sizeof(FftComplexPlan)));
    if (!p) return nullptr;
    p->h = n / 2;
    // Lengths refused before any large table: a mixed-radix length its plan
    // refuses, and a Bluestein length (a power of two of at least n - 1)
    // past the int range. Counted allocations refuse sizes past the address
    // space rather than wrap round (32-bit builds).
    bool ok = true;
    if (MixedRadixLength(p->h)) {
        p->mixed = MixedRadixCreate(p->h);
        ok = p->mixed != nullptr;
    } else {
        ok = p->h <= (1 << 29);
    }
    if (ok) p->half = static_cast<double*>(AudioCalloc(2 * static_cast<size_t>(p->h), sizeof(double)));
    if (!ok || !p->half) {
        ComplexPlanFree(p);
        return nullptr;
    }
    if (FftIsSplitRadixLength(n)) return p;
    p->m = 1;
    while (p->m < 2 * p->h - 1) p->m <<= 1;
    if (p->m < 2) p->m = 2;
    const int h = p->h, m = p->m;
    p->bitReverse = static_cast<int*>(AudioCalloc(m, sizeof(int)));
    p->stageRe = static_cast<double*>(AudioCalloc(m, sizeof(double)));
    p->stageIm = static_cast<double*>(AudioCalloc(m, sizeof(double)));
    p->chirp = static_cast<double*>(AudioCalloc(2 * static_cast<size_t>(h), sizeof(double)));
    p->filterRe = static_cast<double*>(AudioCalloc(m, sizeof(double)));
    p->filterIm = static_cast<double*>(AudioCalloc(m, sizeof(double)));
    p->filterBrRe = static_cast<double*>(AudioCalloc(m, sizeof(double)));
    p->filterBrIm = static_cast<double*>(AudioCalloc(m, sizeof(double)));
    p->workRe = static_cast<double*>(AudioCalloc(m, sizeof(double)));
    p->workIm = static_cast<double*>(AudioCalloc(m, sizeof(double)));
    if (!p->bitReverse || !p->stageRe || !p->stageIm || !p->chirp || !p->filterRe || !p->filterIm ||
        !p->filterBrRe || !p->filterBrIm || !p->workRe || !p->workIm) {
        ComplexPlanFree(p);
        return nullptr;
    }
    for (int i = 0; i < m; ++i) p->bitReverse[i] = i;
    FftBuildBitReverse(p->bitReverse, m);
    for (int half = 1; half < m; half *= 2) {
        for (int k = 0; k < half; ++k) {
            p->stageRe[half - 1 + k] = std::cos(kPi * k / half);
            p->stageIm[half - 1 + k] = -std::sin(kPi * k / half);
        }
    }
    for (int k = 0; k < h; ++k) {
        // k^2 modulo 2h keeps the angle exact for long transforms.
        const long long sq = (static_cast<long long>(k) * k) % (2LL * h);
        const double angle = kPi * static_cast<double>(sq) / h;
        p->chirp[2 * k] = std::cos(angle);
        p->chirp[2 * k + 1] = -std::sin(angle);
    }
    double* br = p->filterRe;
    double* bi = p->filterIm;
    for (int k = 0; k < h; ++k) {
        br[k] = p->chirp[2 * k];
        bi[k] = -p->chirp[2 * k + 1];
        if (k > 0) {
            br[m - k] = br[k];
            bi[m - k] = bi[k];
        }
    }
    ComplexForward(br, bi, p);
    for (int k = 0; k < m; ++k) {
        br[k] /= m;
        bi[k] /= m;
    }
    for (int k = 0; k < m; ++k) {
        p->filterBrRe[k] = br[p->bitReverse[k]];
        p->filterBrIm[k] = bi[p->bitReverse[k]];
    }
    return p;
}

// The half-length complex DFT: mixed radix where the plan has it, else
// Bluestein's; the reference always by the plain Bluestein evaluation.
void HalfDft(const double* in, double* out, const FftComplexPlan* p, bool reference) {
    if (!reference && p->mixed) {
        MixedRadixDft(in, out, p->mixed);
    } else if (reference || p->m < 8) {
        BluesteinDft(in, out, p);
    } else {
        BluesteinDftFast(in, out, p);
    }
}

// Real transform of even length n = 2h through the half-length complex DFT.
void GeneralForward(double* x, const FftPlan* plan, bool reference) {
    const FftComplexPlan* p = plan->general;
    const int n = plan->n, h = p->h;
    double* z = p->half;
    // The samples are already the interleaved pairs z[k] = x[2k] + i x[2k+1].
    HalfDft(x, z, p, reference);
    // X(k) from Z(a) and conj Z(b), a = k mod h, b = (h - k) mod h.
    auto bin = [&](int k, int a, int b, double& xr, double& xi) {
        const double zr = z[2 * a], zi = z[2 * a + 1];
        const double cr = z[2 * b], ci = -z[2 * b + 1];
        const double er = 0.5 * (zr + cr), ei = 0.5 * (zi + ci);
        const double orr = 0.5 * (zi - ci), oi = -0.5 * (zr - cr);
        double c, s;
        Twiddle(plan->twiddles, k, c, s);
        xr = er + c * orr + s * oi;
        xi = ei + c * oi - s * orr;
    };
    double unused;
    double first, last;
    bin(0, 0, 0, first, unused);
    bin(h, 0, 0, last, unused);
    // Two bins at a time, the scalar expressions' operations in their order.
    const __m128d half = _mm_set1_pd(0.5), minusHalf = _mm_set1_pd(-0.5), sign = _mm_set1_pd(-0.0);
    int k = 1;
    for (; k + 1 < h; k += 2) {
        const __m128d a0 = _mm_loadu_pd(z + 2 * k), a1 = _mm_loadu_pd(z + 2 * k + 2);
        const __m128d b0 = _mm_loadu_pd(z + 2 * (h - k)), b1 = _mm_loadu_pd(z + 2 * (h - k - 1));
        const __m128d t0 = _mm_loadu_pd(plan->twiddles + 2 * k), t1 = _mm_loadu_pd(plan->twiddles + 2 * k + 2);
        const __m128d zr = _mm_unpacklo_pd(a0, a1), zi = _mm_unpackhi_pd(a0, a1);
        const __m128d cr = _mm_unpacklo_pd(b0, b1), ci = _mm_xor_pd(_mm_unpackhi_pd(b0, b1), sign);
        const __m128d c = _mm_unpacklo_pd(t0, t1), si = _mm_unpackhi_pd(t0, t1);
        const __m128d er = _mm_mul_pd(half, _mm_add_pd(zr, cr)), ei = _mm_mul_pd(half, _mm_add_pd(zi, ci));
        const __m128d orr = _mm_mul_pd(half, _mm_sub_pd(zi, ci)), oi = _mm_mul_pd(minusHalf, _mm_sub_pd(zr, cr));
        const __m128d xr = _mm_add_pd(_mm_add_pd(er, _mm_mul_pd(c, orr)), _mm_mul_pd(si, oi));
        const __m128d xi = _mm_sub_pd(_mm_add_pd(ei, _mm_mul_pd(c, oi)), _mm_mul_pd(si, orr));
        _mm_storeu_pd(x + k, xr);
        _mm_storeu_pd(x + n - k - 1, _mm_shuffle_pd(xi, xi, 1));
    }
    for (; k < h; ++k) bin(k, k, h - k, x[k], x[n - k]);
    x[0] = first;
    x[h] = last;
}

void GeneralInverse(double* x, const FftPlan* plan, bool reference) {
    const FftComplexPlan* p = plan->general;
    const int n = plan->n, h = p->h;
    double* spectrum = p->half;
    // From X(k) = (ar, ai) and X(k + h) = conj X(h - k) = (br, bi).
    auto pair = [&](int k, double ar, double ai, double br, double bi) {
        const double er = 0.5 * (ar + br), ei = 0.5 * (ai + bi);
        double c, s;
        Twiddle(plan->twiddles, k, c, s);
        const double dr = 0.5 * (ar - br), di = 0.5 * (ai - bi);
        const double orr = dr * c - di * s, oi = dr * s + di * c;
        // Z = Xe + i Xo, conjugated for the inverse through the forward DFT.
        spectrum[2 * k] = er - oi;
        spectrum[2 * k + 1] = -(ei + orr);
    };
    pair(0, x[0], 0.0, x[h], 0.0);
    // Two bins at a time, the scalar expressions' operations in their order.
    const __m128d half = _mm_set1_pd(0.5), sign = _mm_set1_pd(-0.0);
    int k = 1;
    for (; k + 1 < h; k += 2) {
        const __m128d ar = _mm_loadu_pd(x + k), ai = _mm_loadu_pd(x + n - k - 1);
        const __m128d br = _mm_loadu_pd(x + h - k - 1), bi = _mm_xor_pd(_mm_loadu_pd(x + h + k), sign);
        const __m128d t0 = _mm_loadu_pd(plan->twiddles + 2 * k), t1 = _mm_loadu_pd(plan->twiddles + 2 * k + 2);
        const __m128d air = _mm_shuffle_pd(ai, ai, 1), brr = _mm_shuffle_pd(br, br, 1);
        const __m128d c = _mm_unpacklo_pd(t0, t1), si = _mm_unpackhi_pd(t0, t1);
        const __m128d er = _mm_mul_pd(half, _mm_add_pd(ar, brr)), ei = _mm_mul_pd(half, _mm_add_pd(air, bi));
        const __m128d dr = _mm_mul_pd(half, _mm_sub_pd(ar, brr)), di = _mm_mul_pd(half, _mm_sub_pd(air, bi));
        const __m128d orr = _mm_sub_pd(_mm_mul_pd(dr, c), _mm_mul_pd(di, si));
        const __m128d oi = _mm_add_pd(_mm_mul_pd(dr, si), _mm_mul_pd(di, c));
        const __m128d re = _mm_sub_pd(er, oi), im = _mm_xor_pd(_mm_add_pd(ei, orr), sign);
        _mm_storeu_pd(spectrum + 2 * k, _mm_unpacklo_pd(re, im));
        _mm_storeu_pd(spectrum + 2 * k + 2, _mm_unpackhi_pd(re, im));
    }
    for (; k < h; ++k) pair(k, x[k], x[n - k], x[h - k], -x[n - (h - k)]);
    HalfDft(spectrum, x, p, reference);
    if (reference) {
        for (int k = 0; k < n; ++k) x[k] = (k & 1 ? -x[k] : x[k]) / h;
    } else {
        // By the reciprocal: within half a unit in the last place of the quotient.
        const double scale = 1.0 / h;
        for (int k = 0; k < n; k += 2) {
            x[k] *= scale;
            x[k + 1] *= -scale;
        }
    }
}

}  // namespace

bool FftIsSplitRadixLength(int n) {
    return n >= 4 && (n & (n - 1)) == 0;
}

void FftBuildBitReverse(int* table, int n) {
    int j = 0;
    for (int i = 0; i < n - 1; ++i) {
        if (i < j) std::swap(table[i], table[j]);
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

FftPlan* FftCreate(int n) {
    const bool splitRadix = FftIsSplitRadixLength(n);
    if (!splitRadix && (n < 2 || (n & 1))) return nullptr;
    FftPlan* plan = static_cast<FftPlan*>(AudioCalloc(1, sizeof(FftPlan)));
    if (!plan) return nullptr;
    plan->n = n;
    // The half-length plan first: a length it refuses costs no tables here.
    plan->general = ComplexPlanNew(n);
    if (plan->general) {
        plan->bitReverse = static_cast<int*>(AudioCalloc(static_cast<size_t>(n), sizeof(int)));
        plan->twiddles = static_cast<double*>(AudioCalloc(2 * static_cast<size_t>(n), sizeof(double)));
    }
    if (!plan->bitReverse || !plan->twiddles || !plan->general) {
        FftDestroy(plan);
        return nullptr;
    }
    for (int i = 0; i < n; ++i) plan->bitReverse[i] = i;
    if (splitRadix) FftBuildBitReverse(plan->bitReverse, n);
    for (int i = 0; i < n; ++i) {
        plan->twiddles[2 * i] = std::cos(i * 2.0 * kPi / n);
        plan->twiddles[2 * i + 1] = std::sin(i * 2.0 * kPi / n);
    }
    return plan;
}

void FftDestroy(FftPlan* plan) {
    if (!plan) return;
    ComplexPlanFree(plan->general);
    AudioFree(plan->bitReverse);
    AudioFree(plan->twiddles);
    AudioFree(plan);
}

void FftBitReverse(double* data, const FftPlan* plan) {
    for (int i = plan->n - 1; i >= 0; --i) {
        const int j = plan->bitReverse[i];
        if (i < j) std::swap(data[i], data[j]);
    }
}

namespace {

// Length-2 butterflies over the split-radix block pattern.
void LengthTwoButterflies(double* x, int n) {
    int start = 0, stride = 4;
    do {
        for (; start < n - 1; start += stride) {
            const double t = x[start];
            x[start] = t + x[start + 1];
            x[start + 1] = t - x[start + 1];
        }
        start = 2 * stride - 2;
        stride *= 4;
    } while (start < n - 1);
}

// The rotation pass of a split-radix stage of length len: for each
// j = 2..len/8, the twiddles of steps (j - 1) and 3(j - 1) and the eight
// indices of every block of the stage go to butterfly. b is always a
// multiple of len, so the pass ends as soon as b reaches n.
template <typename Butterfly>
void ForEachStageRotation(const FftPlan* plan, int len, Butterfly butterfly) {
    const int n = plan->n;
    const int q = len / 4, h = len / 8;
    for (int j = 2; j <= h; ++j) {
        const int idx1 = (j - 1) * (n / len);
        const int idx3 = (3 * idx1) % n;
        double cc1, ss1, cc3, ss3;
        Twiddle(plan->twiddles, idx1, cc1, ss1);
        Twiddle(plan->twiddles, idx3, cc3, ss3);
        int b = 0, bstep = 2 * len;
        do {
            for (; b < n; b += bstep) {
                const int i1 = b + j - 1, i2 = i1 + q, i3 = i2 + q, i4 = i3 + q;
                const int i5 = b + q - j + 1, i6 = i5 + q, i7 = i6 + q, i8 = i7 + q;
                butterfly(i1, i2, i3, i4, i5, i6, i7, i8, cc1, ss1, cc3, ss3);
            }
            b = 2 * bstep - len;
            bstep *= 4;
        } while (b < n);
    }
}

void SplitRadixForward(double* x, const FftPlan* plan) {
    const int n = plan->n;
    FftBitReverse(x, plan);
    LengthTwoButterflies(x, n);
    for (int len = 4; len <= n; len <<= 1) {
        const int q = len / 4, h = len / 8;
        int i = 0, step = 2 * len;
        do {
            for (; i < n; i += step) {
                const int i1 = i, i2 = i1 + q, i3 = i2 + q, i4 = i3 + q;
                double t1 = x[i4] + x[i3];
                x[i4] -= x[i3];
                x[i3] = x[i1] - t1;
                x[i1] += t1;
                if (q > 1) {
                    const int j1 = i1 + h, j2 = i2 + h, j3 = i3 + h, j4 = i4 + h;
                    t1 = (x[j3] + x[j4]) * kSqrtHalf;
                    const double t2 = (x[j3] - x[j4]) * kSqrtHalf;
                    x[j4] = x[j2] - t1;
                    x[j3] = -x[j2] - t1;
                    x[j2] = x[j1] - t2;
                    x[j1] += t2;
                }
            }
            i = 2 * step - len;
            step *= 4;
        } while (i < n);
        ForEachStageRotation(plan, len, [x](int i1, int i2, int i3, int i4, int i5, int i6, int i7, int i8,
                                            double cc1, double ss1, double cc3, double ss3) {
            double t1 = x[i3] * cc1 + x[i7] * ss1;
            double t2 = x[i7] * cc1 - x[i3] * ss1;
            double t3 = x[i4] * cc3 + x[i8] * ss3;
            double t4 = x[i8] * cc3 - x[i4] * ss3;
            const double t5 = t1 + t3;
            const double t6 = t2 + t4;
            t3 = t1 - t3;
            t4 = t2 - t4;
            t2 = x[i6] + t6;
            x[i3] = t6 - x[i6];
            x[i8] = t2;
            t2 = x[i2] - t3;
            x[i7] = -x[i2] - t3;
            x[i4] = t2;
            t1 = x[i1] + t5;
            x[i6] = x[i1] - t5;
            x[i1] = t1;
            t1 = x[i5] + t4;
            x[i5] -= t4;
            x[i2] = t1;
        });
    }
}

void SplitRadixInverse(double* x, const FftPlan* plan) {
    const int n = plan->n;
    for (int len = n; len >= 4; len >>= 1) {
        const int q = len / 4, h = len / 8;
        int i = 0, step = 2 * len;
        do {
            for (; i < n; i += step) {
                const int i1 = i, i2 = i1 + q, i3 = i2 + q, i4 = i3 + q;
                double t1 = x[i1] - x[i3];
                x[i1] += x[i3];
                x[i2] *= 2.0;
                x[i3] = t1 - 2.0 * x[i4];
                x[i4] = t1 + 2.0 * x[i4];
                if (q > 1) {
                    const int j1 = i1 + h, j2 = i2 + h, j3 = i3 + h, j4 = i4 + h;
                    t1 = (x[j2] - x[j1]) * kSqrtHalf;
                    const double t2 = (x[j4] + x[j3]) * kSqrtHalf;
                    x[j1] += x[j2];
                    x[j2] = x[j4] - x[j3];
                    x[j3] = 2.0 * (-t2 - t1);
                    x[j4] = 2.0 * (-t2 + t1);
                }
            }
            i = 2 * step - len;
            step *= 4;
        } while (i < n - 1);
        ForEachStageRotation(plan, len, [x](int i1, int i2, int i3, int i4, int i5, int i6, int i7, int i8,
                                            double cc1, double ss1, double cc3, double ss3) {
            double t1 = x[i1] - x[i6];
            x[i1] += x[i6];
            double t2 = x[i5] - x[i2];
            x[i5] += x[i2];
            double t3 = x[i8] + x[i3];
            x[i6] = x[i8] - x[i3];
            double t4 = x[i4] + x[i7];
            x[i2] = x[i4] - x[i7];
            const double t5 = t1 - t4;
            t1 += t4;
            t4 = t2 - t3;
            t2 += t3;
            x[i3] = t5 * cc1 + t4 * ss1;
            x[i7] = -t4 * cc1 + t5 * ss1;
            x[i4] = t1 * cc3 - t2 * ss3;
            x[i8] = t2 * cc3 + t1 * ss3;
        });
    }
    LengthTwoButterflies(x, n);
    FftBitReverse(x, plan);
    const double scale = 1.0 / n;
    for (int i = 0; i < n; ++i) x[i] *= scale;
}

// Every length goes through the half-length complex DFT, except the
// reference of a power of two, which is the split-radix transform.
void Transform(double* x, const FftPlan* plan, bool inverse, bool reference) {
    if (!(reference && FftIsSplitRadixLength(plan->n))) {
        (inverse ? GeneralInverse : GeneralForward)(x, plan, reference);
    } else {
        (inverse ? SplitRadixInverse : SplitRadixForward)(x, plan);
    }
}

}  // namespace

void FftForwardReal(double* x, const FftPlan* plan) { Transform(x, plan, false, false); }
void FftForwardRealReference(double* x, const FftPlan* plan) { Transform(x, plan, false, true); }
void FftInverseReal(double* x, const FftPlan* plan) { Transform(x, plan, true, false); }
void FftInverseRealReference(double* x, const FftPlan* plan) { Transform(x, plan, true, true); }
