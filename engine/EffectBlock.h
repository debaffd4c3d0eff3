#pragma once
// The shape every real-time processor shares: read the source block into a
// work buffer in the 24-bit working range, process it, then soft-clip, shift
// back and write it to the destination.
#include <cstdint>

#include "engine/AudioObject.h"

// Work buffer of one call: the caller's scratch when it can hold the samples,
// else a zeroed buffer allocated for the call and freed with this object.
class EffectWorkBuffer {
public:
    // scratchLength: samples the caller's scratch holds (its contract is the
    // source block's length).
    EffectWorkBuffer(int32_t* scratch, int32_t scratchLength, int32_t needed);
    ~EffectWorkBuffer();
    EffectWorkBuffer(const EffectWorkBuffer&) = delete;
    EffectWorkBuffer& operator=(const EffectWorkBuffer&) = delete;

    int32_t* data() const { return data_; }
    bool ok() const { return data_ != nullptr; }

private:
    int32_t* data_;
    bool owned_;
};

// Reads up to count samples into buffer, shifts them into the working range
// and zeroes whatever the read did not deliver. *got receives the samples read.
AudioError EffectReadBlock(AudioObject* src, int32_t* buffer, int32_t count, int32_t* got);

// Soft-clips count working-range samples, shifts them back to 32 bits in
// place and writes them.
AudioError EffectWriteBlock(AudioObject* dst, int32_t* buffer, int32_t count);

// A processor state laid out in one allocation of bytes (at most 2^31 - 1):
// place(memory, size) builds it there and returns it, or null, in which case
// the memory is freed. The state is freed with AudioFree.
template <typename State, typename Place>
State* EffectStateNew(int64_t bytes, Place place)
{
    if (bytes > 2147483647)
        return nullptr;
    void* memory = AudioMalloc(static_cast<size_t>(bytes));
    State* s = place(memory, static_cast<size_t>(bytes));
    if (!s)
        AudioFree(memory);
    return s;
}

// Source geometry of one call; channels is at least 1 for a usable source.
struct EffectBlockShape {
    int32_t length;    // samples of all channels
    int32_t channels;
    int32_t frames;
    float rate;
};
// False when the source has no format, no channels or a negative length.
bool EffectShapeOf(const AudioObject* src, EffectBlockShape* shape);
