/*
 * Runs recursive filters over a source, at a fixed frequency or at one that moves from sample to
 * sample. The moving kinds share one loop that asks a callback for the normalised frequency,
 * redesigns the section and filters the sample; the callbacks carry state, so they depend on being
 * called once per sample in order. The fixed two-pole kind gives each channel its own section and
 * can stream long sources, while the one-pole kind works on the 32-bit scale without the limiter.
 */
#include "engine/OfflineFilters.h"

#include <cmath>
#include <vector>

#include "common/MathConstants.h"
#include "engine/EffectMath.h"
#include "engine/FilterSection.h"
#include "engine/Lfo.h"
#include "engine/OfflineBlock.h"
#include "engine/OnePoleLowpass.h"

namespace {


// The sweeps keep the normalised frequency within 0 .. 0.5.
float ClampFrequency(float f)
{
    // Written as a negated test so that NaN also ends up at 0.
    if (!(f > 0.0f))
        return 0.0f;
    return f > 0.5f ? 0.5f : f;
}

FilterSection NewSection(int design)
{
    FilterSection section = {design, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    return section;
}

// One section over every sample in stream order, redesigned before each
// sample at the frequency that frequencyAt(index, raw sample) returns.
template <typename FrequencyAt>
AudioError Sweep(AudioObject* src, AudioObject* dst, int design, float resonance, float gain, FrequencyAt frequencyAt)
{
    EffectBlockShape shape;
    if (!dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    FilterSection section = NewSection(design);
    return OfflineRunWorking(src, dst, shape, shape.length, [&](int32_t* buf) {
        for (int32_t i = 0; i < shape.length; ++i) {
            // The callback runs before buf[i] is replaced, so it sees the unfiltered sample.
            FilterSectionDesign(frequencyAt(i, buf[i]), resonance, gain, &section);
            buf[i] = FilterSectionTickX87(buf[i], &section);
        }
    });
}

}  // namespace

AudioError TwoPoleFilterProcess(AudioObject* src, AudioObject* dst, int design, float frequency, float resonance,
                                float gain)
{
    return TwoPoleFilterProcessHoldingUpTo(src, dst, design, frequency, resonance, gain, kOfflineFilterWholeSamples);
}

AudioError TwoPoleFilterProcessHoldingUpTo(AudioObject* src, AudioObject* dst, int design, float frequency,
                                           float resonance, float gain, int32_t wholeUpTo)
{
    EffectBlockShape shape;
    if (!dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    if (design != FilterLowPass && design != FilterBandPass && design != FilterHighPass)
        return TwoPoleFilterProcessReference(src, dst, design, frequency, resonance, gain);
    FilterSection designed = NewSection(design);
    FilterSectionDesign(frequency / shape.rate, resonance, gain, &designed);
    // The trial pass only asks whether a filtered sample passes the
    // limiter's ceiling. Where the estimate of the outputs keeps its bound's
    // distance from the ceiling, none does; one that comes nearer stands as
    // a sample past the ceiling, and the whole-buffer pass filters exactly.
    const double bound = FilterEstimateErrorBound(designed);
    // An estimate within level puts the exact output within the ceiling: a bound of 100 gives a
    // level of 8388507. With a negative bound or a level not above 0, the trial filters exactly
    // instead.
    const double level = kOfflineCeiling - bound;
    return OfflineRunStreamed(src, dst, shape, [&](bool trial) {
        // Each pass from rest; a partial frame at the end passes unfiltered.
        return [sections = std::vector<FilterSection>(static_cast<size_t>(shape.channels), designed),
                estimates = std::vector<FilterEstimate>(static_cast<size_t>(shape.channels), FilterEstimateFrom(designed)),
                estimated = trial && bound >= 0.0 && level > 0.0, level,
                channels = shape.channels](int32_t* samples, int32_t count) mutable {
            // The captured sections keep their memories from block to block within a pass. The
            // division drops a partial frame: 7 samples in stereo are 3 frames.
            const int32_t frames = count / channels;
            if (!estimated) {
                FilterSectionRunX87Channels(sections.data(), channels, samples, frames);
                return;
            }
            const bool reaches = FilterEstimateReaches(estimates.data(), channels, samples, frames, level);
            // Cleared so that unfiltered input at -8388608 is not taken for a filtered sample past
            // the ceiling. A trailing partial frame stays, since the writing pass leaves it
            // unfiltered too.
            for (int32_t i = 0; i < frames * channels; ++i)
                samples[i] = 0;
            // 8388608 is the smallest positive value that OfflinePassesCeiling reports; it serves
            // as a signal and is not written out.
            if (reaches && frames > 0)
                samples[0] = kOfflineCeiling + 1;
        };
    }, wholeUpTo);
}

AudioError TwoPoleFilterProcessReference(AudioObject* src, AudioObject* dst, int design, float frequency,
                                         float resonance, float gain)
{
    EffectBlockShape shape;
    if (!dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    const int32_t c = shape.channels;
    return OfflineRunWorking(src, dst, shape, shape.length, [&](int32_t* buf) {
        for (int32_t j = 0; j < c; ++j) {
            // A fresh section for each channel, since its memory must follow that channel's
            // samples alone.
            FilterSection section = NewSection(design);
            FilterSectionDesign(frequency / shape.rate, resonance, gain, &section);
            for (int32_t i = 0; i < shape.frames; ++i)
                buf[i * c + j] = FilterSectionTickX87(buf[i * c + j], &section);
        }
    });
}

AudioError LfoFilterSweepProcess(AudioObject* src, AudioObject* dst, int design, float centre, float resonance,
                                 float gain, float lfoRate, float range, float* lfoPhase, int lfoShape)
{
    if (!src || !src->format)
        return AudioCallerError;
    const float rate = AudioObjectGetRate(src);
    Lfo lfo;
    LfoInitShape(&lfo, lfoShape, lfoRate, rate, lfoPhase ? *lfoPhase : 0.0f);
    const AudioError status = Sweep(src, dst, design, resonance, gain, [&](int32_t, int32_t) {
        const float m = LfoTick(&lfo);
        // An m of 0.5 gives the centre; with centre 1000, range 500 and m 0.75 the filter sits at
        // 1250 Hz, before the division by the rate.
        return ClampFrequency((range / rate) * (2.0f * m - 1.0f) + centre / rate);
    });
    // Written back whatever Sweep returned, for the next call to start from.
    if (lfoPhase)
        *lfoPhase = lfo.value;
    return status;
}

AudioError EnvelopeFilterProcess(AudioObject* src, AudioObject* dst, int design, float base, float resonance,
                                 float gain, float sensitivity)
{
    if (!src || !src->format)
        return AudioCallerError;
    const float rate = AudioObjectGetRate(src);
    const float k = static_cast<float>(1.0 - (40.0f / rate) / kPi);
    float envelope = 0.0f;
    return Sweep(src, dst, design, resonance, gain, [&](int32_t, int32_t working) {
        // The level of the 32-bit sample (exact for 8-, 16- and 24-bit sources).
        const float level = static_cast<float>(std::fabs(static_cast<double>(FromWorkingRange(working))) / 2147483647.0);
        // One envelope follows the samples of all channels in stream order. With e 0.5,
        // sensitivity 4000 and base 200, the filter sits at 2200 Hz.
        const float e = OnePoleLowpass(level, &envelope, k);
        return ClampFrequency((sensitivity / rate) * e + base / rate);
    });
}

AudioError ExpFilterSweepProcess(AudioObject* src, AudioObject* dst, int design, float start, float end,
                                 float resonance, float gain)
{
    if (!src || !src->format)
        return AudioCallerError;
    const float rate = AudioObjectGetRate(src);
    const int32_t n = AudioObjectGetLength(src);
    float f = start / rate;
    // The (n - 1)th root of end / start, so the last sample gets end: 100 to 800 Hz over 4 samples
    // gives g 2 and the steps 100, 200, 400, 800. Both ends must be above 0 for the logarithm; a
    // single sample would divide by 0.
    const float g = n > 1 ? static_cast<float>(std::exp(std::log(end / start) / (n - 1))) : 1.0f;
    return Sweep(src, dst, design, resonance, gain, [&](int32_t, int32_t) {
        // The step is made for the next sample, so the first one is filtered at start itself.
        const float current = f;
        f = ClampFrequency(f * g);
        return current;
    });
}

AudioError OnePoleFilterProcess(AudioObject* src, AudioObject* dst, float cutoff)
{
    if (!src || !dst || !src->format)
        return AudioCallerError;
    const float k = OnePoleCoefficient(cutoff, AudioObjectGetRate(src));
    float memory = 0.0f;
    // One memory runs through the samples in stream order, interleaved channels included.
    return OfflineSamplePass(src, dst, [&](int32_t sample, int32_t) {
        return TruncToInt(OnePoleLowpass(static_cast<float>(sample), &memory, k));
    });
}
