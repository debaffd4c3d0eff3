// Field accessors of audio objects.
#include "engine/AudioObject.h"
#include "engine/EngineText.h"

// Reads and replaces single fields of an audio object and derives frames, seconds and bytes from
// its length and format. The length counts samples across all channels, so frames come from
// dividing by the channel count, and seconds build on frames. No method here checks the object for
// null, and those that go through the format also need one to be set.
AudioFormat* AudioObjectGetFormat(const AudioObject* object) { return object->format; }
float AudioObjectGetRate(const AudioObject* object) { return object->format->rate; }
int16_t AudioObjectGetSampleSize(const AudioObject* object) { return object->format->size; }
int16_t AudioObjectGetStyle(const AudioObject* object) { return AudioFormatGetStyle(object->format); }
int16_t AudioObjectGetChannels(const AudioObject* object) { return AudioFormatGetChannels(object->format); }

int AudioObjectSameFormat(const AudioObject* a, const AudioObject* b) {
    return AudioFormatEqual(a->format, b->format);
}

int32_t AudioObjectGetLength(const AudioObject* object) { return object->length; }

int32_t AudioObjectGetFrames(const AudioObject* object) {
    int channels = object->format->channels;
    // Integer division drops an incomplete last frame: 2001 samples in two channels give 1000
    // frames. A channel count of zero or less gives 0 instead of a division by zero.
    return channels > 0 ? object->length / channels : 0;
}

float AudioObjectGetSeconds(const AudioObject* object) {
    float rate = object->format->rate;
    // A rate of zero or less yields 0 seconds, so the division below never meets it. 88200 stereo
    // samples at 44100 are 44100 frames, hence 1 second.
    if (rate <= 0.0f) return 0.0f;
    return static_cast<float>(AudioObjectGetFrames(object)) / rate;
}

int32_t AudioObjectGetByteLength(const AudioObject* object) { return object->format->size * object->length; }

int32_t* AudioObjectGetBuffer(const AudioObject* object) {
    // Other object types get null even when their buffer field is set, so callers must test the
    // result.
    bool memory = object->type == AudioMemoryWrite || object->type == AudioMemoryRead;
    return memory ? object->buffer : nullptr;
}

int32_t AudioObjectGetType(const AudioObject* object) { return object->type; }
AudioError AudioObjectGetError(const AudioObject* object) { return object->status; }
const char* AudioObjectErrorText(const AudioObject* object) { return AudioErrorText(object->status); }
SoundFileKind AudioObjectGetFileKind(const AudioObject* object) { return object->actualKind; }
SoundFileKind AudioObjectGetRequestedKind(const AudioObject* object) { return object->requestedKind; }

SoundFileKind AudioObjectSetRequestedKind(AudioObject* object, SoundFileKind kind) {
    SoundFileKind old = object->requestedKind;
    object->requestedKind = kind;
    return old;
}

const char* AudioObjectGetKindName(const AudioObject* object) { return object->kindName; }
char* AudioObjectGetAnnotation(const AudioObject* object) { return object->annotation; }
// Stores the pointer itself: the text is not copied and the previous annotation is not freed, so
// both stay the caller's concern.
void AudioObjectSetAnnotation(AudioObject* object, char* annotation) { object->annotation = annotation; }
const char* AudioObjectGetName(const AudioObject* object) { return object->name; }

AudioError AudioObjectSetName(AudioObject* object, const char* name) {
    // Passes the address of the field so that the helper can replace the pointer; a false result
    // is reported as out of memory.
    return EngineReplaceText(&object->name, name) ? AudioOk : AudioOutOfMemory;
}

FILE* AudioObjectGetFile(const AudioObject* object) { return object->stream; }
// The stream being replaced is neither closed nor flushed here.
void AudioObjectSetFile(AudioObject* object, FILE* stream) { object->stream = stream; }
int AudioObjectGetLeftAlign(const AudioObject* object) { return object->leftAlign; }

int AudioObjectSetLeftAlign(AudioObject* object, int leftAlign) {
    int old = object->leftAlign;
    object->leftAlign = leftAlign;
    return old;
}

void AudioObjectSetProgress(AudioObject* object, AudioProgressFn progress) { object->progress = progress; }
void AudioObjectSetAbort(AudioObject* object, int abort) { object->abort = abort; }
int AudioObjectIsDone(const AudioObject* object) { return object->done; }

int AudioObjectIsSeekable(const AudioObject* object) {
    // A range test that depends on the order of the enumerators: a type inserted between these two
    // becomes seekable as far as the positioning methods are concerned.
    return object->type >= AudioMemoryWrite && object->type <= AudioFileRead;
}

int AudioObjectIsDevice(const AudioObject* object) {
    return object->type >= AudioDeviceOutput && object->type <= AudioSocketReader;
}
