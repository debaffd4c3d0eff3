// The stop-write sequence of the WAV, AIFF and au writers.
#include "engine/HeaderRewrite.h"

#include <cstdio>

#include "engine/SoundFormat.h"

AudioError FinishFileHeader(AudioObject* object, AudioError (*rewrite)(AudioObject*)) {
    FILE* stream = object->stream;
    if (!stream) return AudioOk;
    // Flushing first makes end cover all samples written so far; a failed flush or ftell both show
    // up as -1.
    long end = std::fflush(stream) == 0 ? std::ftell(stream) : -1;
    if (end < 0 || std::fseek(stream, 0, SEEK_SET) != 0) return SoundWriteFailed(object);
    // The header writers report through the status: start it clean so that
    // an earlier, unrelated failure is not taken for a failed header.
    AudioError before = object->status;
    object->status = AudioOk;
    AudioError status = rewrite(object);
    // Done before the rewrite's result is looked at, so the stream returns to the end of the
    // samples even when the header failed.
    if (std::fflush(stream) != 0 || std::fseek(stream, end, SEEK_SET) != 0) return SoundWriteFailed(object);
    if (status != AudioOk) {
        object->writeFailed = 1;
        return status;
    }
    // An error recorded before this call stays visible in the object although the call itself
    // succeeded.
    object->status = before;
    return AudioOk;
}

// Leaves the stream just after the field; FinishFileHeader is what moves it back to the end.
void PatchLe32(AudioObject* object, long at, uint32_t value) {
    if (std::fseek(object->stream, at, SEEK_SET) != 0) {
        SoundWriteFailed(object);
        return;
    }
    WriteLe32(object, value);
}

void PatchBe32(AudioObject* object, long at, uint32_t value) {
    if (std::fseek(object->stream, at, SEEK_SET) != 0) {
        SoundWriteFailed(object);
        return;
    }
    WriteBe32(object, value);
}

// A field of 1000 in a file grown from 1044 to 1244 bytes becomes 1200. The sum is made in 64 bits
// and held at UINT32_MAX instead of wrapping; a negative size at open leaves the field alone.
uint32_t GrownSize(uint32_t field, long sizeAtOpen, long sizeNow) {
    if (sizeAtOpen < 0 || sizeNow <= sizeAtOpen) return field;
    uint64_t grown = static_cast<uint64_t>(field) + static_cast<uint64_t>(sizeNow - sizeAtOpen);
    return grown > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(grown);
}

int32_t RoomBeforeLaterChunks(const AudioObject* object, int64_t dataEnd, long fileBytes) {
    return fileBytes >= 0 && dataEnd < fileBytes ? object->length : -1;
}

int WriteWithinRoom(AudioObject* object, const int32_t* samples, int count, int32_t room) {
    if (room < 0 || count <= room - object->position) return RawWrite(object, samples, count);
    // With room 1000 and position 990, a write of 20 stores 10; from a position at or past the
    // room nothing is written.
    const int fits = object->position < room ? room - object->position : 0;
    const int written = fits > 0 ? RawWrite(object, samples, fits) : 0;
    // An error already in the status is kept, not replaced by this one.
    if (object->status == AudioOk) {
        SoundFail("Cannot add samples to this file: other data follows its sound.");
        object->status = AudioFileError;
    }
    return written;
}
