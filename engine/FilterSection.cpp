#include "engine/FilterSection.h"

#include <cmath>

#include <emmintrin.h>
#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define VELMARO_HAVE_SSE_INTRINSICS 1
#endif

#include "common/MathConstants.h"
#include "engine/EffectMath.h"

namespace {


int g_useSse = 0;

bool KnownDesign(int32_t design)
{
    return design == FilterLowPass || design == FilterBandPass || design == FilterHighPass;
}

// Limits a float so that its conversion to a 32-bit integer is defined.
float ClampForInt(float v)
{
    if (!(v == v))
        return 0.0f;
    if (v > 2147483520.0f)
        return 2147483520.0f;
    if (v < -2147483520.0f)
        return -2147483520.0f;
    return v;
}

}  // namespace

void FilterSectionDesign(float frequency, float resonance, float gain, FilterSection* section)
{
    if (!KnownDesign(section->design))
        return;
    const float w = static_cast<float>(kPi * frequency);
    const float r = std::exp(-w / resonance);
    const float a1 = 2.0f * std::cos(2.0f * w) * r;
    const float a2 = r * r;
    section->a1 = a1;
    section->a2 = a2;
    switch (section->design) {
    case FilterLowPass:
        section->b0 = (1.0f - a1 + a2) * gain;
        break;
    case FilterBandPass:
        section->b0 = std::sqrt(1.0f - a1 + a2) * std::cos(w) * gain;
        break;
    default:
        section->b0 = gain * 0.25f * (1.0f + a1 + a2);
        break;
    }
}

int32_t FilterSectionTickX87(int32_t x, FilterSection* s)
{
    if (!KnownDesign(s->design))
        return 0;
    typedef long double Extended;
    const Extended y = static_cast<Extended>(x) * s->b0 + static_cast<Extended>(s->a1) * s->y1 -
                       static_cast<Extended>(s->a2) * s->y2;
    const float yStored = static_cast<float>(y);
    const Extended oldY1 = s->y1;
    const Extended oldY2 = s->y2;
    s->y2 = s->y1;
    s->y1 = yStored;
    Extended out = yStored;
    if (s->design == FilterBandPass)
        out = yStored - oldY1;
    else if (s->design == FilterHighPass)
        out = yStored - 2 * oldY1 + oldY2;
    const float outStored = static_cast<float>(out);
    return TruncToInt(static_cast<double>(static_cast<Extended>(outStored) + 0.5L));
}

int32_t FilterSectionTickSse(int32_t x, FilterSection* s)
{
    if (!KnownDesign(s->design))
        return 0;
    const float oldY1 = s->y1;
    const float oldY2 = s->y2;
#if VELMARO_HAVE_SSE_INTRINSICS
    // y1, y2 and the coefficients travel together in one register.
    const __m128 state = _mm_set_ps(s->a2, s->a1, oldY2, oldY1);
    const __m128 coeff = _mm_shuffle_ps(state, state, _MM_SHUFFLE(1, 0, 3, 2));  // a1, a2, ...
    const __m128 products = _mm_mul_ps(state, coeff);                           // a1*y1, a2*y2, ...
    __m128 y = _mm_mul_ss(_mm_cvtsi32_ss(_mm_setzero_ps(), x), _mm_set_ss(s->b0));
    y = _mm_add_ss(y, products);
    y = _mm_sub_ss(y, _mm_shuffle_ps(products, products, _MM_SHUFFLE(1, 1, 1, 1)));
    const float yValue = _mm_cvtss_f32(y);
#else
    const float yValue = static_cast<float>(x) * s->b0 + s->a1 * oldY1 - s->a2 * oldY2;
#endif
    s->y2 = oldY1;
    s->y1 = yValue;
    float out = yValue;
    if (s->design == FilterBandPass)
        out = yValue - oldY1;
    else if (s->design == FilterHighPass)
        out = yValue - 2.0f * oldY1 + oldY2;
    out = ClampForInt(out);
#if VELMARO_HAVE_SSE_INTRINSICS
    return _mm_cvtss_si32(_mm_set_ss(out));  // round to nearest, ties to even
#else
    return static_cast<int32_t>(std::nearbyint(out));
#endif
}

namespace {

// One sample of the x87 form with the recursion in double precision. The
// three products are exact in either precision (float coefficients and
// states, 24-bit inputs); only the two sums round, at 2^-53 instead of
// 2^-64, so y rounds to the same float unless the exact sum lies within
// about 2^-52 of a float rounding boundary. The output differences of
// floats are exact in both, and + 0.5 is exact. The term of the last output
// is added last: the other two are summed while the previous sample's
// rounding runs, which shortens the recursion's path by one addition (the
// order of two double sums, as rarely seen in the float as the precision).
template <int Design>
inline int32_t TickDouble(int32_t x, float& y1, float& y2, const float a1, const float a2, const float b0)
{
    const double y = (static_cast<double>(x) * b0 - static_cast<double>(a2) * y2) + static_cast<double>(a1) * y1;
    const float yStored = static_cast<float>(y);
    const double oldY1 = y1;
    const double oldY2 = y2;
    y2 = y1;
    y1 = yStored;
    double out = yStored;
    if (Design == FilterBandPass)
        out = yStored - oldY1;
    else if (Design == FilterHighPass)
        out = yStored - 2 * oldY1 + oldY2;
    const float outStored = static_cast<float>(out);
    return TruncToInt(static_cast<double>(outStored) + 0.5);
}

// A section's state in locals while it runs over one channel.
struct Running {
    float y1, y2, a1, a2, b0;
    explicit Running(const FilterSection& s) : y1(s.y1), y2(s.y2), a1(s.a1), a2(s.a2), b0(s.b0) {}
    void StoreInto(FilterSection& s) const
    {
        s.y1 = y1;
        s.y2 = y2;
    }
    template <int Design>
    int32_t Tick(int32_t x)
    {
        return TickDouble<Design>(x, y1, y2, a1, a2, b0);
    }
};

// Channels j and j + 1 side by side, so that the two recursions overlap.
template <int Design>
void RunPair(FilterSection* sections, int32_t channels, int32_t j, int32_t* samples, int32_t frames)
{
    Running a(sections[j]), b(sections[j + 1]);
    int32_t* p = samples + j;
    for (int32_t i = 0; i < frames; ++i, p += channels) {
        p[0] = a.Tick<Design>(p[0]);
        p[1] = b.Tick<Design>(p[1]);
    }
    a.StoreInto(sections[j]);
    b.StoreInto(sections[j + 1]);
}

template <int Design>
void RunOne(FilterSection& section, int32_t channels, int32_t* samples, int32_t frames)
{
    Running a(section);
    for (int32_t i = 0; i < frames; ++i, samples += channels)
        *samples = a.Tick<Design>(*samples);
    a.StoreInto(section);
}

template <int Design>
void RunChannels(FilterSection* sections, int32_t channels, int32_t* samples, int32_t frames)
{
    int32_t j = 0;
    for (; j + 1 < channels; j += 2)
        RunPair<Design>(sections, channels, j, samples, frames);
    if (j < channels)
        RunOne<Design>(sections[j], channels, samples + j, frames);
}

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
// The same run where the processor fuses a multiplication with an addition:
// every product of the recursion and the outputs is exact in double
// precision (float coefficients and states times inputs of the 24-bit
// working range), so a fused multiply-add rounds exactly where the separate
// sum does and the numbers are the same; the recursion's chain is one step
// shorter.
#define VELMARO_FUSED_FILTER_RUN 1
template <int Design>
__attribute__((target("fma"), flatten)) void RunDesignFused(FilterSection* sections, int32_t channels,
                                                             int32_t* samples, int32_t frames)
{
    RunChannels<Design>(sections, channels, samples, frames);
}

bool& FusedRun()
{
    static bool fused = __builtin_cpu_supports("fma");
    return fused;
}
#endif

template <int Design>
void Run(FilterSection* sections, int32_t channels, int32_t* samples, int32_t frames)
{
#if VELMARO_FUSED_FILTER_RUN
    if (FusedRun())
        return RunDesignFused<Design>(sections, channels, samples, frames);
#endif
    RunChannels<Design>(sections, channels, samples, frames);
}

}  // namespace

int FilterSectionUseFusedRun(int fused)
{
#if VELMARO_FUSED_FILTER_RUN
    const bool supported = __builtin_cpu_supports("fma");
    FusedRun() = fused && supported;
    return supported ? 1 : 0;
#else
    (void)fused;
    return 0;
#endif
}

void FilterSectionRunX87Channels(FilterSection* sections, int32_t channels, int32_t* samples, int32_t frames)
{
    // One design for all the channels; an unknown one outputs zeros.
    switch (channels > 0 ? sections[0].design : -1) {
    case FilterLowPass:
        Run<FilterLowPass>(sections, channels, samples, frames);
        break;
    case FilterBandPass:
        Run<FilterBandPass>(sections, channels, samples, frames);
        break;
    case FilterHighPass:
        Run<FilterHighPass>(sections, channels, samples, frames);
        break;
    default:
        for (int32_t i = 0; i < frames * channels; ++i)
            samples[i] = 0;
        break;
    }
}

FilterEstimate FilterEstimateFrom(const FilterSection& designed)
{
    FilterEstimate estimate = {designed, 0.0, 0.0};
    estimate.section.y1 = 0.0f;
    estimate.section.y2 = 0.0f;
    return estimate;
}

// The x87 form rounds each y to a float, a relative error of at most 2^-24,
// which the recursion carries on: the difference e between its y and the
// unrounded y is the rounding errors filtered by 1 / (1 - a1 z^-1 + a2 z^-2),
// so |e| <= G 2^-24 max|y| where G is the sum of that filter's impulse
// response magnitudes, and max|y| <= |b0| G 2^23 + |e| for inputs within
// 2^23. The outputs combine y1 and y2 with weights of at most 4 in all, and
// the output's own float rounding, the + 0.5 and the truncation add under 2.
// The double roundings of both recursions (the estimate's two frames a step
// included) are carried by the same sum at 2^-52 instead of 2^-24, with
// terms a few times as large: below 2^-20 of the rest; with them all the
// margin of 8.
double FilterEstimateErrorBound(const FilterSection& designed)
{
    if (!KnownDesign(designed.design))
        return -1.0;
    const double a1 = designed.a1, a2 = designed.a2, b0 = designed.b0;
    // Poles of radius sqrt(a2) (complex: a1^2 <= 4 a2, as every design here
    // gives); their impulse response is bounded by (n + 1) r^n.
    const double r = std::sqrt(a2);
    if (!(a1 * a1 <= 4.0 * a2) || !(r < 0.9999) || !std::isfinite(b0))
        return -1.0;
    double g1 = 0.0, g2 = 0.0, sum = 0.0;
    double g = 1.0;  // g0
    double radiusPower = 1.0;
    int n = 0;
    const int kMostTerms = 1 << 20;
    for (; n < kMostTerms && (n + 1) * radiusPower > 1e-13; ++n) {
        sum += std::fabs(g);
        g2 = g1;
        g1 = g;
        g = a1 * g1 - a2 * g2;
        radiusPower *= r;
    }
    if (n == kMostTerms)
        return -1.0;
    // The rest of the series: sum over m >= n of (m + 1) r^m.
    sum += (n + 1) * radiusPower / ((1.0 - r) * (1.0 - r));
    const double relative = sum / 16777216.0;  // G 2^-24
    if (!(relative < 0.5))
        return -1.0;
    const double yError = relative * std::fabs(b0) * sum * 8388608.0 / (1.0 - relative);
    const double bound = 4.0 * yError * (1.0 + 1.0 / 1048576.0) + 8.0;
    return std::isfinite(bound) ? bound : -1.0;
}

double FilterEstimateTick(int32_t x, FilterEstimate* e)
{
    const FilterSection& s = e->section;
    const double y = (static_cast<double>(x) * s.b0 - static_cast<double>(s.a2) * e->y2) + static_cast<double>(s.a1) * e->y1;
    double out = y;
    if (s.design == FilterBandPass)
        out = y - e->y1;
    else if (s.design == FilterHighPass)
        out = y - 2.0 * e->y1 + e->y2;
    e->y2 = e->y1;
    e->y1 = y;
    return out;
}

namespace {

// The outputs of a design from y and the two values before it.
template <int Design>
inline __m128d EstimateOutput(__m128d y, __m128d before, __m128d beforeThat)
{
    if (Design == FilterBandPass)
        return _mm_sub_pd(y, before);
    if (Design == FilterHighPass)
        return _mm_add_pd(_mm_sub_pd(y, _mm_add_pd(before, before)), beforeThat);
    return y;
}

// Channels j and j + 1 of the estimate side by side in one register, two
// frames a step: y[n + 1] from y[n - 1] and y[n - 2] directly (a1 y[n]
// written out), so the recursion's path is one product and one sum per two
// frames.
template <int Design>
bool EstimatePairReaches(FilterEstimate& a, FilterEstimate& b, int32_t channels, const int32_t* p, int32_t frames,
                         double level)
{
    const __m128d b0 = _mm_set_pd(b.section.b0, a.section.b0), a1 = _mm_set_pd(b.section.a1, a.section.a1);
    const __m128d a2 = _mm_set_pd(b.section.a2, a.section.a2);
    const __m128d c1 = _mm_sub_pd(_mm_mul_pd(a1, a1), a2), c2 = _mm_mul_pd(a1, a2);
    __m128d y1 = _mm_set_pd(b.y1, a.y1), y2 = _mm_set_pd(b.y2, a.y2);
    __m128d largest = _mm_setzero_pd();
    const __m128d signBit = _mm_set1_pd(-0.0);
    auto load = [](const int32_t* at) {
        return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
    };
    int32_t i = 0;
    for (; i + 2 <= frames; i += 2, p += 2 * channels) {
        const __m128d u = _mm_mul_pd(load(p), b0);
        const __m128d v = _mm_add_pd(_mm_mul_pd(load(p + channels), b0), _mm_mul_pd(a1, u));
        // The last outputs' terms added last: the rest is summed meanwhile.
        const __m128d first = _mm_add_pd(_mm_sub_pd(u, _mm_mul_pd(a2, y2)), _mm_mul_pd(a1, y1));
        const __m128d second = _mm_add_pd(_mm_sub_pd(v, _mm_mul_pd(c2, y2)), _mm_mul_pd(c1, y1));
        largest = _mm_max_pd(largest, _mm_andnot_pd(signBit, EstimateOutput<Design>(first, y1, y2)));
        largest = _mm_max_pd(largest, _mm_andnot_pd(signBit, EstimateOutput<Design>(second, first, y1)));
        y2 = first;
        y1 = second;
    }
    if (i < frames) {
        const __m128d y = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(load(p), b0), _mm_mul_pd(a2, y2)), _mm_mul_pd(a1, y1));
        largest = _mm_max_pd(largest, _mm_andnot_pd(signBit, EstimateOutput<Design>(y, y1, y2)));
        y2 = y1;
        y1 = y;
    }
    double lanes[2];
    _mm_storeu_pd(lanes, y1);
    a.y1 = lanes[0];
    b.y1 = lanes[1];
    _mm_storeu_pd(lanes, y2);
    a.y2 = lanes[0];
    b.y2 = lanes[1];
    _mm_storeu_pd(lanes, largest);
    return !(lanes[0] <= level && lanes[1] <= level);
}

template <int Design>
bool EstimateReaches(FilterEstimate* estimates, int32_t channels, const int32_t* samples, int32_t frames, double level)
{
    bool reaches = false;
    int32_t j = 0;
    for (; j + 1 < channels; j += 2)
        reaches |= EstimatePairReaches<Design>(estimates[j], estimates[j + 1], channels, samples + j, frames, level);
    if (j < channels) {
        const int32_t* p = samples + j;
        for (int32_t i = 0; i < frames; ++i, p += channels)
            reaches |= !(std::fabs(FilterEstimateTick(*p, &estimates[j])) <= level);
    }
    return reaches;
}

}  // namespace

bool FilterEstimateReaches(FilterEstimate* estimates, int32_t channels, const int32_t* samples, int32_t frames,
                           double level)
{
    switch (channels > 0 ? estimates[0].section.design : -1) {
    case FilterLowPass:
        return EstimateReaches<FilterLowPass>(estimates, channels, samples, frames, level);
    case FilterBandPass:
        return EstimateReaches<FilterBandPass>(estimates, channels, samples, frames, level);
    case FilterHighPass:
        return EstimateReaches<FilterHighPass>(estimates, channels, samples, frames, level);
    default:
        return false;
    }
}

int32_t FilterSectionTick(int32_t x, FilterSection* section)
{
    return g_useSse ? FilterSectionTickSse(x, section) : FilterSectionTickX87(x, section);
}

void FilterSectionUseSse(int useSse)
{
    g_useSse = useSse ? 1 : 0;
}

int FilterSectionUsesSse()
{
    return g_useSse;
}
