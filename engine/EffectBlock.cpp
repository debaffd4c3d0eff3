/*
 * Carries a processor's block in and out: it measures the source, provides a work buffer, scales
 * samples down on reading, and clips and scales them up on writing. EffectShapeOf comes first, as
 * its length sizes the buffer and the transfers.
 */
#include "engine/EffectBlock.h"

#include <cstring>

#include "engine/EffectMath.h"
#include "engine/SoftClip.h"

EffectWorkBuffer::EffectWorkBuffer(int32_t* scratch, int32_t scratchLength, int32_t needed)
    : data_(nullptr), owned_(false)
{
    // An empty block still gets a valid pointer, so ok() is false only when the allocation failed.
    if (needed < 1)
        needed = 1;
    if (scratch && needed <= scratchLength) {
        data_ = scratch;
        return;
    }
    data_ = static_cast<int32_t*>(AudioCalloc(static_cast<size_t>(needed), sizeof(int32_t)));
    owned_ = true;
}

EffectWorkBuffer::~EffectWorkBuffer()
{
    if (owned_)
        AudioFree(data_);
}

AudioError EffectReadBlock(AudioObject* src, int32_t* buffer, int32_t count, int32_t* got)
{
    int read = 0;
    const AudioError status = count > 0 ? AudioObjectRead(src, buffer, count, &read) : AudioOk;
    // An impossible count is taken as nothing read, which turns the whole buffer into silence.
    if (read < 0 || read > count)
        read = 0;
    for (int32_t i = 0; i < read; ++i)
        buffer[i] = ToWorkingRange(buffer[i]);
    if (count > read)
        std::memset(buffer + read, 0, sizeof(int32_t) * static_cast<size_t>(count - read));
    *got = read;
    return status;
}

AudioError EffectWriteBlock(AudioObject* dst, int32_t* buffer, int32_t count)
{
    // Clipping precedes the shift, which would drop the top bits of an oversized sample. The
    // caller's buffer is overwritten.
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = FromWorkingRange(SoftClipSample(buffer[i]));
    int written = 0;
    return count > 0 ? AudioObjectWrite(dst, buffer, count, &written) : AudioOk;
}

bool EffectShapeOf(const AudioObject* src, EffectBlockShape* shape)
{
    if (!src || !src->format)
        return false;
    shape->length = AudioObjectGetLength(src);
    shape->channels = AudioObjectGetChannels(src);
    shape->rate = AudioObjectGetRate(src);
    if (shape->channels < 1 || shape->length < 0)
        return false;
    shape->frames = shape->length / shape->channels;
    return true;
}
