#include "engine/DistortionEffect.h"

#include "engine/EffectMath.h"
#include "engine/OfflineBlock.h"

namespace {

const float kTwoPow31 = 2147483648.0f;

float LimitToFullScale(float v)
{
    if (v > 2147483646.0f)
        return kTwoPow31;
    if (v < -2147483646.0f)
        return -kTwoPow31;
    return v;
}

// Writes shape(sample, frame) for each source sample (full 32-bit scale).
template <typename Shape>
AudioError ClipPass(AudioObject* src, AudioObject* dst, Shape shape)
{
    if (!src || !dst || !src->format)
        return AudioCallerError;
    return OfflineSamplePass(src, dst, shape);
}

}  // namespace

AudioError GainClipProcess(AudioObject* src, AudioObject* dst, float drive, float level)
{
    // The conversion is done in double so that full scale becomes
    // 0x7FFFFFFF, never a wrapped negative value.
    return ClipPass(src, dst, [drive, level](int32_t sample, int32_t) {
        return TruncToInt(static_cast<double>(LimitToFullScale(sample * drive)) * level);
    });
}

AudioError AlternatingGainClipProcess(AudioObject* src, AudioObject* dst, float drive, float level)
{
    return ClipPass(src, dst, [drive, level](int32_t sample, int32_t frame) {
        const float gain = frame % 2 == 0 ? 1.0f + drive : 1.0f - drive;
        return TruncToInt(LimitToFullScale(sample * gain * level));
    });
}

AudioError DistortionEffectProcess(AudioObject* src, AudioObject* dst, float drive, float level, int16_t mode)
{
    return mode == 1 ? AlternatingGainClipProcess(src, dst, drive, level) : GainClipProcess(src, dst, drive, level);
}
