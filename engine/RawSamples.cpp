// The sample reader and writer shared by the file handlers.
#include <cstdint>
#include <cstdio>

#include "engine/SampleCodec.h"
#include "engine/SoundFormat.h"

namespace {

// Bytes per pass through the stack buffer. Only whole samples go in: at 3 bytes each, 1365 of them
// take 4095 bytes.
enum { kChunkBytes = 4096 };

}  // namespace

int RawAtEnd(const AudioObject* object) { return object->position >= object->length; }

// Returns the samples delivered, fewer than count at the end of the sound or after a short read;
// the object's status is not set here.
int RawRead(AudioObject* object, int32_t* samples, int count) {
    const int size = object->format->size;
    const int style = object->format->style;
    if (!SampleCanDecode(size, style) || !object->stream) return 0;
    const int shift = object->leftAlign ? 0 : RightAlignShift(size, style);

    unsigned char bytes[kChunkBytes];
    const int perChunk = kChunkBytes / size;
    int delivered = 0;
    while (delivered < count && !RawAtEnd(object)) {
        int want = count - delivered;
        if (want > object->length - object->position) want = object->length - object->position;
        // Of 3000 two-byte samples asked for with 2500 left, the first pass takes 2048 and the
        // second 452.
        if (want > perChunk) want = perChunk;
        // fread counts whole items only, so a sample cut by the end of the
        // stream is not delivered.
        int got = static_cast<int>(std::fread(bytes, static_cast<size_t>(size), static_cast<size_t>(want), object->stream));
        DecodeSamples(bytes, samples + delivered, got, size, style, object->swap != 0, shift);
        delivered += got;
        object->position += got;
        // After a failed read position stays short of length, so without this exit the loop could
        // run forever.
        if (got < want) break;
    }
    return delivered;
}

int RawWrite(AudioObject* object, const int32_t* samples, int count) {
    const int size = object->format->size;
    const int style = object->format->style;
    if (!SampleCanEncode(size, style) || !object->stream) {
        object->status = AudioInternalError;
        return 0;
    }
    // Positions count samples in an int: a write that would pass its range
    // writes what fits and fails.
    bool tooLong = object->position < 0 || count > INT32_MAX - object->position;
    // At position 2147483000 a count of 1000 is cut to 647. The negative test comes first because
    // INT32_MAX minus a negative position would overflow.
    if (tooLong) count = object->position < 0 ? 0 : INT32_MAX - object->position;
    unsigned char bytes[kChunkBytes];
    const int perChunk = kChunkBytes / size;
    int written = 0;
    while (written < count) {
        int want = count - written;
        if (want > perChunk) want = perChunk;
        EncodeSamples(samples + written, bytes, want, size, style, object->swap != 0);
        int put = static_cast<int>(std::fwrite(bytes, static_cast<size_t>(size), static_cast<size_t>(want), object->stream));
        written += put;
        if (put < want) {
            SoundWriteFailed(object);
            break;
        }
    }
    object->position += written;
    // Overwriting earlier samples leaves length alone; only a write past the old end extends it.
    if (object->position > object->length) object->length = object->position;
    // An error already recorded in status is kept rather than replaced by this one.
    if (tooLong && object->status == AudioOk) {
        object->status = AudioFileError;
        object->writeFailed = 1;
    }
    return written;
}
