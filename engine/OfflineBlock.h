#pragma once
// The shape of the offline processors: the whole source read into one zeroed
// buffer, processed in the 24-bit working range, limited with the sine-knee
// limiter and written at once; or, where the limiter has nothing to do,
// streamed through a small block with the same result.
#include <cstdint>

#include "engine/AudioObject.h"
#include "engine/AudioPosition.h"
#include "engine/EffectBlock.h"

// A zeroed buffer of total samples holding the source's n samples (total >= n).
class OfflineBuffer {
public:
    explicit OfflineBuffer(int32_t total);
    // The same with its first filled samples left as they come, for a caller
    // that writes every one of them (a source read into it) before use.
    OfflineBuffer(int32_t total, int32_t filled);
    ~OfflineBuffer();
    OfflineBuffer(const OfflineBuffer&) = delete;
    OfflineBuffer& operator=(const OfflineBuffer&) = delete;

    bool ok() const { return data_ != nullptr; }
    int32_t* data() const { return data_; }

private:
    int32_t* data_;
};

// A delay line record (with samples and length members) and its zeroed
// buffer of length samples, in two allocations; null when either fails.
// Free it with OfflineLineFree.
template <typename Line>
Line* OfflineLineNew(int64_t length)
{
    Line* line = static_cast<Line*>(AudioCalloc(1, sizeof(Line)));
    if (!line)
        return nullptr;
    line->samples = static_cast<int32_t*>(AudioCalloc(static_cast<size_t>(length), sizeof(int32_t)));
    if (!line->samples) {
        AudioFree(line);
        return nullptr;
    }
    line->length = static_cast<int32_t>(length);
    return line;
}

template <typename Line>
void OfflineLineFree(Line* line)
{
    if (!line)
        return;
    AudioFree(line->samples);
    AudioFree(line);
}

// Reads n samples as they come (32-bit, left-aligned); zeros past the
// source's end.
AudioError OfflineRead(AudioObject* src, int32_t* buffer, int32_t n);
// Reads n samples and shifts them into the working range.
AudioError OfflineReadWorking(AudioObject* src, int32_t* buffer, int32_t n);
// Limits count working-range samples (gain 1, knee 0, ceiling 0x7FFFFF),
// shifts them back and writes them.
AudioError OfflineLimitAndWrite(AudioObject* dst, int32_t* buffer, int32_t count);
// Writes count samples as they are.
AudioError OfflineWrite(AudioObject* dst, const int32_t* buffer, int32_t count);

// Reads the source one sample at a time (full 32-bit scale) and writes
// map(sample, frame) for each. The end of the source ends the pass quietly;
// the destination is finished in every case. The caller has checked src,
// dst and the source's format.
template <typename Map>
AudioError OfflineSamplePass(AudioObject* src, AudioObject* dst, Map map)
{
    const int32_t channels = AudioObjectGetChannels(src) > 0 ? AudioObjectGetChannels(src) : 1;
    const int32_t length = AudioObjectGetLength(src);
    AudioError status = AudioOk;
    for (int32_t i = 0; i < length; ++i) {
        int32_t sample = 0;
        status = AudioObjectReadOne(src, &sample);
        if (status != AudioOk)
            break;
        const int32_t out = map(sample, i / channels);
        status = AudioObjectWriteOne(dst, &out);
        if (status != AudioOk)
            break;
    }
    if (status == AudioEndOfFile)
        status = AudioOk;
    AudioObjectFinishWrite(dst);
    return status;
}

// The common pass in a zeroed buffer of total samples (at least the
// source's length) that the caller made: reads the source's samples into it
// in the working range, lets body(buffer) process them, then limits and
// writes total samples. Out of memory when the buffer could not be had. The
// destination is finished in every case.
template <typename Body>
AudioError OfflineRunWorkingIn(OfflineBuffer& buffer, AudioObject* src, AudioObject* dst, const EffectBlockShape& shape,
                               int32_t total, Body body)
{
    if (!buffer.ok()) {
        AudioObjectFinishWrite(dst);
        return AudioOutOfMemory;
    }
    AudioError status = OfflineReadWorking(src, buffer.data(), shape.length);
    if (status == AudioOk) {
        body(buffer.data());
        status = OfflineLimitAndWrite(dst, buffer.data(), total > shape.length ? total : shape.length);
    }
    AudioObjectFinishWrite(dst);
    return status;
}

// The common pass in a buffer of its own.
template <typename Body>
AudioError OfflineRunWorking(AudioObject* src, AudioObject* dst, const EffectBlockShape& shape, int32_t total, Body body)
{
    OfflineBuffer buffer(total > shape.length ? total : shape.length, shape.length);
    return OfflineRunWorkingIn(buffer, src, dst, shape, total, body);
}

// The largest working-range magnitude the offline limiter lets through.
const int32_t kOfflineCeiling = 0x7FFFFF;

// True when a working-range sample of the count lies past the limiter's
// ceiling: only then does OfflineLimitAndWrite change anything but the range.
bool OfflinePassesCeiling(const int32_t* buffer, int32_t count);

// Samples of one block of the streamed pass below, at most.
const int32_t kOfflineStreamBlock = 16384;

// OfflineRunWorking for a processor that keeps the length and runs front to
// back with state of its own: newPass(trial) makes a fresh body(samples,
// count) that processes the next count working-range samples in place (whole
// frames but at the very end); a trial pass, whose output is only looked at,
// leaves the caller's state as it was. When the
// source can be read again from its start, it is read block by block twice:
// once to find whether any processed sample passes the limiter's ceiling
// (then the limiter would change nothing), once to write. So a long source
// is never held whole, the same output as the whole-buffer pass. Otherwise
// (a source that is also the sink among them), or when a sample does pass,
// the whole-buffer pass. A source of at most wholeUpTo samples (never less
// than a block) takes the whole-buffer pass at once: for a processor whose
// trial costs nearly as much as its pass, one reading and one pass beat two
// readings and a trial while the source fits memory comfortably.
template <typename NewPass>
AudioError OfflineRunStreamed(AudioObject* src, AudioObject* dst, const EffectBlockShape& shape, NewPass newPass,
                              int32_t wholeUpTo = kOfflineStreamBlock)
{
    // The whole-buffer pass's body: one pass over the whole source.
    auto wholeBody = [&](int32_t* buffer) {
        auto body = newPass(false);
        body(buffer, shape.length);
    };
    auto whole = [&]() { return OfflineRunWorking(src, dst, shape, shape.length, wholeBody); };
    // A source that is its own sink has its reading moved on by each write.
    if (src == dst || !AudioObjectIsSeekable(src) || AudioObjectTellFrame(src) != 0 || src->position != 0 ||
        shape.length <= kOfflineStreamBlock)
        return whole();
    if (shape.length <= wholeUpTo) {
        // Where memory has no room for the whole source in one piece, it is
        // streamed like a longer one.
        OfflineBuffer held(shape.length, shape.length);
        if (held.ok())
            return OfflineRunWorkingIn(held, src, dst, shape, shape.length, wholeBody);
    }
    const int32_t blockLength = kOfflineStreamBlock / shape.channels * shape.channels;  // whole frames
    OfflineBuffer block(blockLength);
    if (!block.ok() || blockLength == 0)
        return whole();
    // Pass one: any sample past the ceiling, or a read that fails. A level
    // gate on the source reads again from the envelope it started with.
    const float gateEnvelope = src->gateEnvelope;
    bool passes = false;
    {
        auto body = newPass(true);
        for (int32_t at = 0; at < shape.length && !passes; at += blockLength) {
            const int32_t count = shape.length - at < blockLength ? shape.length - at : blockLength;
            passes = OfflineReadWorking(src, block.data(), count) != AudioOk;
            if (!passes) {
                body(block.data(), count);
                passes = OfflinePassesCeiling(block.data(), count);
            }
        }
    }
    if (AudioObjectSeekFrame(src, 0) != AudioOk) {
        AudioObjectFinishWrite(dst);
        return AudioFailure;
    }
    src->gateEnvelope = gateEnvelope;
    if (passes)
        return whole();
    // Pass two: the limiter would change nothing; the range and the write.
    AudioError status = AudioOk;
    auto body = newPass(false);
    for (int32_t at = 0; at < shape.length && status == AudioOk; at += blockLength) {
        const int32_t count = shape.length - at < blockLength ? shape.length - at : blockLength;
        status = OfflineReadWorking(src, block.data(), count);
        if (status == AudioOk) {
            body(block.data(), count);
            status = OfflineLimitAndWrite(dst, block.data(), count);
        }
    }
    AudioObjectFinishWrite(dst);
    return status;
}
