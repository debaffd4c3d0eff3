#include "engine/DistortionEffect.h"

#include "engine/EffectMath.h"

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

// Reads the source one sample at a time (full 32-bit scale) and writes
// shape(sample, frame) for each. The end of the source ends the pass quietly.
template <typename Shape>
AudioError ClipPass(AudioObject* src, AudioObject* dst, Shape shape)
{
    if (!src || !dst || !src->format)
        return AudioCallerError;
    const int32_t channels = AudioObjectGetChannels(src) > 0 ? AudioObjectGetChannels(src) : 1;
    const int32_t length = AudioObjectGetLength(src);
    AudioError status = AudioOk;
    for (int32_t i = 0; i < length; ++i) {
        int32_t sample = 0;
        status = AudioObjectReadOne(src, &sample);
        if (status != AudioOk)
            break;
        const int32_t out = shape(sample, i / channels);
        status = AudioObjectWriteOne(dst, &out);
        if (status != AudioOk)
            break;
    }
    if (status == AudioEndOfFile)
        status = AudioOk;
    AudioObjectFinishWrite(dst);
    return status;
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
