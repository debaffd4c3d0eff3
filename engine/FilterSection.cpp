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
