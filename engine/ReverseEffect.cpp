/*
 * Reverses a sound in time by loading it whole, swapping frames from both ends inward, and writing
 * the result to dst. Once the buffer stage is reached, every exit finishes dst.
 */
#include "engine/ReverseEffect.h"

#include <algorithm>

#include "engine/EffectBlock.h"
#include "engine/OfflineBlock.h"

AudioError ReverseProcess(AudioObject* src, AudioObject* dst)
{
    EffectBlockShape shape;
    if (!dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    OfflineBuffer buffer(shape.length);
    if (!buffer.ok()) {
        AudioObjectFinishWrite(dst);
        return AudioOutOfMemory;
    }
    int32_t* buf = buffer.data();
    AudioError status = OfflineRead(src, buf, shape.length);
    if (status == AudioOk) {
        const int32_t c = shape.channels;
        // Whole frames move, so channel order survives; with 5 frames, 0-4 and 1-3 swap and 2
        // stays.
        for (int32_t i = 0; i < shape.frames / 2; ++i)
            std::swap_ranges(buf + i * c, buf + i * c + c, buf + (shape.frames - 1 - i) * c);
        status = OfflineWrite(dst, buf, shape.length);
    }
    AudioObjectFinishWrite(dst);
    return status;
}
