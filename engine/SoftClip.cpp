/*
 * Limits samples to full scale in three zones, mirrored for negative input: unchanged up to the
 * knee, compressed between knee and limit, flat beyond. The setters replace one shared settings
 * object, which each sample call reads. Nothing is remembered between samples, so new settings act
 * from the next call.
 */
#include "engine/SoftClip.h"

#include "engine/EffectMath.h"

namespace {

SoftClipSettings MakeSettings(double knee, double limit)
{
    SoftClipSettings s;
    s.positiveKnee = TruncToInt(knee * kWorkingFullScale);
    s.negativeKnee = -s.positiveKnee;
    s.positiveLimit = TruncToInt(limit * kWorkingFullScale);
    s.negativeLimit = -s.positiveLimit;
    s.span = s.positiveLimit - s.positiveKnee;
    return s;
}

// One set for the engine, used only by the thread that runs the processors.
SoftClipSettings g_softClip = MakeSettings(0.95, 1.1);

// The knee-to-limit range compressed linearly onto knee .. full scale.
int32_t Compress(int32_t magnitude)
{
    const SoftClipSettings& s = g_softClip;
    if (s.span <= 0)
        return kWorkingFullScale;
    // With knee 0.95 and limit 1.1, an input at 1.025 of full scale is halfway, giving about
    // 0.975.
    const float fraction = static_cast<float>(magnitude - s.positiveKnee) / static_cast<float>(s.span);
    return s.positiveKnee + TruncToInt(static_cast<float>(kWorkingFullScale - s.positiveKnee) * fraction);
}

}  // namespace

void SoftClipDefaults()
{
    g_softClip = MakeSettings(0.95, 1.1);
}

void SetSoftClip(double knee, double limit)
{
    g_softClip = MakeSettings(knee, limit);
}

const SoftClipSettings& SoftClipCurrent()
{
    return g_softClip;
}

int32_t SoftClipSample(int32_t x)
{
    const SoftClipSettings& s = g_softClip;
    if (x > s.positiveLimit)
        return kWorkingFullScale;
    if (x < s.negativeLimit)
        return -kWorkingFullScale;
    int32_t y = x;
    if (x > s.positiveKnee)
        y = Compress(x);
    else if (x < s.negativeKnee)
        y = -Compress(-x);
    // Matters when the knee lies above full scale: with knee 1.2 and limit 1.5, an input at 1.1
    // arrives here unchanged.
    if (y > kWorkingFullScale)
        return kWorkingFullScale;
    if (y < -kWorkingFullScale)
        return -kWorkingFullScale;
    return y;
}
