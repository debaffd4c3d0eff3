#pragma once
// Output samples collected and written to an audio object a block at a time,
// for the sample-by-sample producers (resampler, time stretch, vocoder).
#include <cstdint>

#include "engine/AudioObject.h"

struct SampleBlockWriter {
    static constexpr int kSamples = 1024;
    AudioObject* dst;
    int count;
    int32_t samples[kSamples];
};

// A writer to dst from the engine's allocator (AudioFree releases it); null
// when memory is short.
inline SampleBlockWriter* SampleBlockWriterNew(AudioObject* dst) {
    auto* out = static_cast<SampleBlockWriter*>(AudioMalloc(sizeof(SampleBlockWriter)));
    if (out) {
        out->dst = dst;
        out->count = 0;
    }
    return out;
}

inline AudioError SampleBlockFlush(SampleBlockWriter& out) {
    if (out.count == 0) return AudioOk;
    int written = 0;
    const AudioError status = AudioObjectWrite(out.dst, out.samples, out.count, &written);
    out.count = 0;
    return status;
}

// Adds one left-aligned sample and writes the block once it is full.
inline AudioError SampleBlockPut(SampleBlockWriter& out, int32_t sample) {
    out.samples[out.count++] = sample;
    return out.count == SampleBlockWriter::kSamples ? SampleBlockFlush(out) : AudioOk;
}
