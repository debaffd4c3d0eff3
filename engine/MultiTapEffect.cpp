/*
 * Sends a block through a chain of delay taps, each with its own ring buffer, gain and damping
 * value, and can let the chain ring on afterwards as a fading tail. MultiTapEffectProcess creates
 * the state on first use, lays gains or delays out again when their leading value changes, runs
 * the block in place, writes it, and then produces the tail piece by piece. Rings, positions and
 * damping stay in the state, so consecutive blocks continue one sound. BytesFor and
 * MultiTapStatePlace must agree on the layout of the state's single allocation.
 */
#include "engine/MultiTapEffect.h"

#include <cstring>

#include "engine/EffectBlock.h"
#include "engine/EffectMath.h"
#include "engine/EffectTail.h"
#include "engine/OnePoleLowpass.h"
#include "engine/SoftClip.h"

namespace {

const int32_t kMaxTaps = 64;

int32_t Clamp32(int64_t value)
{
    return static_cast<int32_t>(value > 2147483647 ? 2147483647 : value);
}

// A tap holds rate x delay frames of every channel, at least one frame.
int64_t TapLength(float rate, float delay, int32_t channels)
{
    const int64_t frames = SecondsToSamples(rate, delay);
    return (frames < 1 ? 1 : frames) * channels;
}

int64_t PerTapBytes()
{
    return static_cast<int64_t>(sizeof(MultiTapLine)) + 3 * static_cast<int64_t>(sizeof(float));
}

// Steps through the delays by the same products as MultiTapStatePlace, so the sum matches the
// cells handed out there. Two stereo taps at 48000 Hz, delay 0.5 and ratio 0.5, take 48000 + 24000
// cells, or 288000 bytes, besides record and tables.
int64_t BytesFor(float rate, int32_t channels, int32_t taps, float firstDelay, float delayRatio)
{
    int64_t bytes = static_cast<int64_t>(sizeof(MultiTapState)) + taps * PerTapBytes();
    float delay = firstDelay;
    for (int32_t i = 0; i < taps; ++i) {
        bytes += 4 * TapLength(rate, delay, channels);
        delay *= delayRatio;
    }
    return bytes;
}

// Each gain is the ratio times the one before: 0.8 with ratio 0.5 gives 0.8, 0.4, 0.2. firstGain
// is kept so that MultiTapEffectProcess can notice a change.
void LayOutGains(MultiTapState* s, float firstGain, float gainRatio)
{
    s->firstGain = firstGain;
    for (int32_t i = 0; i < s->tapCount; ++i)
        s->gains[i] = i == 0 ? firstGain : gainRatio * s->gains[i - 1];
}

void LayOutDelays(MultiTapState* s, float rate, int32_t channels, float firstDelay, float delayRatio)
{
    s->delay = firstDelay;
    for (int32_t i = 0; i < s->tapCount; ++i) {
        s->delays[i] = i == 0 ? firstDelay : delayRatio * s->delays[i - 1];
        MultiTapLine& tap = s->taps[i];
        const int64_t length = TapLength(rate, s->delays[i], channels);
        // A tap keeps the buffer of its creation; a longer delay is cut to it.
        tap.length = static_cast<int32_t>(length < tap.capacity ? length : tap.capacity);
        // A shortened tap may leave its position past the new end, outside the ring; one still
        // inside stays put.
        if (tap.position >= tap.length)
            tap.position = 0;
    }
}

}  // namespace

int32_t MultiTapStateSizeFor(float delay, int32_t taps, int32_t channels, int32_t rate)
{
    if (taps < 0 || channels < 1)
        return 0;
    // Ratio 1 gives every tap the full first delay, which also covers any ratio from 0 to 1.
    return Clamp32(BytesFor(static_cast<float>(rate), channels, taps, delay, 1.0f));
}

int32_t MultiTapStateSize(const MultiTapState* state)
{
    if (!state)
        return 0;
    int64_t bytes = static_cast<int64_t>(sizeof(MultiTapState)) + state->tapCount * PerTapBytes();
    // Counts capacities, not current lengths, so the answer stays the same after LayOutDelays has
    // shortened a tap.
    for (int32_t i = 0; i < state->tapCount; ++i)
        bytes += 4 * static_cast<int64_t>(state->taps[i].capacity);
    return Clamp32(bytes);
}

MultiTapState* MultiTapStatePlace(void* memory, size_t bytes, float rate, int32_t channels, int32_t taps,
                                  float firstGain, float gainRatio, float firstDelay, float delayRatio)
{
    if (!memory || channels < 1 || taps < 0 || taps > kMaxTaps ||
        reinterpret_cast<uintptr_t>(memory) % alignof(MultiTapState) != 0)
        return nullptr;
    const int64_t needed = BytesFor(rate, channels, taps, firstDelay, delayRatio);
    if (needed > 2147483647 || static_cast<uint64_t>(needed) > bytes)
        return nullptr;
    std::memset(memory, 0, static_cast<size_t>(needed));
    MultiTapState* s = static_cast<MultiTapState*>(memory);
    s->tapCount = taps;
    // Order in the block: record, tap records, gains, delays, damping, then the sample cells. The
    // parts holding pointers come first, so the 4-byte ones after them need no padding.
    s->taps = reinterpret_cast<MultiTapLine*>(s + 1);
    s->gains = reinterpret_cast<float*>(s->taps + taps);
    s->delays = s->gains + taps;
    s->damping = s->delays + taps;
    int32_t* cells = reinterpret_cast<int32_t*>(s->damping + taps);
    float delay = firstDelay;
    for (int32_t i = 0; i < taps; ++i) {
        const int64_t length = TapLength(rate, delay, channels);
        s->taps[i].samples = cells;
        s->taps[i].capacity = static_cast<int32_t>(length);
        cells += length;
        delay *= delayRatio;
    }
    LayOutGains(s, firstGain, gainRatio);
    // Comes after the capacities are set, because LayOutDelays cuts each length to its tap's
    // capacity, which is 0 before the loop above.
    LayOutDelays(s, rate, channels, firstDelay, delayRatio);
    return s;
}

MultiTapState* MultiTapStateNew(AudioObject* src, int32_t taps, float firstGain, float gainRatio, float firstDelay,
                                float delayRatio)
{
    if (!src || !src->format || taps < 0 || taps > kMaxTaps)
        return nullptr;
    const float rate = AudioObjectGetRate(src);
    const int32_t channels = AudioObjectGetChannels(src);
    if (channels < 1)
        return nullptr;
    const int64_t bytes = BytesFor(rate, channels, taps, firstDelay, delayRatio);
    return EffectStateNew<MultiTapState>(bytes, [&](void* memory, size_t size) {
        return MultiTapStatePlace(memory, size, rate, channels, taps, firstGain, gainRatio, firstDelay, delayRatio);
    });
}

void MultiTapStateReset(MultiTapState* state)
{
    if (!state)
        return;
    for (int32_t i = 0; i < state->tapCount; ++i) {
        MultiTapLine& tap = state->taps[i];
        // Clears the whole capacity, as a later, longer delay can bring cells past the current
        // length back into use.
        std::memset(tap.samples, 0, sizeof(int32_t) * static_cast<size_t>(tap.capacity));
        tap.position = 0;
    }
}

// Also clears the damping memory, which MultiTapStateReset leaves as it was.
void MultiTapStateRestart(MultiTapState* state)
{
    if (!state)
        return;
    MultiTapStateReset(state);
    for (int32_t i = 0; i < state->tapCount; ++i)
        state->damping[i] = 0.0f;
}

void MultiTapStateFree(MultiTapState* state)
{
    AudioFree(state);  // record, tables and taps are one allocation
}

int32_t MultiTapTailLength(AudioObject* src, MultiTapState* state, int tail, float threshold, float seconds)
{
    EffectBlockShape shape;
    if (!EffectShapeOf(src, &shape))
        return 0;
    int64_t extra = 0;
    if (tail && state && state->tapCount > 0) {
        const int32_t longest = AllPassLongestLine(state->taps, state->tapCount);
        // Measured on the line's current length rather than its capacity, so changed delays have
        // to be laid out before this is called.
        extra = AllPassTailExtra(state->taps[longest].length, state->gains[longest], threshold);
    }
    return BoundedTailTotal(shape.length, shape.rate, seconds, extra);
}

namespace {

// Samples from .. from + count of the tail (the chain ringing on silence,
// scaled by wet, fading over the last 1000 of total) into buf.
void RunTailPiece(MultiTapState* s, int32_t active, float k, float wet, int32_t* buf, int32_t from, int32_t count,
                  int32_t total)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = from + i;
        float y = AllPassChainTick(s->taps, s->gains, s->damping, active, 0, k) * wet;
        // Since at counts from the start of the whole output, the fade runs evenly across pieces:
        // 1000 samples before the end the factor is still 1, at 500 it is 0.5, on the last sample
        // 0.001. It scales the output only, not what circulates in the taps.
        if (at > total - 1000)
            y = y * static_cast<float>(total - at) / 1000.0f;
        buf[i] = TruncToInt(y);
    }
}

}  // namespace

AudioError MultiTapEffectProcess(MultiTapState** state, AudioObject* src, AudioObject* dst, float wet, float gain,
                                 float gainRatio, int tail, float tailThreshold, float tailSeconds,
                                 float dampingFrequency, float delay, float delayRatio, int16_t activeTaps,
                                 int16_t taps, float maximumGain, int32_t* scratch)
{
    SoftClipDefaults();
    EffectBlockShape shape;
    if (!state || !dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    // MultiTapStateNew refuses such counts too, but its null would be reported as out of memory.
    if (taps < 0 || taps > kMaxTaps) {
        AudioObjectFinishWrite(dst);
        return AudioCallerError;
    }
    const float firstGain = gain < maximumGain ? gain : maximumGain;
    if (!*state) {
        *state = MultiTapStateNew(src, taps, firstGain, gainRatio, delay, delayRatio);
        if (!*state)
            return AudioOutOfMemory;
    }
    MultiTapState* s = *state;
    if (firstGain != s->firstGain)
        LayOutGains(s, firstGain, gainRatio);
    if (delay != s->delay)
        LayOutDelays(s, shape.rate, shape.channels, delay, delayRatio);
    // Bounded by the tap count the state was created with, which the taps argument of a later
    // block does not change.
    const int32_t active = activeTaps < 0 ? 0 : activeTaps > s->tapCount ? s->tapCount : activeTaps;

    const int32_t total = MultiTapTailLength(src, s, tail, tailThreshold, tailSeconds);
    // The tail is written in pieces through the block's own scratch, so a
    // caller's scratch of the block's length serves any tail.
    EffectWorkBuffer work(scratch, shape.length, shape.length);
    if (!work.ok()) {
        AudioObjectFinishWrite(dst);
        return AudioOutOfMemory;
    }
    int32_t* buf = work.data();
    int32_t got = 0;
    AudioError status = EffectReadBlock(src, buf, shape.length, &got);
    const float k = OnePoleCoefficient(dampingFrequency, shape.rate);
    if (status == AudioOk) {
        AllPassChainRun(s->taps, s->gains, s->damping, active, k, wet, buf, shape.length, shape.length);
        status = EffectWriteBlock(dst, buf, shape.length);
    }
    const int32_t piece = shape.length > 0 ? shape.length : 1;
    // A block of 1000 samples and a total of 2500 give pieces of 1000 and 500. The first failed
    // write ends the loop.
    for (int32_t from = shape.length; status == AudioOk && from < total; from += piece) {
        const int32_t count = total - from < piece ? total - from : piece;
        RunTailPiece(s, active, k, wet, buf, from, count, total);
        status = EffectWriteBlock(dst, buf, count);
    }
    // A value dying away in silence can become subnormal, and arithmetic on such floats is slow on
    // many processors.
    for (int32_t t = 0; t < s->tapCount; ++t)
        s->damping[t] = FlushSubnormal(s->damping[t]);
    AudioObjectFinishWrite(dst);
    return status;
}
