/*
 * Multiplies the frames of a sound by a gain that rises, holds, falls and rests at zero, cycle
 * after cycle. Both entry points check their arguments first, then hand GatePass a lambda;
 * GatePass reads the whole source into one buffer, runs the lambda on it in place and writes the
 * result. The steady gate builds one GatePhases and finds its place in it by modulo, while the
 * sweep builds a new one for each cycle.
 */
#include "engine/GateEffect.h"

#include "engine/EffectBlock.h"
#include "engine/EffectMath.h"
#include "engine/EffectTail.h"
#include "engine/OfflineBlock.h"

namespace {

struct GatePhases {
    int64_t attack;
    int64_t hold;
    int64_t release;
    int64_t silence;

    int64_t Cycle() const { return attack + hold + release + silence; }

    // Gain at step pos of the cycle; a cycle without length holds the level.
    double Gain(int64_t pos, float level) const
    {
        if (Cycle() <= 0)
            return level;
        // With pos counted from 0, a phase of length 0 is skipped, so neither division meets a
        // zero. For attack 100, hold 200, release 100 and level 0.8, pos 50 gives 0.4; pos 350 is
        // 50 into the release and gives 0.4 again.
        if (pos < attack)
            return static_cast<double>(level) * pos / attack;
        pos -= attack;
        if (pos < hold)
            return level;
        pos -= hold;
        if (pos < release)
            return static_cast<double>(level) * (release - pos) / release;
        return 0.0;
    }
};

void ApplyGain(int32_t* frame, int32_t channels, double gain)
{
    // One gain for all channels keeps the frame's balance; a gain within 0 .. 1 cannot push a
    // sample out of the 32-bit range.
    for (int32_t j = 0; j < channels; ++j)
        frame[j] = TruncToInt(frame[j] * gain);
}

bool LevelInRange(float level)
{
    // A NaN level fails both comparisons and is refused.
    return level >= 0.0f && level <= 1.0f;
}

// Reads the whole source, lets shape change the frames in place and writes it.
template <typename Shape>
AudioError GatePass(AudioObject* src, AudioObject* dst, const EffectBlockShape& shape, Shape apply)
{
    OfflineBuffer buffer(shape.length);
    if (!buffer.ok()) {
        // The destination is finished on this early exit too, as after a failed read or write.
        AudioObjectFinishWrite(dst);
        return AudioOutOfMemory;
    }
    AudioError status = OfflineRead(src, buffer.data(), shape.length);
    if (status == AudioOk) {
        apply(buffer.data());
        status = OfflineWrite(dst, buffer.data(), shape.length);
    }
    AudioObjectFinishWrite(dst);
    return status;
}

GatePhases SweepPhases(int64_t period, float attackFraction, float silenceFraction)
{
    GatePhases p;
    p.silence = TruncToInt(silenceFraction * period);
    const int64_t gate = period - p.silence;
    p.attack = p.release = TruncToInt(attackFraction * gate);
    // Hold takes what truncation leaves, so the phases add up to the period: 1000 with attack 0.25
    // and silence 0.5 gives 125, 250, 125 and 500. An attack fraction above 0.5 would make it
    // negative.
    p.hold = gate - 2 * p.attack;
    return p;
}

}  // namespace

AudioError GateProcess(AudioObject* src, AudioObject* dst, float level, float attack, float hold, float release,
                       float silence, float offset)
{
    EffectBlockShape shape;
    if (!dst || !EffectShapeOf(src, &shape) || !AudioObjectSameFormat(src, dst) || !LevelInRange(level))
        return AudioCallerError;
    GatePhases phases;
    phases.attack = SecondsToSamples(shape.rate, attack);
    phases.hold = SecondsToSamples(shape.rate, hold);
    phases.release = SecondsToSamples(AudioObjectGetRate(dst), release);
    phases.silence = SecondsToSamples(shape.rate, silence);
    const int64_t start = offset != 0.0f ? SecondsToSamples(shape.rate, offset) : 0;
    return GatePass(src, dst, shape, [&](int32_t* buf) {
        const int64_t cycle = phases.Cycle();
        for (int32_t i = 0; i < shape.frames; ++i) {
            // With start 100 and a cycle of 500, frame 450 is at pos 50. The test avoids a modulo
            // by zero; Gain then returns the level.
            const int64_t pos = cycle > 0 ? (start + i) % cycle : 0;
            ApplyGain(buf + static_cast<size_t>(i) * shape.channels, shape.channels, phases.Gain(pos, level));
        }
    });
}

AudioError GateSweepProcess(AudioObject* src, AudioObject* dst, float level, float firstPeriod, float lastPeriod,
                            float attackFraction, float silenceFraction)
{
    EffectBlockShape shape;
    if (!dst || !EffectShapeOf(src, &shape) || !AudioObjectSameFormat(src, dst) || !LevelInRange(level) ||
        !(silenceFraction >= 0.0f && silenceFraction < 1.0f) || !(attackFraction > 0.0f && attackFraction <= 0.5f))
        return AudioCallerError;
    const int64_t p0 = SecondsToSamples(shape.rate, firstPeriod);
    const int64_t p1 = SecondsToSamples(shape.rate, lastPeriod);
    // Zero or negative when the source is no longer than the last period; the glide branch below
    // is then never taken, nor its division.
    const int64_t sweepFrames = shape.frames - p1;
    return GatePass(src, dst, shape, [&](int32_t* buf) {
        int64_t i = 0;
        while (i < shape.frames) {
            int64_t period = p1;
            // The period is fixed where a cycle starts. Gliding from 1000 to 200 over 10000 sweep
            // frames, a cycle starting at frame 5000 gets 1000 - 400 = 600.
            if (i == 0)
                period = p0;
            else if (i < sweepFrames)
                period = p0 + TruncToInt((p1 - p0) * (static_cast<float>(i) / static_cast<float>(sweepFrames)));
            if (period < 1)
                period = 1;  // every cycle advances, so the sweep always ends
            const GatePhases phases = SweepPhases(period, attackFraction, silenceFraction);
            for (int64_t pos = 0; pos < period && i < shape.frames; ++pos, ++i)
                ApplyGain(buf + static_cast<size_t>(i) * shape.channels, shape.channels, phases.Gain(pos, level));
        }
    });
}
