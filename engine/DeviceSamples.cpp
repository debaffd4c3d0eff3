/*
 * Encodes engine samples into the byte width and number style of an object's format, settling the
 * style by width where needed and reporting a bad width through the object's status.
 */
#include "engine/DeviceSamples.h"

#include "engine/SampleCodec.h"

void SampleToDevice(AudioObject* object, const int32_t* samples, void* bytes, int count) {
    const int size = object->format->size;
    if (size < 1 || size > 4) {
        object->status = AudioInternalError;
        return;
    }
    int style = object->format->style;
    // u-law and A-law exist only as bytes; wider samples are signed linear.
    if (size == 1 && style == AudioStyleUnset) style = AudioStyleUnsigned;
    if (size > 1 && style != AudioStyleUnsigned) style = AudioStyleSigned;
    // Overrides even an explicit unsigned style for 3 and 4 bytes; among the wider sizes only
    // 2-byte samples can stay unsigned.
    if (size >= 3) style = AudioStyleSigned;
    unsigned char* out = static_cast<unsigned char*>(bytes);
    for (int i = 0; i < count; ++i) EncodeSample(samples[i], out + i * size, size, style, false);
}
