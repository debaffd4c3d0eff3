// The real-time filter run over a whole source, chunk by chunk.
#include "engine/EffectBlock.h"
#include "engine/FilterEffect.h"
#include "engine/SoftClip.h"

namespace {

// Reads blocks of samples from the source, passes each sample through its channel's filter section
// and writes the block to the destination, until the source ends, a call fails or the
// destination's abort flag is set. The sections are reached through the caller's state pointer,
// which FilterStatePrepare must have filled first. With finish equal to 1 the loop's end also
// finishes the destination, even after a failed read or write.
const int32_t kChunkSamples = 1000;

}  // namespace

AudioError FilterStreamProcess(AudioObject* src, AudioObject* dst, int design, float frequency, float resonance,
                               float gain, FilterElement** state, int finish)
{
    if (!dst)
        return AudioCallerError;
    // Without a source the call only finishes the destination, so no filter state is needed.
    if (!src)
        return finish == 1 ? AudioObjectFinishWrite(dst) : AudioCallerError;
    SoftClipDefaults();
    EffectBlockShape shape;
    if (!state || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    const int32_t c = shape.channels;
    // Keeps chunk at one frame or more: above 1000 channels, kChunkSamples / c would be 0.
    if (c > kChunkSamples)
        return AudioCallerError;
    AudioError status = FilterStatePrepare(state, c, design, frequency, resonance, gain, shape.rate, kChunkSamples);
    if (status != AudioOk)
        return status;
    FilterElement* elements = *state;

    // Whole frames per chunk; a source that delivers part of a frame still
    // keeps each sample on its channel's section.
    const int32_t chunk = kChunkSamples / c * c;
    int32_t buffer[kChunkSamples];
    int64_t done = 0;
    const bool knownLength = src->type == AudioMemoryRead || src->type == AudioFileRead;
    while (!dst->abort) {
        int32_t want = chunk;
        if (knownLength && shape.length - done < want)
            want = static_cast<int32_t>(shape.length - done);
        if (want <= 0)
            break;
        int32_t got = 0;
        status = EffectReadBlock(src, buffer, want, &got);
        if (status != AudioOk || got == 0)
            break;
        // With c = 2 and done = 501, k = 0 goes to section 1.
        for (int32_t k = 0; k < got; ++k)
            buffer[k] = FilterSectionTick(buffer[k], &elements[(done + k) % c].section);
        status = EffectWriteBlock(dst, buffer, got);
        if (status != AudioOk)
            break;
        done += got;
        for (int32_t j = 0; j < c; ++j)
            elements[j].counter = static_cast<int32_t>(done);
        if (dst->progress)
            dst->progress(knownLength && shape.length > 0 ? static_cast<float>(done) / shape.length : 0.0f, 0);
    }
    if (finish == 1) {
        const AudioError finished = AudioObjectFinishWrite(dst);
        // An earlier read or write error outranks the result of finishing.
        if (status == AudioOk)
            status = finished;
    }
    return status;
}
