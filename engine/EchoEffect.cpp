/*
 * Runs a feedback echo over blocks of audio, using one circular delay line per channel in an
 * EchoState that lives on between blocks. EchoEffectProcess drives the rest: it creates a missing
 * state, applies a changed delay, starts a tail if asked, and places each read position behind the
 * write position. Then either RunEcho mixes the input with the lines or RunTail plays the lines
 * out alone. A state is tied to one channel count and to the line length fixed at its creation, so
 * the delay may vary between blocks only within that length.
 */
#include "engine/EchoEffect.h"

#include <cstring>

#include "engine/EffectBlock.h"
#include "engine/EffectMath.h"
#include "engine/EffectTail.h"
#include "engine/HermiteSmooth.h"
#include "engine/SoftClip.h"

namespace {

const int kSmoothPoints = 10;  // two remembered samples and eight new ones

// The state is one block of memory: the record, then the channel lines, then all samples. Two
// channels of 1000 frames need 8000 bytes of samples besides the records. The sum is 64-bit so
// that callers can detect a size beyond the int32 range.
int64_t LineBytes(int64_t channels, int64_t length)
{
    return static_cast<int64_t>(sizeof(EchoState)) +
           channels * (static_cast<int64_t>(sizeof(EchoChannelLine)) + 4 * length);
}

int32_t LineLength(float rate, float maximumDelay)
{
    const int64_t frames = SecondsToSamples(rate, maximumDelay);
    return static_cast<int32_t>(frames < 1 ? 1 : frames);  // a line always holds one frame
}

float ClampDelay(float delay, float maximumDelay)
{
    // Written as a negated comparison so that NaN also becomes 0, here and for the delay below.
    if (!(maximumDelay > 0.0f))
        maximumDelay = 0.0f;
    if (!(delay > 0.0f))
        return 0.0f;
    return delay > maximumDelay ? maximumDelay : delay;
}

void SetDelay(EchoState* s, float rate, float delay)
{
    s->delay = delay;
    for (int32_t j = 0; j < s->channels; ++j) {
        EchoChannelLine& line = s->lines[j];
        const int64_t frames = SecondsToSamples(rate, delay);
        // The cap matters when the source's rate is above the one the state was made for: a line
        // of 44100 frames asked for 1 s at 48000 Hz gets 44100, not 48000.
        line.delayFrames = static_cast<int32_t>(frames > line.length ? line.length : frames);
    }
}

void StartTail(EchoState* s, float rate, float feedback, float threshold, float maximumSeconds)
{
    s->tailActive = 1;
    s->tailPasses = EchoTailPasses(feedback, threshold);
    const int64_t byTime = SecondsToSamples(rate, maximumSeconds);
    // Feedback 0.5 and threshold 0.01 give 7 passes; with a delay of 11025 frames that is 77175
    // frames, unless the time limit is shorter. The product is 64-bit because the pass count can
    // be as high as 2^30.
    const int64_t byPasses = static_cast<int64_t>(s->tailPasses) * s->lines[0].delayFrames;
    s->tailLength = static_cast<int32_t>(byTime < byPasses ? byTime : byPasses);
    s->currentPass = 0;
    // One less than the delay, so that the last frame of the pass reaches exactly 0: a delay of 5
    // frames fades by 1, 0.75, 0.5, 0.25, 0.
    s->fadeLength = static_cast<float>(s->lines[0].delayFrames - 1);
    s->frameInPass = 0;
    s->tailFramesProduced = 0;
}

// Both positions move together, which keeps their distance, and so the delay, constant through a
// block.
void Advance(EchoChannelLine& line)
{
    if (++line.readPosition >= line.length)
        line.readPosition = 0;
    if (++line.writePosition >= line.length)
        line.writePosition = 0;
}

// Plays the tail into buf (zeroed, frames x channels) without input. The
// tail ends (its flag cleared) with the frame that completes it, also when
// that frame is the last of the block.
void RunTail(EchoState* s, int32_t* buf, int32_t frames, float wet, float feedback)
{
    const int32_t c = s->channels;
    const int32_t passLength = s->lines[0].delayFrames;
    // With nothing to play the loop is skipped and the zeroed buffer stays silent.
    if (s->tailPasses <= 0 || passLength <= 0 || s->tailLength <= 0)
        s->tailActive = 0;
    for (int32_t frame = 0; frame < frames && s->tailActive; ++frame) {
        float fade = 1.0f;
        if (feedback > 0.0f && s->currentPass == s->tailPasses - 1)
            fade = s->fadeLength > 0.0f ? (s->fadeLength - s->frameInPass) / s->fadeLength : 0.0f;
        for (int32_t j = 0; j < c; ++j) {
            EchoChannelLine& line = s->lines[j];
            const int32_t v = line.samples[line.readPosition];
            // The line gets the decayed sample without the fade, which shapes the output alone. At
            // feedback 0.5 a stored 1000 returns as 500, then 250.
            line.samples[line.writePosition] = TruncToInt(v * feedback);
            float o = v * wet;
            if (fade != 1.0f)
                o = o * fade;
            buf[frame * c + j] = TruncToInt(o);
            Advance(line);
        }
        ++s->tailFramesProduced;
        if (++s->frameInPass >= passLength) {
            s->frameInPass = 0;
            ++s->currentPass;
        }
        if (s->tailFramesProduced >= s->tailLength || s->currentPass >= s->tailPasses)
            s->tailActive = 0;
    }
}

// The delayed samples of the whole block read before any is written, behind
// the two remembered ones, with the join smoothed.
void ReadAhead(const EchoChannelLine& line, int32_t frames, int32_t* run)
{
    run[0] = line.smoothing[0];
    run[1] = line.smoothing[1];
    // Works on a copy of the position; RunChannel moves the real one when it processes the same
    // frames.
    int32_t position = line.readPosition;
    for (int32_t i = 0; i < frames; ++i) {
        run[2 + i] = line.samples[position];
        if (++position >= line.length)
            position = 0;
    }
    // A short block has fewer points to offer: 4 frames give 6. The two remembered samples only
    // lead into the join and are not played again.
    const int32_t points = frames + 2 < kSmoothPoints ? frames + 2 : kSmoothPoints;
    HermiteSmooth(run, points);
}

// Processes one channel of an interleaved block, c samples apart. An input of 1000 with wet and
// feedback at 0.5 comes back one delay later as 500 and another delay later as 250.
void RunChannel(EchoChannelLine& line, int32_t* buf, int32_t frames, int32_t c, float wet, float feedback,
                const int32_t* ahead)
{
    for (int32_t i = 0; i < frames; ++i) {
        // The delayed sample is taken before the write below, because both positions coincide when
        // the delay equals the line length.
        const int32_t v = ahead ? ahead[2 + i] : line.samples[line.readPosition];
        const int32_t x = buf[i * c];
        line.samples[line.writePosition] = TruncToInt(x + feedback * v);
        // Keeps the last two delayed samples for a later join. A one-frame block shifts the older
        // value along, so the pair stays consecutive.
        if (i >= frames - 2) {
            line.smoothing[0] = line.smoothing[1];
            line.smoothing[1] = v;
        }
        // The sum is formed in double, where two large samples cannot overflow before TruncToInt
        // saturates it.
        buf[i * c] = TruncToInt(static_cast<double>(x) + TruncToInt(wet * v));
        Advance(line);
    }
}

// At most this many frames are read ahead at once (the read-ahead run lives
// on the stack: a block never allocates).
const int32_t kReadAheadFrames = 256;

// A longer block runs as consecutive windows, as if it had come in blocks of
// kReadAheadFrames; only the first window carries a delay change's join.
void RunEcho(EchoState* s, int32_t* buf, int32_t frames, float wet, float feedback, bool smooth)
{
    int32_t ahead[kReadAheadFrames + 2];
    const int32_t c = s->channels;
    for (int32_t first = 0; first < frames; first += kReadAheadFrames) {
        const int32_t count = frames - first < kReadAheadFrames ? frames - first : kReadAheadFrames;
        const bool join = smooth && first == 0;
        for (int32_t j = 0; j < c; ++j) {
            if (join)
                ReadAhead(s->lines[j], count, ahead);
            RunChannel(s->lines[j], buf + first * c + j, count, c, wet, feedback, join ? ahead : nullptr);
        }
    }
}

}  // namespace

int32_t EchoStateSizeFor(float maximumDelay, int16_t channels, int32_t rate)
{
    if (channels < 1)
        return 0;
    // Uses the same length and size helpers as EchoStatePlace, so both agree on the bytes needed.
    // A size above the int32 range is reported as 2147483647, while EchoStatePlace refuses to
    // build such a state.
    const int64_t bytes = LineBytes(channels, LineLength(static_cast<float>(rate), maximumDelay));
    return static_cast<int32_t>(bytes > 2147483647 ? 2147483647 : bytes);
}

int32_t EchoStateSize(const EchoState* state)
{
    if (!state)
        return 0;
    int64_t bytes = sizeof(EchoState);
    for (int32_t j = 0; j < state->channels; ++j)
        bytes += sizeof(EchoChannelLine) + 4 * static_cast<int64_t>(state->lines[j].length);
    return static_cast<int32_t>(bytes > 2147483647 ? 2147483647 : bytes);
}

EchoState* EchoStatePlace(void* memory, size_t bytes, float maximumDelay, int16_t channels, float rate)
{
    if (!memory || channels < 1 || reinterpret_cast<uintptr_t>(memory) % alignof(EchoState) != 0)
        return nullptr;
    const int32_t length = LineLength(rate, maximumDelay);
    const int64_t needed = LineBytes(channels, length);
    if (needed > 2147483647 || static_cast<uint64_t>(needed) > bytes)
        return nullptr;
    // The zeroes are part of the set-up: the lines start silent, and configured at 0 makes the
    // first block set the delay.
    std::memset(memory, 0, static_cast<size_t>(needed));
    EchoState* s = static_cast<EchoState*>(memory);
    s->channels = channels;
    s->lines = reinterpret_cast<EchoChannelLine*>(s + 1);
    int32_t* samples = reinterpret_cast<int32_t*>(s->lines + channels);
    for (int32_t j = 0; j < channels; ++j) {
        s->lines[j].samples = samples + static_cast<size_t>(j) * length;
        s->lines[j].length = length;
    }
    return s;
}

EchoState* EchoStateNew(AudioObject* src, float maximumDelay, int16_t channels)
{
    if (!src || !src->format || channels < 1)
        return nullptr;
    const float rate = AudioObjectGetRate(src);
    const int64_t bytes = LineBytes(channels, LineLength(rate, maximumDelay));
    return EffectStateNew<EchoState>(bytes, [&](void* memory, size_t size) {
        return EchoStatePlace(memory, size, maximumDelay, channels, rate);
    });
}

void EchoStateReset(EchoState* state)
{
    if (!state)
        return;
    for (int32_t j = 0; j < state->channels; ++j) {
        EchoChannelLine& line = state->lines[j];
        line.readPosition = 0;
        line.writePosition = 0;
        line.smoothing[0] = line.smoothing[1] = 0;
        std::memset(line.samples, 0, sizeof(int32_t) * static_cast<size_t>(line.length));
    }
    // The delay and the configured flag survive a reset, so the next block goes on with the same
    // delay.
    state->tailActive = 0;
}

void EchoStateFree(EchoState* state)
{
    AudioFree(state);  // record, lines and samples are one allocation
}

int32_t EchoTailFrames(AudioObject* src, EchoState* state, float feedback, int tail, float threshold,
                       float maximumSeconds)
{
    if (!tail || !state || !src || !src->format || state->channels < 1)
        return 0;
    const int64_t byTime = SecondsToSamples(AudioObjectGetRate(src), maximumSeconds);
    const int64_t byPasses = static_cast<int64_t>(EchoTailPasses(feedback, threshold)) * state->lines[0].delayFrames;
    return static_cast<int32_t>(byTime < byPasses ? byTime : byPasses);
}

AudioError EchoEffectProcess(EchoState** state, AudioObject* src, AudioObject* dst, float wet, float feedback,
                             int tail, float tailThreshold, float tailMaximumSeconds, float delay,
                             float maximumDelay, int32_t* scratch)
{
    SoftClipDefaults();
    EffectBlockShape shape;
    if (!state || !dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    // Clamped before the comparison with s->delay, so a repeated request beyond the maximum
    // doesn't count as a change each time.
    delay = ClampDelay(delay, maximumDelay);
    if (!*state) {
        *state = EchoStateNew(src, maximumDelay, static_cast<int16_t>(shape.channels));
        if (!*state)
            return AudioOutOfMemory;
    }
    EchoState* s = *state;
    if (s->channels != shape.channels) {
        AudioObjectFinishWrite(dst);
        return AudioCallerError;
    }

    bool smooth = false;
    if (!s->configured) {
        // The first block has no earlier delay to join to, so only later changes are smoothed.
        SetDelay(s, shape.rate, delay);
        s->configured = 1;
    } else if (delay != s->delay) {
        SetDelay(s, shape.rate, delay);
        smooth = true;
    }
    if (tail && !s->tailActive)
        StartTail(s, shape.rate, feedback, tailThreshold, tailMaximumSeconds);
    for (int32_t j = 0; j < s->channels; ++j) {
        EchoChannelLine& line = s->lines[j];
        // With a length of 1000, a write position of 100 and a delay of 300, the result is -200,
        // which wraps to 800.
        line.readPosition = line.writePosition - line.delayFrames;
        if (line.readPosition < 0)
            line.readPosition += line.length;
    }

    EffectWorkBuffer work(scratch, shape.length, shape.length);
    if (!work.ok()) {
        AudioObjectFinishWrite(dst);
        return AudioOutOfMemory;
    }
    int32_t* buf = work.data();
    AudioError status = AudioOk;
    if (tail) {
        std::memset(buf, 0, sizeof(int32_t) * static_cast<size_t>(shape.length));
        RunTail(s, buf, shape.frames, wet, feedback);
    } else {
        int32_t got = 0;
        status = EffectReadBlock(src, buf, shape.length, &got);
        // After a failed read the lines neither advance nor change and nothing is written, but dst
        // is still finished below.
        if (status == AudioOk)
            RunEcho(s, buf, shape.frames, wet, feedback, smooth);
    }
    if (status == AudioOk)
        status = EffectWriteBlock(dst, buf, shape.length);
    AudioObjectFinishWrite(dst);
    return status;
}
