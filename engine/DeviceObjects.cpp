// Audio objects over the wave input and output devices.
#include <cstring>

#include "engine/DeviceHooks.h"
#include "engine/DeviceSamples.h"
#include "engine/WaveDevice.h"

namespace {

// The device pointer is cast without looking at object->type, so callers have to pick the accessor
// that fits the object.
WaveInRecorder* RecorderOf(AudioObject* object) { return static_cast<WaveInRecorder*>(object->inputDevice); }
WaveOutPlayer* PlayerOf(AudioObject* object) { return static_cast<WaveOutPlayer*>(object->outputDevice); }

const float kInputMaxSeconds = 0.5f;

// Returns null only without a format or memory for the object. A failed format copy still yields
// an object, with AudioOutOfMemory in its status, so callers test both the pointer and the status.
AudioObject* NewDeviceObject(const AudioFormat* format, AudioObjectType type) {
    if (!format) return nullptr;
    AudioObject* object = static_cast<AudioObject*>(AudioCalloc(1, sizeof(AudioObject)));
    if (!object) return nullptr;
    object->format = AudioFormatClone(format);
    if (!object->format) {
        object->status = AudioOutOfMemory;
        return object;
    }
    object->type = type;
    AudioObjectSetup(object);
    return object;
}

void CloseConversion(AudioObject* object) {
    WaveOutPlayer* player = object->type == AudioDeviceOutput ? PlayerOf(object) : nullptr;
    // The player may still point at the conversion, so that link is cut before the object behind
    // it is closed.
    if (player && player->source == object->conversion) player->source = nullptr;
    AudioObjectClose(object->conversion);
    object->conversion = nullptr;
}

// A private memory object holding the given samples in the device's layout.
AudioError MakeConversion(AudioObject* object, const int32_t* samples, int count) {
    // count covers the samples of all channels, while the buffer object is asked for in frames:
    // 960 stereo samples become 480.
    int channels = object->format->channels > 0 ? object->format->channels : 1;
    AudioObject* memory = AudioObjectFromBuffer(object->format, nullptr, count / channels);
    if (!memory) return AudioOutOfMemory;
    if (memory->status != AudioOk) {
        AudioError status = memory->status;
        AudioObjectClose(memory);
        return status;
    }
    // SampleToDevice returns nothing and reports an unusable sample size in memory->status, hence
    // the second status check.
    SampleToDevice(memory, samples, memory->buffer, memory->length);
    if (memory->status != AudioOk) {
        AudioError status = memory->status;
        AudioObjectClose(memory);
        return status;
    }
    object->conversion = memory;
    return AudioOk;
}

}  // namespace

AudioObject* AudioObjectNewInput(const AudioFormat* format) {
    AudioObject* object = NewDeviceObject(format, AudioDeviceInput);
    if (!object || object->status != AudioOk) return object;
    WaveInRecorder* recorder = nullptr;
    object->status = WaveInRecorderNew(&recorder, format, kInputMaxSeconds);
    object->inputDevice = recorder;
    // A failed open still returns the object with the error in its status; open stays 0 then.
    if (object->status == AudioOk) object->open = 1;
    return object;
}

// Nothing plays yet. The first DeviceObjectWrite starts the device, whereas an input object needs
// AudioObjectStartInput.
AudioObject* AudioObjectNewOutput(const AudioFormat* format) {
    AudioObject* object = NewDeviceObject(format, AudioDeviceOutput);
    if (!object || object->status != AudioOk) return object;
    WaveOutPlayer* player = nullptr;
    object->status = WaveOutPlayerNew(&player, format, nullptr, 0);
    object->outputDevice = player;
    if (object->status == AudioOk) object->open = 1;
    return object;
}

AudioError AudioObjectStartInput(AudioObject* object) {
    if (!object || object->type != AudioDeviceInput || object->deviceRunning || !RecorderOf(object)) {
        return AudioCallerError;
    }
    object->deviceRunning = 1;
    return WaveInRecorderStart(RecorderOf(object));
}

AudioError AudioObjectStopDevice(AudioObject* object) {
    if (!object || !object->deviceRunning) return AudioCallerError;
    object->deviceRunning = 0;
    AudioError status = object->type == AudioDeviceOutput ? WaveOutPlayerStop(PlayerOf(object))
                                                          : WaveInRecorderStop(RecorderOf(object));
    // Closed only after the device has stopped, because a player can be using the conversion as
    // its source until then.
    CloseConversion(object);
    return status;
}

AudioError DeviceObjectRead(AudioObject* object, int32_t* buffer, int count, int* read) {
    WaveInRecorder* recorder = RecorderOf(object);
    if (!recorder) return AudioCallerError;
    int allFull = 0;
    // A collected block is kept across reads. With 1000 samples collected and reads of 400, the
    // calls deliver 400, 400 and 200; the short third one closes the block, and the fourth
    // collects anew.
    if (!object->conversion) {
        AudioError status = WaveInRecorderCollect(recorder, &object->conversion, &allFull);
        if (status != AudioOk) return status;
    }
    AudioError status = AudioObjectRead(object->conversion, buffer, count, read);
    // A partly served read empties the collection; the next read collects again.
    if (*read < count) CloseConversion(object);
    if (status != AudioOk) return status;
    // allFull is set only by the call that collected, so later reads served from the same block
    // don't report the drop again.
    return allFull ? AudioDroppedSamples : AudioOk;
}

// The samples of a write are taken when no earlier block is still being fed
// to the device; otherwise the write only keeps the device fed and takes none.
AudioError DeviceObjectWrite(AudioObject* object, const int32_t* samples, int count, int* written) {
    WaveOutPlayer* player = PlayerOf(object);
    if (!player) return AudioCallerError;
    bool taken = false;
    // A conversion left from an earlier call means that block is still playing. This call's
    // samples are then not taken, *written becomes 0, and the caller has to offer them again.
    if (!object->conversion) {
        AudioError status = MakeConversion(object, samples, count);
        if (status != AudioOk) return object->status = status;
        taken = true;
    }
    AudioError status;
    int queued = 0;
    if (!object->deviceRunning) {
        status = WaveOutPlayerPlay(player, object->conversion, &queued);
        // The whole block went into the device's queue at once, so nothing is left to refill.
        // Treating this as the end of the source frees the conversion below, and the next write
        // can bring new samples.
        if (status == AudioOk && queued >= object->conversion->length) status = AudioEndOfFile;
        object->deviceRunning = 1;
    } else {
        status = WaveOutPlayerRefill(player, &queued);
    }
    // The running flag and the conversion are cleared together, so the next write builds a new
    // block and starts playing again. AudioEndOfFile is the normal end of a block and still
    // returns AudioOk; any other status is kept in the object and returned, with *written left
    // untouched.
    if (status != AudioOk) {
        object->deviceRunning = 0;
        CloseConversion(object);
        if (status != AudioEndOfFile) {
            object->status = status;
            return status;
        }
    }
    *written = taken ? count : 0;
    return AudioOk;
}

void DeviceObjectRelease(AudioObject* object) {
    if (object->deviceRunning) AudioObjectStopDevice(object);
    // Stopping has already closed the conversion of a running device. This call catches one
    // collected by a read while the device was not running.
    CloseConversion(object);
    if (object->type == AudioDeviceOutput) {
        WaveOutPlayerClose(PlayerOf(object));
        object->outputDevice = nullptr;
    } else {
        WaveInRecorderClose(RecorderOf(object));
        object->inputDevice = nullptr;
    }
}
