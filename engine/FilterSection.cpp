#include "engine/FilterSection.h"

#include <cmath>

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

}  // namespace

void FilterSectionRunX87Channels(FilterSection* sections, int32_t channels, int32_t* samples, int32_t frames)
{
    // One design for all the channels; an unknown one outputs zeros.
    switch (channels > 0 ? sections[0].design : -1) {
    case FilterLowPass:
        RunChannels<FilterLowPass>(sections, channels, samples, frames);
        break;
    case FilterBandPass:
        RunChannels<FilterBandPass>(sections, channels, samples, frames);
        break;
    case FilterHighPass:
        RunChannels<FilterHighPass>(sections, channels, samples, frames);
        break;
    default:
        for (int32_t i = 0; i < frames * channels; ++i)
            samples[i] = 0;
        break;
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
