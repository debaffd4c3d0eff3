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

// sin of a phase by the vocoder's polynomial over the range an oscillator's
// phase keeps to (0 .. 2 pi, and any start phase up to 8), by the library's
// beyond: within a few units in the last place of a double either way, so
// the float the oscillator returns is almost always the same.
double PhaseSine(double phase)
{
    if (!(std::fabs(phase) <= 8.0))
        return std::sin(phase);
    double s, c;
    fasttrig::SinCos(phase, &s, &c);
    return s;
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
            __m128d s, c;
            fasttrig::SinCosPair(_mm_set_pd(second, first), &s, &c);
            _mm_storeu_pd(sines, s);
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
