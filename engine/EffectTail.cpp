#include "engine/EffectTail.h"

#include <cmath>

#include "common/Saturate.h"

namespace {

// A count of samples: truncated, at least 0, at most the int32 range.
int64_t ClampCount(double value)
{
    return value > 0.0 ? TruncToInt(value) : 0;
}

}  // namespace

int32_t EchoTailPasses(float feedback, float threshold)
{
    if (!(feedback > 0.0f))
        return 1;
    if (feedback >= 1.0f || !(threshold > 0.0f))
        return kEchoEndlessPasses;
    const double passes = std::log(threshold) / std::log(feedback) + 0.5;
    if (passes >= kEchoEndlessPasses)
        return kEchoEndlessPasses;
    return passes > 0.0 ? static_cast<int32_t>(passes) : 0;
}

int64_t AllPassTailExtra(int32_t longestLength, float gain, float threshold)
{
    if (longestLength <= 0)
        return 0;
    if (!(gain > 0.0f))
        return longestLength;
    if (gain >= 1.0f || !(threshold > 0.0f))
        return INT32_MAX;
    return ClampCount(longestLength * std::log(threshold) / std::log(gain));
}

int64_t SecondsToSamples(float rate, float seconds)
{
    // The product is rounded to single precision first, as the lengths have
    // always been computed: 1000 Hz x 0.01 s is 10 samples, not 9.
    const float samples = rate * seconds;
    return ClampCount(samples);
}

int32_t BoundedTailTotal(int32_t n, float rate, float seconds, int64_t extra)
{
    int64_t tail = SecondsToSamples(rate, seconds);
    if (extra < tail)
        tail = extra < 0 ? 0 : extra;
    const int64_t total = static_cast<int64_t>(n) + tail;
    return ClampToInt32(total);
}
