/*
 * Copies a memory object's values into a new buffer, scales them there and wraps the buffer in an
 * object of the same format. Both widths go through ClampToBits, which keeps each result storable.
 */
#include "fxoffline/ScaledSource.h"

#include <cmath>
#include <cstring>

#include "mfc/WinTypes.h"

int ClampToBits(double value, int bits)
{
    const double low = -std::ldexp(1.0, bits - 1), high = std::ldexp(1.0, bits - 1) - 1.0;
    const double truncated = std::trunc(value);
    // NaN fails both comparisons below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(truncated))
        return 0;
    return static_cast<int>(truncated < low ? low : truncated > high ? high : truncated);
}

AudioObjectPtr ScaledSource(AudioObject* source, double gain)
{
    if (!source || !source->format || AudioObjectGetType(source) != AudioMemoryRead || !source->buffer)
        return nullptr;
    const int size = AudioObjectGetSampleSize(source);
    if (size != 1 && size != 2)
        return nullptr;
    const int32_t values = AudioObjectGetLength(source);
    const size_t bytes = static_cast<size_t>(values > 0 ? values : 0) * size;
    // An empty source still asks for one byte, so a null result can only mean failure.
    BYTE* data = static_cast<BYTE*>(AudioMalloc(bytes ? bytes : 1));
    if (!data)
        return nullptr;
    std::memcpy(data, source->buffer, bytes);
    if (size == 1) {
        // With gain 2, byte 200 is 72 above the midpoint, becomes 144, is clipped to 127 and
        // stored as 255.
        for (size_t i = 0; i < bytes; ++i)
            data[i] = static_cast<BYTE>(ClampToBits((data[i] - 128) * gain, 8) + 128);
    } else {
        for (size_t i = 0; i < bytes; i += 2) {
            short v;
            std::memcpy(&v, data + i, 2);
            v = static_cast<short>(ClampToBits(v * gain, 16));
            std::memcpy(data + i, &v, 2);
        }
    }
    const int channels = AudioObjectGetChannels(source) > 0 ? AudioObjectGetChannels(source) : 1;
    AudioObjectPtr copy(AudioObjectFromBuffer(source->format, reinterpret_cast<int32_t*>(data), values / channels));
    if (!copy || AudioObjectGetError(copy.get()) != AudioOk) {
        AudioFree(data);
        return nullptr;
    }
    // Set only after the error check: until here a failure frees the buffer by hand.
    copy->bufferOwned = 1;  // freed when the copy is closed
    return copy;
}
