#include "engine/Lfo.h"

#include <cmath>

#include "common/MathConstants.h"
#include "engine/FastTrig.h"
#include "engine/FastTrigPair.h"

namespace {


// Same sequence as the C library's rand() on Windows, but identical on
// every platform so that a random-ramp effect renders the same everywhere.
unsigned g_randomSeed = 1;

int NextRandom()
{
    g_randomSeed = g_randomSeed * 214013u + 2531011u;
    return static_cast<int>((g_randomSeed >> 16) & 0x7FFF);
}

Lfo* InitPhased(Lfo* lfo, float frequency, float rate, float startPhase, int shape)
{
    lfo->value = startPhase;
    lfo->slope = 0.0f;
    lfo->target = 0.0f;
    // A rate of 0 would give an infinite step; such an oscillator stands still.
    lfo->step = rate > 0.0f ? static_cast<float>(frequency * kTwoPi / rate) : 0.0f;
    lfo->shape = shape;
    return lfo;
}

float TickPhase(Lfo* lfo)
{
    const float phase = lfo->value;
    lfo->value += lfo->step;
    if (lfo->value > kTwoPi) {
        lfo->value = static_cast<float>(lfo->value - kTwoPi);
        if (lfo->value > kTwoPi)  // steps above one turn (rates above the sample rate)
            lfo->value = static_cast<float>(std::fmod(static_cast<double>(lfo->value), kTwoPi));
    }
    return phase;
}

float TickRandom(Lfo* lfo)
{
    // A target counts as reached within half a tick's change, so that float
    // rounding of the running sum neither adds a tick to the segment nor
    // overshoots the target.
    const float tolerance = std::fabs(lfo->slope) / 2.0f;
    if ((lfo->slope <= 0.0f && lfo->value <= lfo->target + tolerance) ||
        (lfo->slope > 0.0f && lfo->value >= lfo->target - tolerance)) {
        if (lfo->slope != 0.0f)
            lfo->value = lfo->target;
        lfo->target = static_cast<float>(NextRandom() / 32767.0);
        // Segments shorter than one tick would overshoot the target and
        // leave 0 .. 1; they last one tick instead.
        const float ticks = lfo->step >= 1.0f ? lfo->step : 1.0f;
        lfo->slope = (lfo->target - lfo->value) / ticks;
    }
    lfo->value += lfo->slope;
    return lfo->value;
}

}  // namespace

Lfo* LfoInitSine(Lfo* lfo, float frequency, float rate, float startPhase)
{
    return InitPhased(lfo, frequency, rate, startPhase, LfoSine);
}

Lfo* LfoInitRectified(Lfo* lfo, float frequency, float rate, float startPhase)
{
    return InitPhased(lfo, frequency, rate, startPhase, LfoRectified);
}

Lfo* LfoInitRandom(Lfo* lfo, float frequency, float rate)
{
    lfo->value = 0.0f;
    lfo->slope = 0.0f;
    lfo->target = 0.0f;
    // Without a frequency the segments never end: the ramp stands still.
    lfo->step = frequency != 0.0f ? std::fabs(rate / frequency) : HUGE_VALF;
    lfo->shape = LfoRandomRamp;
    return lfo;
}

Lfo* LfoInitShape(Lfo* lfo, int shape, float frequency, float rate, float startPhase)
{
    switch (shape) {
    case LfoSine:
        return LfoInitSine(lfo, frequency, rate, startPhase);
    case LfoRectified:
        return LfoInitRectified(lfo, frequency, rate, startPhase);
    case LfoRandomRamp:
        return LfoInitRandom(lfo, frequency, rate);
    default:
        InitPhased(lfo, frequency, rate, startPhase, shape);
        return lfo;
    }
}

namespace {

// sin of a phase within 8 of 0 (the oscillators keep to 0 .. 2 pi, a start
// phase may lie up to 8): x = q pi/2 + r with |r| <= pi/4 (pi/2 in two
// parts keeps r exact), then the sine's series of r to r^15 or the
// cosine's to r^14 by the quadrant's parity, negated in the lower half
// turn. Within 1e-15 of the library's sine, so the float an oscillator
// returns is almost always the same.
struct Quadrant {
    double r, r2;
    int q;  // 0 .. 3
};

inline Quadrant Reduce(double x)
{
    const double q = fasttrig::RoundNearest(x * (2.0 / kPi));
    const double r = (x - q * 1.5707963267948965580) - q * 6.123233995736766036e-17;
    return {r, r * r, static_cast<int>(q) & 3};
}

// The series on one lane or two: T is double or __m128d, with the
// operations spelt the same way for both, so both give the same bits.
inline double Mul(double a, double b) { return a * b; }
inline double Add(double a, double b) { return a + b; }
inline double Sub(double a, double b) { return a - b; }
inline double Splat(double v, double) { return v; }
inline __m128d Mul(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }
inline __m128d Add(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
inline __m128d Sub(__m128d a, __m128d b) { return _mm_sub_pd(a, b); }
inline __m128d Splat(double v, __m128d) { return _mm_set1_pd(v); }

template <typename T>
T SineSeries(T r, T r2)
{
    T p = Splat(-1.0 / 1307674368000.0, r);  // -1/15!
    for (double c : {1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0})
        p = Add(Mul(p, r2), Splat(c, r));
    return Add(r, Mul(Mul(r, r2), p));
}

template <typename T>
T CosineSeries(T r2)
{
    T p = Splat(1.0 / 87178291200.0, r2);  // 1/14!
    for (double c : {-1.0 / 479001600.0, 1.0 / 3628800.0, -1.0 / 40320.0, 1.0 / 720.0, -1.0 / 24.0, 0.5})
        p = Add(Mul(p, r2), Splat(c, r2));
    return Sub(Splat(1.0, r2), Mul(r2, p));
}

double PhaseSine(double phase)
{
    if (!(std::fabs(phase) <= 8.0))
        return std::sin(phase);
    const Quadrant x = Reduce(phase);
    const double v = x.q & 1 ? CosineSeries(x.r2) : SineSeries(x.r, x.r2);
    return x.q & 2 ? -v : v;
}

// PhaseSine of two phases within 8 of 0, lane by lane the same bits; one
// series for both where their quadrants' parities agree, as an
// oscillator's neighbouring phases almost always do.
void PhaseSinePair(double first, double second, double* sines)
{
    const Quadrant a = Reduce(first), b = Reduce(second);
    const __m128d r = _mm_set_pd(b.r, a.r), r2 = _mm_set_pd(b.r2, a.r2);
    __m128d v;
    if ((a.q & 1) == (b.q & 1)) {
        v = a.q & 1 ? CosineSeries(r2) : SineSeries(r, r2);
    } else {
        const __m128d oddLanes = _mm_castsi128_pd(_mm_set_epi64x(b.q & 1 ? -1 : 0, a.q & 1 ? -1 : 0));
        v = fasttrig::Select(oddLanes, CosineSeries(r2), SineSeries(r, r2));
    }
    _mm_storeu_pd(sines, v);
    if (a.q & 2)
        sines[0] = -sines[0];
    if (b.q & 2)
        sines[1] = -sines[1];
}

template <double (*Sine)(double)>
float Tick(Lfo* lfo)
{
    switch (lfo->shape) {
    case LfoSine:
        return static_cast<float>((Sine(static_cast<double>(TickPhase(lfo))) + 1.0) / 2.0);
    case LfoRectified:
        return static_cast<float>(std::fabs(Sine(static_cast<double>(TickPhase(lfo)))));
    case LfoRandomRamp:
        return TickRandom(lfo);
    default:
        return 0.0f;
    }
}

double LibrarySine(double phase)
{
    return std::sin(phase);
}

}  // namespace

float LfoTick(Lfo* lfo)
{
    return Tick<PhaseSine>(lfo);
}

float LfoTickReference(Lfo* lfo)
{
    return Tick<LibrarySine>(lfo);
}

void LfoTickBlock(Lfo* lfo, float* values, int count)
{
    const int shape = lfo->shape;
    if (shape != LfoSine && shape != LfoRectified) {
        for (int i = 0; i < count; ++i)
            values[i] = LfoTick(lfo);
        return;
    }
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const double first = TickPhase(lfo), second = TickPhase(lfo);
        double sines[2];
        if (std::fabs(first) <= 8.0 && std::fabs(second) <= 8.0) {
            PhaseSinePair(first, second, sines);
        } else {
            sines[0] = PhaseSine(first);
            sines[1] = PhaseSine(second);
        }
        for (int k = 0; k < 2; ++k)
            values[i + k] = shape == LfoSine ? static_cast<float>((sines[k] + 1.0) / 2.0)
                                             : static_cast<float>(std::fabs(sines[k]));
    }
    for (; i < count; ++i)
        values[i] = LfoTick(lfo);
}

void LfoSeedRandom(unsigned seed)
{
    g_randomSeed = seed;
}
