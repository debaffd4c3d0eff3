// Seeking and telling positions in frames, seconds and bytes.
#include "engine/AudioPosition.h"

#include <cstdio>

namespace {

// Converts between seconds, frames, samples and bytes to move or report the position of file and
// memory objects. Seeks narrow step by step, from seconds to a frame, to a sample index, to a byte
// offset past the header, and the tell methods go the other way. The object's position field
// counts samples over all channels. Failures are kept in the object's status, while a success
// leaves an earlier status as it was.
bool IsFile(const AudioObject* object) {
    return object->type == AudioFileWrite || object->type == AudioFileRead;
}

bool IsMemory(const AudioObject* object) {
    return object->type == AudioMemoryWrite || object->type == AudioMemoryRead;
}

int32_t FrameCount(const AudioObject* object) {
    const int channels = object->format->channels;
    return channels > 0 ? object->length / channels : 0;
}

AudioError Keep(AudioObject* object, AudioError status) {
    object->status = status;
    return status;
}

// Byte position in the object's data: the stream position of a file
// (header included), size x position for memory. False for other types.
bool CurrentByte(AudioObject* object, long* byte) {
    // A file object without a stream matches neither branch and ends in false.
    if (IsFile(object) && object->stream) {
        *byte = std::ftell(object->stream);
        // ftell gives -1 on failure, which must not pass for a position.
        return *byte >= 0;
    }
    if (IsMemory(object)) {
        *byte = static_cast<long>(object->format->size) * object->position;
        return true;
    }
    return false;
}

}  // namespace

AudioError AudioObjectSeekByte(AudioObject* object, int32_t offset) {
    if (!object || !AudioObjectIsSeekable(object)) return AudioCallerError;
    if (IsFile(object)) {
        // The offset counts from the start of the sample data, so a negative one would land in the
        // header and is refused.
        if (!object->stream || offset < 0 ||
            std::fseek(object->stream, static_cast<long>(object->dataOffset) + offset, SEEK_SET) != 0) {
            return Keep(object, AudioFailure);
        }
        return AudioOk;
    }
    if (IsMemory(object)) {
        object->position = offset;
        return AudioOk;
    }
    return Keep(object, AudioFailure);
}

AudioError AudioObjectSeekFrame(AudioObject* object, int32_t frame) {
    if (!object || !AudioObjectIsSeekable(object)) return AudioCallerError;
    // The unsigned comparison rejects negative frames too, since -1 turns into 4294967295. A frame
    // equal to the count is allowed and means the end of the data.
    if (static_cast<uint32_t>(frame) > static_cast<uint32_t>(FrameCount(object))) return Keep(object, AudioFailure);
    const int32_t sample = frame * object->format->channels;
    if (AudioObjectSeekByte(object, sample * object->format->size) != AudioOk) return Keep(object, AudioFailure);
    // Needed for both kinds: a file seek does not touch position, and a memory seek has just
    // stored a byte offset there. Stereo 16-bit frame 100 is byte 400 but sample 200.
    object->position = sample;
    return AudioOk;
}

AudioError AudioObjectSeekFrameRelative(AudioObject* object, int32_t frames) {
    if (!object || !AudioObjectIsSeekable(object)) return AudioCallerError;
    // Tested before the multiplication, so a forward move times the channel count cannot exceed
    // the length.
    if (frames > FrameCount(object)) return Keep(object, AudioFailure);
    // Starts from the stored position, not from the stream; AudioObjectTellFrame brings the two
    // together.
    const int32_t target = object->position + frames * object->format->channels;
    // A target before the first sample fails like one past the last.
    if (target < 0 || target > object->length) return Keep(object, AudioFailure);
    if (AudioObjectSeekByte(object, target * object->format->size) != AudioOk) return Keep(object, AudioFailure);
    object->position = target;
    return AudioOk;
}

AudioError AudioObjectSeekSeconds(AudioObject* object, float seconds) {
    if (!object || !AudioObjectIsSeekable(object)) return AudioCallerError;
    // The cast drops the fraction of a frame, so 0.0001 seconds at 44100 is frame 4, not 4.41.
    return AudioObjectSeekFrame(object, static_cast<int32_t>(seconds * object->format->rate));
}

AudioError AudioObjectSeekSecondsRelative(AudioObject* object, float seconds) {
    if (!object || !AudioObjectIsSeekable(object)) return AudioCallerError;
    return AudioObjectSeekFrameRelative(object, static_cast<int32_t>(seconds * object->format->rate));
}

// For a file the result includes the header, whereas AudioObjectSeekByte counts from the data
// start; subtract dataOffset before passing it back.
int32_t AudioObjectTellByte(AudioObject* object) {
    if (!object || !AudioObjectIsSeekable(object)) return AudioCallerError;
    long byte = 0;
    if (!CurrentByte(object, &byte)) {
        Keep(object, AudioFailure);
        // 0 is also a valid position, so only the status tells a failure from the start.
        return 0;
    }
    return static_cast<int32_t>(byte);
}

int32_t AudioObjectTellFrame(AudioObject* object) {
    if (!object || !AudioObjectIsSeekable(object)) return AudioCallerError;
    long byte = 0;
    const int size = object->format->size;
    const int channels = object->format->channels;
    // A stream still inside the header has no frame position, and the size and channel tests
    // protect the divisions below.
    if (!CurrentByte(object, &byte) || byte < object->dataOffset || size <= 0 || channels <= 0) {
        Keep(object, AudioFailure);
        return 0;
    }
    // With a 44-byte header, 16-bit stereo and the stream at byte 444, this stores sample 200 and
    // the result is frame 100. Storing it also sets the base for the next relative seek.
    object->position = static_cast<int32_t>((byte - object->dataOffset) / size);
    return object->position / channels;
}

float AudioObjectTellSeconds(AudioObject* object) {
    if (!object || !AudioObjectIsSeekable(object)) return static_cast<float>(AudioCallerError);
    return static_cast<float>(AudioObjectTellFrame(object)) / object->format->rate;
}
