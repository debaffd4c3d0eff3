// The "mem" handler: samples kept in the object's buffer in the layout of
// its format (bytes, 16-bit or 32-bit words, machine order).
#include <cstring>

#include "engine/SampleCodec.h"
#include "engine/SoundHandlers.h"

namespace {

// Memory objects read an unset 8-bit style as unsigned and an unset wider one as signed.
int MemoryStyle(const AudioFormat* format) {
    if (format->style != AudioStyleUnset) return format->style;
    return format->size == 1 ? AudioStyleUnsigned : AudioStyleSigned;
}

bool MemoryForm(int size, int style) { return size != 3 && SampleCanDecode(size, style); }

// Grows an owned buffer to hold at least `needed` samples.
AudioError GrowBuffer(AudioObject* object, int needed) {
    const int size = object->format->size;
    int capacity = (object->capacity + (needed - object->length)) * 2;
    void* grown = AudioCalloc(static_cast<size_t>(capacity), static_cast<size_t>(size));
    if (!grown) return AudioOutOfMemory;
    if (object->buffer && object->length > 0) {
        std::memcpy(grown, object->buffer, static_cast<size_t>(object->length) * static_cast<size_t>(size));
    }
    AudioFree(object->buffer);
    object->buffer = static_cast<int32_t*>(grown);
    object->capacity = capacity;
    return AudioOk;
}

}  // namespace

AudioError MemStartRead(AudioObject*) { return AudioOk; }
AudioError MemStartWrite(AudioObject*) { return AudioOk; }

int MemRead(AudioObject* object, int32_t* samples, int count) {
    const int size = object->format->size;
    const int style = MemoryStyle(object->format);
    if (!MemoryForm(size, style) || !object->buffer) return 0;
    const int shift = object->leftAlign ? 0 : RightAlignShift(size, style);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(object->buffer);
    const int end = object->length < object->capacity ? object->length : object->capacity;
    // A byte seek can leave the position outside the buffer: nothing is read there.
    if (object->position < 0 || object->position >= end) return 0;
    const int delivered = count < end - object->position ? count : end - object->position;
    DecodeSamples(bytes + static_cast<size_t>(object->position) * size, samples, delivered, size, style, false, shift);
    object->position += delivered;
    return delivered;
}

int MemWrite(AudioObject* object, const int32_t* samples, int count) {
    const int size = object->format->size;
    const int style = MemoryStyle(object->format);
    if (!MemoryForm(size, style)) {
        object->status = AudioInternalError;
        return 0;
    }
    int room = count;
    if (object->length + count > object->capacity) {
        if (object->bufferOwned || !object->buffer) {
            AudioError status = GrowBuffer(object, object->length + count);
            if (status != AudioOk) {
                object->status = status;
                return 0;
            }
            object->bufferOwned = 1;
        } else {
            // A caller's buffer never grows: keep what fits and report the rest dropped.
            room = object->capacity - object->length;
            if (room < 0) room = 0;
            object->status = AudioDroppedSamples;
        }
    }
    // Writes append after the length whatever the position.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(object->buffer);
    const int start = object->length;
    EncodeSamples(samples, bytes + static_cast<size_t>(start) * size, room, size, style, false);
    object->length += room;
    // A position left past the end by a byte seek is held to the new end, so
    // that the length never runs beyond the buffer.
    object->position = object->position <= start ? object->position + room : object->length;
    return room;
}
