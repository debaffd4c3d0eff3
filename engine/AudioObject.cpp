// Construction, setup and closing of audio objects.
#include "engine/AudioObject.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#ifdef _WIN32
#include <share.h>
#endif

#include "engine/DeviceHooks.h"
#include "engine/EngineText.h"
#include "engine/SoundFormat.h"
#include "engine/StreamUtil.h"

namespace {

// Zeroing matters: with null pointers, open 0 and no owned buffer, AudioObjectClose can take an
// object whose construction stopped halfway.
AudioObject* NewRecord() { return static_cast<AudioObject*>(AudioCalloc(1, sizeof(AudioObject))); }

// A format of rate 0 and everything else unset, for objects whose header decides.
AudioError GiveUnsetFormat(AudioObject* object) {
    object->format = AudioFormatNew();
    if (!object->format) return AudioOutOfMemory;
    object->format->rate = 0.0f;
    object->format->size = -1;
    object->format->style = AudioStyleUnset;
    object->format->channels = -1;
    return AudioOk;
}

AudioObject* NewMemoryObject(const AudioFormat* format, int32_t* buffer, int frames, AudioObjectType type) {
    if (!format || frames < 0) return nullptr;
    AudioObject* object = NewRecord();
    if (!object) return nullptr;
    object->format = AudioFormatClone(format);
    if (!object->format) {
        // From here on a failure returns the object with its status set and open left at 0; the
        // caller still has to close it.
        object->status = AudioOutOfMemory;
        return object;
    }
    // Length counts samples: 100 stereo frames give 200. A write object keeps the length 0 of the
    // zeroed record, even when the caller supplies a buffer.
    if (type == AudioMemoryRead) object->length = frames * (format->channels > 0 ? format->channels : 1);
    // The format must be in place first, since the capacity and the allocation are worked out from
    // its channels and size.
    object->status = AudioObjectAttachBuffer(object, buffer, frames);
    if (object->status != AudioOk) return object;
    object->type = type;
    // Set after the setup, because AudioObjectSetup clears open at its start.
    if (AudioObjectSetup(object) == AudioOk) object->open = 1;
    return object;
}

FILE* OpenShared(const char* path, const char* mode) {
#ifdef _WIN32
    // _SH_DENYNO lets other programs go on reading and writing the file while it is open here.
    return WithSampleBuffer(_fsopen(path, mode, _SH_DENYNO));
#else
    return WithSampleBuffer(std::fopen(path, mode));
#endif
}

AudioObject* NewStreamObject(FILE* stream, const char* name, SoundFileKind kind, AudioObjectType type) {
    AudioObject* object = NewRecord();
    if (!object) return nullptr;
    object->name = EngineCopyText(name);
    if (!object->name) {
        object->status = AudioOutOfMemory;
        return object;
    }
    object->stream = stream;
    if (!stream) {
        // A failed open in the callers arrives here as a null stream, so they get an object
        // carrying AudioFileError instead of null.
        object->status = AudioFileError;
        return object;
    }
    object->status = GiveUnsetFormat(object);
    if (object->status != AudioOk) return object;
    object->type = type;
    // Placed in actualKind because SetupFileRead clears requestedKind before the header is read.
    object->actualKind = kind;
    if (AudioObjectSetup(object) == AudioOk) object->open = 1;
    return object;
}

bool IsStandardStream(FILE* stream) { return stream == stdin || stream == stdout; }

// Appended to the full path, so "take.wav" is written as "take.wav.part" in the same directory and
// the final rename stays within one file system.
const char kPendingSuffix[] = ".part";

// Moves a finished new file over its target, or drops it when a write or
// the header failed (other failures, such as a refused seek, lose nothing).
// Returns 0 when the file took its place.
AudioError SettlePendingFile(AudioObject* object, bool closedCleanly) {
    // No pending name means the object was not made by AudioObjectCreateFile, and there is nothing
    // to move or drop.
    if (!object->pendingName) return AudioOk;
    std::error_code ec;
    if (closedCleanly && !object->writeFailed && object->open) {
        // Replaces an existing target. The error_code overloads report failure through ec, so
        // closing does not throw from here.
        std::filesystem::rename(object->pendingName, object->name, ec);
        if (!ec) return AudioOk;
    }
    // Also reached when the rename itself failed, so the temporary file does not stay behind.
    std::filesystem::remove(object->pendingName, ec);
    return AudioFileError;
}

// Au files of more than one byte per sample are always signed linear.
void SettleAuStyle(AudioObject* object) {
    // Depends on actualKind and the format, so it runs after the handler is selected on writing
    // and after the header is read on reading. One-byte files keep their style, which may be a
    // companded one.
    if (object->actualKind == SoundKindAu && object->format->size > 1) {
        object->format->style = AudioStyleSigned;
    }
}

void ClearBuffer(AudioObject* object) {
    // A buffer supplied by the caller is just forgotten, not freed.
    if (object->bufferOwned) AudioFree(object->buffer);
    object->buffer = nullptr;
    object->capacity = 0;
    object->bufferOwned = 0;
}

AudioError SetupFileWrite(AudioObject* object) {
    AudioFree(object->annotation);
    object->annotation = nullptr;
    ClearBuffer(object);
    AudioError status = AudioObjectSelectHandler(object);
    if (status != AudioOk) return status;
    SettleAuStyle(object);
    if (object->handler->startWrite) status = object->handler->startWrite(object);
    // The start routine may record a failure in the object and still return success; either one
    // fails the setup.
    if (status == AudioOk && object->status != AudioOk) status = object->status;
    // Taken once the start routine has run, so the stream stands just past the header, where the
    // first sample goes.
    if (object->stream) object->dataOffset = static_cast<int32_t>(std::ftell(object->stream));
    return status;
}

AudioError SetupFileRead(AudioObject* object) {
    AudioFree(object->annotation);
    object->annotation = nullptr;
    ClearBuffer(object);
    AudioFree(object->kindName);
    // The kind is cleared so that the one found while reading the header decides.
    object->kindName = nullptr;
    object->requestedKind = 0;
    AudioError status = SoundFileStartRead(object);
    if (status != AudioOk) return status;
    object->dataOffset = static_cast<int32_t>(std::ftell(object->stream));
    SettleAuStyle(object);
    return AudioOk;
}

// A stream that was read must be positioned before it is written, or the C
// library may drop the writes; the first write lands on the first sample.
AudioError SetupFileUpdate(AudioObject* object) {
    // Must come after the reset in AudioObjectSetup, which has just set this field to 0.
    object->updating = 1;
    AudioError status = SetupFileRead(object);
    if (status != AudioOk) return status;
    if (std::fseek(object->stream, object->dataOffset, SEEK_SET) != 0) return AudioFileError;
    return AudioOk;
}

AudioError SetupOther(AudioObject* object) {
    // Taken by memory, device and socket objects alike. The buffer is left alone, since
    // NewMemoryObject attaches it before the setup runs.
    object->requestedKind = SoundKindMemory;
    object->actualKind = SoundKindMemory;
    AudioFree(object->kindName);
    object->kindName = nullptr;
    AudioFree(object->name);
    object->name = nullptr;
    AudioFree(object->annotation);
    object->annotation = nullptr;
    object->stream = nullptr;
    return AudioObjectSelectHandler(object);
}

}  // namespace

AudioError AudioObjectAttachBuffer(AudioObject* object, int32_t* buffer, int frames) {
    if (!object || !object->format || frames < 0) return AudioCallerError;
    if (object->bufferOwned) AudioFree(object->buffer);
    object->buffer = nullptr;
    object->bufferOwned = 0;
    int channels = object->format->channels > 0 ? object->format->channels : 1;
    if (buffer) {
        // A borrowed buffer: bufferOwned stays 0, so the caller must keep it alive while the
        // object is in use and free it afterwards.
        object->buffer = buffer;
        object->capacity = frames * channels;
        return AudioOk;
    }
    // Without a buffer, 0 frames still reserve 1024 samples. Asking for 100 stereo frames of 16
    // bits gives a capacity of 200 samples and allocates 400 bytes; an unset size is taken as 4
    // bytes.
    object->capacity = frames == 0 ? 1024 : frames * channels;
    int size = object->format->size > 0 ? object->format->size : 4;
    object->buffer = static_cast<int32_t*>(AudioCalloc(static_cast<size_t>(object->capacity), static_cast<size_t>(size)));
    if (!object->buffer) {
        object->capacity = 0;
        return AudioOutOfMemory;
    }
    object->bufferOwned = 1;
    return AudioOk;
}

AudioObject* AudioObjectFromBuffer(const AudioFormat* format, int32_t* samples, int frames) {
    return NewMemoryObject(format, samples, frames, AudioMemoryRead);
}

AudioObject* AudioObjectNewMemory(const AudioFormat* format, int32_t* buffer, int frames) {
    return NewMemoryObject(format, buffer, frames, AudioMemoryWrite);
}

AudioObject* AudioObjectOpenRead(const char* path) {
    // A path that cannot be opened is not caught here; the null stream goes on and becomes an
    // AudioFileError status on the object.
    FILE* stream = path ? OpenShared(path, "rb") : nullptr;
    return AudioObjectOpenStream(stream, path, SoundKindDetect);
}

AudioObject* AudioObjectOpenStream(FILE* stream, const char* name, SoundFileKind kind) {
    return NewStreamObject(stream, name, kind, AudioFileRead);
}

AudioObject* AudioObjectOpenStreamUnnamed(FILE* stream, SoundFileKind kind) {
    return AudioObjectOpenStream(stream, "", kind);
}

AudioObject* AudioObjectOpenUpdateStream(FILE* stream, const char* name, SoundFileKind kind) {
    return NewStreamObject(stream, name, kind, AudioFileUpdate);
}

AudioObject* AudioObjectOpenUpdate(const char* path) {
    // "r+b" needs an existing file and does not truncate it, so the samples and header stay in
    // place for patching.
    FILE* stream = path ? OpenShared(path, "r+b") : nullptr;
    if (stream) std::rewind(stream);
    return AudioObjectOpenUpdateStream(stream, path, SoundKindDetect);
}

AudioObject* AudioObjectCreateFile(const AudioFormat* format, const char* path, SoundFileKind kind) {
    if (!format) return nullptr;
    AudioObject* object = NewRecord();
    if (!object) return nullptr;
    object->name = EngineCopyText(path);
    if (!object->name) {
        object->status = AudioOutOfMemory;
        return object;
    }
    object->pendingName = path ? EngineCopyText((std::string(path) + kPendingSuffix).c_str()) : nullptr;
    if (!object->pendingName) {
        object->status = path ? AudioOutOfMemory : AudioFileError;
        return object;
    }
    // Truncates a leftover temporary file of the same name, while the target keeps its old
    // contents until the object is closed.
    object->stream = WithSampleBuffer(std::fopen(object->pendingName, "wb"));
    if (!object->stream) {
        object->status = AudioFileError;
        return object;
    }
    object->requestedKind = kind;
    object->format = AudioFormatClone(format);
    if (!object->format) {
        object->status = AudioOutOfMemory;
        return object;
    }
    object->type = AudioFileWrite;
    // If the setup fails, open stays 0, and closing the object then deletes the temporary file
    // instead of moving it over the target.
    if (AudioObjectSetup(object) == AudioOk) object->open = 1;
    return object;
}

AudioError AudioObjectSelectHandler(AudioObject* object) {
    object->status = AudioOk;
    // Stays at detect unless the kind is known and its name could be copied, so a failure does not
    // leave the previous kind standing.
    object->actualKind = SoundKindDetect;
    const char* name = nullptr;
    switch (object->requestedKind) {
        case SoundKindAiff: name = "aiff"; break;
        case SoundKindWav: name = "wav"; break;
        case SoundKindAu: name = "au"; break;
        case SoundKindIrcam: name = "sf"; break;
        case SoundKindMemory: name = "mem"; break;
        case SoundKindSd2: name = "sd2"; break;
        case SoundKindRealAudio: name = "ra"; break;
        // SoundKindDetect and SoundKindAifc have no case and end here too: a handler is chosen for
        // one definite kind among those listed.
        default: return object->status = AudioUnsupportedFormat;
    }
    // The object gets its own copy of the literal, because kindName is released with AudioFree.
    if (!EngineReplaceText(&object->kindName, name)) return object->status = AudioOutOfMemory;
    object->actualKind = object->requestedKind;
    return object->status = FindSoundFormat(object);
}

AudioError AudioObjectSetup(AudioObject* object) {
    if (!object) return AudioCallerError;
    // Expects type to be set, and for writing also requestedKind and format. Open is left at 0
    // even on success; the constructors set it to 1 afterwards.
    object->open = 0;
    object->position = 0;
    object->swap = 0;
    object->dataOffset = 0;
    object->progress = nullptr;
    object->abort = 0;
    object->leftAlign = 1;
    object->gateCoefficient = -1.0f;
    object->gateEnvelope = -1.0f;
    object->handler = nullptr;
    object->updating = 0;

    AudioError status;
    switch (object->type) {
        case AudioFileWrite:
            status = SetupFileWrite(object);
            break;
        case AudioFileUpdate:
            // Changed before the header is read, so that from here on writing, finishing and
            // closing treat the object as a file being written.
            object->type = AudioFileWrite;
            status = SetupFileUpdate(object);
            break;
        case AudioFileRead:
            status = SetupFileRead(object);
            break;
        default:
            status = SetupOther(object);
            break;
    }
    // The outcome of the whole setup replaces any status recorded along the way.
    object->status = status;
    return status;
}

AudioError AudioObjectFinishWrite(AudioObject* object) {
    if (!object) return AudioCallerError;
    // Doing nothing for other types lets the mixing code finish any destination, a memory object
    // included.
    if (object->type != AudioFileWrite) return AudioOk;
    if (object->handler && object->handler->stopWrite) object->handler->stopWrite(object);
    // Judged by writeFailed, so a sample write that failed earlier still shows up here.
    return object->writeFailed ? AudioFileError : AudioOk;
}

AudioError AudioObjectClose(AudioObject* object) {
    if (!object) return AudioOk;
    // Finishing comes before the stream is closed, since the handler may still need to write to
    // it. A half-built object skips it.
    AudioError status = object->open ? AudioObjectFinishWrite(object) : AudioOk;
#ifdef _WIN32
    if (object->type == AudioDeviceOutput || object->type == AudioDeviceInput) DeviceObjectRelease(object);
    if (object->type == AudioSocketWriter || object->type == AudioSocketReader) SocketObjectRelease(object);
#endif
    bool closedCleanly = true;
    // Standard streams stay open for the rest of the program. Closing others flushes buffered
    // data, so a full disk may show up only at this point.
    if (object->stream && !IsStandardStream(object->stream)) closedCleanly = CloseStream(object->stream);
    if (!closedCleanly && object->type == AudioFileWrite) status = AudioFileError;
    // Runs after the stream is closed, as Windows refuses to rename an open file, and before name
    // and pendingName are freed below. For an object that was not opened, dropping the file is
    // expected and leaves the status alone.
    if (SettlePendingFile(object, closedCleanly) != AudioOk && object->open) status = AudioFileError;
    AudioFormatFree(object->format);
    AudioFree(object->name);
    AudioFree(object->annotation);
    AudioFree(object->kindName);
    AudioFree(object->pendingName);
    if (object->bufferOwned) AudioFree(object->buffer);
    AudioFree(object);
    return status;
}
