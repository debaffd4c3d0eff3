/*
 * Smooths a run of points in place; the end values and slopes are taken before the loop overwrites
 * them, and fewer than three points stay as they are.
 */
#include "engine/HermiteSmooth.h"

#include "engine/EffectMath.h"

void HermiteSmooth(int32_t* p, int count)
{
    if (count < 3)
        return;
    const float y0 = static_cast<float>(p[0]);
    const float y1 = static_cast<float>(p[count - 1]);
    const float h = 1.0f / static_cast<float>(count - 1);
    // The 64-bit difference cannot overflow. Dividing by h gives the slope over t in 0 .. 1: five
    // points starting 0, 10 give 40.
    const float m0 = static_cast<float>(p[1] - static_cast<int64_t>(p[0])) / h;
    const float m1 = static_cast<float>(p[count - 1] - static_cast<int64_t>(p[count - 2])) / h;
    const float c2 = -3.0f * y0 - 2.0f * m0 + 3.0f * y1 - m1;
    const float c3 = 2.0f * y0 + m0 - 2.0f * y1 + m1;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        p[i] = TruncToInt(((c3 * t + c2) * t + m0) * t + y0);
    }
}
