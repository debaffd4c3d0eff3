/*
 * Adds to each input sample an earlier one read from a circular line, at a distance swept by an
 * LFO, and feeds part of it back into the line. ModDelayEffectProcess is the core: it creates the
 * state on first use, sets up the LFOs, reads a block, has RunFrames rework it in place and writes
 * it out. The flange and chorus calls only fix some of its arguments. Line, write position and LFO
 * records live in the state, so successive blocks of one stream must pass the same state with the
 * same channel count.
 */
#include "engine/ModDelayEffect.h"

#include <cstring>

#include "engine/EffectBlock.h"
#include "engine/EffectMath.h"
#include "engine/EffectTail.h"
#include "engine/SoftClip.h"

namespace {

const int kMaxVoices = 10;
const float kChorusDepth = 1.0f;  // the chorus always sweeps the whole delay

// (2 x rate x maximum delay + 1) frames, never fewer than two.
int64_t CapacityFor(float rate, int32_t channels, float maximumDelay)
{
    int64_t frames = SecondsToSamples(rate, 2.0f * maximumDelay) + 1;
    // RunFrames takes the longest delay as frames - 2, so two frames keep that bound from going
    // negative.
    if (frames < 2)
        frames = 2;
    return frames * (channels < 1 ? 1 : channels);
}

int64_t BytesFor(int64_t capacity)
{
    return static_cast<int64_t>(sizeof(ModDelayState)) + 4 * capacity;
}


// Starts the records from s->lfoPhase, so a rate change goes on from the phase the last successful
// block stored. Ten voices set records 1 to 9; two or fewer set record 1 alone.
void SetupLfos(ModDelayState* s, int voices, int shape, float lfoRate, float sampleRate)
{
    const int last = voices - 1 > 1 ? voices - 1 : 1;  // record 1 always drives the delay
    for (int v = 1; v <= last && v < kMaxVoices; ++v) {
        LfoInitShape(&s->delayLfo[v], shape, lfoRate, sampleRate, s->lfoPhase);
        LfoInitShape(&s->amplitudeLfo[v], shape, lfoRate, sampleRate, s->lfoPhase);
    }
    s->lfoRate = lfoRate;
}

// Linear blend of a sample and the one step places on, the same channel one frame older when step
// is the channel count. Values 100 and 200 with fraction 0.25 give 125.
int32_t Interpolate(const int32_t* line, int32_t capacity, int64_t at, int32_t step, float fraction)
{
    const int32_t a = line[at % capacity];
    const int32_t b = line[(at + step) % capacity];
    return TruncToInt(a + static_cast<float>(static_cast<int64_t>(b) - a) * fraction);
}

// Index w + 2k holds the stereo sample written k frames ago because the
// write position runs backwards.
void RunFrames(ModDelayState* s, int32_t* buf, int32_t frames, int32_t c, float delaySamples, float depth,
               float feedback)
{
    const int32_t capacity = s->capacity;
    // Interpolate also reads frame k + 1; this bound keeps that read at the oldest frame, short of
    // wrapping round to the slot being written.
    const float longest = static_cast<float>(capacity / c - 2);
    for (int32_t i = 0; i < frames; ++i) {
        const float m = LfoTick(&s->delayLfo[1]);
        // At m = 1 the delay is delaySamples whatever the depth; at m = 0 it is delaySamples (1 -
        // depth). With 480 samples, depth 0.5 and m = 0.5 it is 360.
        float d = delaySamples * (depth * m + 1.0f - depth);
        // Written as a negation so that a NaN also becomes 0 before the conversion to int.
        if (!(d > 0.0f))
            d = 0.0f;
        else if (d > longest)
            d = longest;
        const int32_t k = static_cast<int32_t>(d);
        const float f = d - static_cast<float>(k);
        const int64_t w = s->writePosition;
        for (int32_t j = 0; j < c; ++j) {
            const int32_t delayed = Interpolate(s->buffer, capacity, w + static_cast<int64_t>(c) * k + j, c, f);
            const int32_t x = buf[i * c + j];
            s->buffer[(w + j) % capacity] = TruncToInt(x + feedback * delayed);
            // A double holds the sum of two int32 values exactly, where int32 could overflow and
            // float would round.
            buf[i * c + j] = TruncToInt(static_cast<double>(x) + delayed);
        }
        // One frame back, wrapping from 0 to the last whole frame: capacity 8 in stereo gives 0,
        // 6, 4, 2, 0. This needs a capacity that is a multiple of c.
        s->writePosition -= c;
        if (s->writePosition < 0)
            s->writePosition = capacity - c;
    }
}

}  // namespace

int32_t ModDelaySizeFor(float delay, int16_t channels, int32_t rate)
{
    if (channels < 1)
        return 0;
    return ClampToInt32(BytesFor(CapacityFor(static_cast<float>(rate), channels, delay)));
}

int32_t ModDelaySize(const ModDelayState* state)
{
    return state ? ClampToInt32(BytesFor(state->capacity)) : 0;
}

ModDelayState* ModDelayPlace(void* memory, size_t bytes, float rate, int16_t channels, float depth, float delay,
                             float maximumDelay)
{
    if (!memory || channels < 1 || reinterpret_cast<uintptr_t>(memory) % alignof(ModDelayState) != 0)
        return nullptr;
    const int64_t capacity = CapacityFor(rate, channels, maximumDelay);
    const int64_t needed = BytesFor(capacity);
    // Passing this test also proves that capacity fits the int32 field below.
    if (needed > 2147483647 || static_cast<uint64_t>(needed) > bytes)
        return nullptr;
    // Zeroing gives a silent line and configured = 0, so the first block sets up the LFOs.
    std::memset(memory, 0, static_cast<size_t>(needed));
    ModDelayState* s = static_cast<ModDelayState*>(memory);
    s->buffer = reinterpret_cast<int32_t*>(s + 1);
    s->capacity = static_cast<int32_t>(capacity);
    const int64_t length = (SecondsToSamples(rate, delay * (depth + 1.0f)) + 1) * channels;
    s->length = static_cast<int32_t>(length < capacity ? length : capacity);
    return s;
}

ModDelayState* ModDelayNew(AudioObject* src, float depth, float delay)
{
    if (!src || !src->format)
        return nullptr;
    const float rate = AudioObjectGetRate(src);
    const int16_t channels = AudioObjectGetChannels(src);
    if (channels < 1)
        return nullptr;
    // Sized for the longest delay, not the one asked for, so later blocks can change the delay
    // without a new state.
    const int64_t bytes = BytesFor(CapacityFor(rate, channels, kModDelayMaximum));
    return EffectStateNew<ModDelayState>(bytes, [&](void* memory, size_t size) {
        return ModDelayPlace(memory, size, rate, channels, depth, delay, kModDelayMaximum);
    });
}

// Leaves configured alone, so the LFO records run on from where they are; ModDelayRestart makes
// them start again.
void ModDelayReset(ModDelayState* state)
{
    if (!state)
        return;
    state->writePosition = 0;
    state->lfoPhase = 0.0f;
    std::memset(state->buffer, 0, sizeof(int32_t) * static_cast<size_t>(state->capacity));
}

void ModDelayRestart(ModDelayState* state)
{
    if (!state)
        return;
    ModDelayReset(state);
    state->configured = 0;
}

void ModDelayFree(ModDelayState* state)
{
    AudioFree(state);  // record and buffer are one allocation
}

AudioError ModDelayEffectProcess(ModDelayState** state, AudioObject* src, AudioObject* dst, int voices,
                                 float feedback, float depth, float delay, float /*ignored*/, float lfoRate,
                                 float* lfoPhase, int lfoShape, int /*ignored2*/, int32_t* scratch)
{
    SoftClipDefaults();
    EffectBlockShape shape;
    if (!state || !dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    if (voices > kMaxVoices)
        voices = kMaxVoices;
    if (!(delay > 0.0f))
        delay = 0.0f;
    else if (delay > kModDelayMaximum)
        delay = kModDelayMaximum;
    if (!*state) {
        *state = ModDelayNew(src, depth, delay);
        if (!*state)
            return AudioOutOfMemory;
    }
    ModDelayState* s = *state;
    if (!s->configured) {
        // The caller's phase is read only at this set-up; later blocks just write to it.
        if (lfoPhase)
            s->lfoPhase = *lfoPhase;
        SetupLfos(s, voices, lfoShape, lfoRate, shape.rate);
        s->configured = 1;
    } else if (lfoRate != s->lfoRate) {
        SetupLfos(s, voices, lfoShape, lfoRate, shape.rate);
    }
    const float delaySamples = shape.rate * delay;

    EffectWorkBuffer work(scratch, shape.length, shape.length);
    if (!work.ok()) {
        AudioObjectFinishWrite(dst);
        return AudioOutOfMemory;
    }
    int32_t* buf = work.data();
    int32_t got = 0;
    AudioError status = EffectReadBlock(src, buf, shape.length, &got);
    if (status == AudioOk) {
        RunFrames(s, buf, shape.frames, shape.channels, delaySamples, depth, feedback);
        status = EffectWriteBlock(dst, buf, shape.length);
        if (status == AudioOk) {
            // Stored only after a good write; on a failed one the line and the LFO have already
            // moved on but the saved phase has not.
            s->lfoPhase = s->delayLfo[1].value;
            if (lfoPhase)
                *lfoPhase = s->lfoPhase;
        }
    }
    AudioObjectFinishWrite(dst);
    return status;
}

AudioError FlangeEffectProcess(ModDelayState** state, AudioObject* src, AudioObject* dst, float feedback,
                               float depth, float delay, float lfoRate, float* lfoPhase, int lfoShape, int ignored,
                               int32_t* scratch)
{
    // Two voices make SetupLfos fill record 1 alone, the one RunFrames ticks.
    return ModDelayEffectProcess(state, src, dst, 2, feedback, depth, delay, 0.0f, lfoRate, lfoPhase, lfoShape,
                                 ignored, scratch);
}

AudioError FlangeEffectProcessNoScratch(ModDelayState** state, AudioObject* src, AudioObject* dst, float feedback,
                                        float depth, float delay, float lfoRate, float* lfoPhase, int lfoShape)
{
    return FlangeEffectProcess(state, src, dst, feedback, depth, delay, lfoRate, lfoPhase, lfoShape, 0, nullptr);
}

AudioError ChorusEffectProcess(ModDelayState** state, AudioObject* src, AudioObject* dst, int voices,
                               float feedback, float delay, float ignored, float lfoRate, int lfoShape, int ignored2,
                               int32_t* scratch)
{
    // With no phase pointer a new state starts at phase 0, and later set-ups use the state's own
    // phase.
    return ModDelayEffectProcess(state, src, dst, voices, feedback, kChorusDepth, delay, ignored, lfoRate, nullptr,
                                 lfoShape, ignored2, scratch);
}

ModDelayState* ChorusStateNew(AudioObject* src, float delay)
{
    return ModDelayNew(src, kChorusDepth, delay);
}

void ChorusStateFree(ModDelayState* state)
{
    ModDelayFree(state);
}
