#pragma once
// Audio objects: one uniform sample source or sink over a memory buffer, a
// sound file, a wave device or a local socket.
//
// Samples cross every read and write as signed 32-bit integers, interleaved
// and left-aligned (an 8-bit sample shifted left 24, a 16-bit one left 16,
// 24-bit left 8). Lengths, positions and capacities count the samples of all
// channels, not frames.
#include <cstdint>
#include <cstdio>

#include "engine/AudioError.h"
#include "engine/AudioFormat.h"

enum AudioObjectType : int32_t {
    AudioMemoryWrite = 0,   // memory that starts empty and grows as written
    AudioMemoryRead = 1,    // memory with fixed contents
    AudioFileWrite = 2,     // sound file being written
    AudioFileUpdate = 3,    // file opened for update; becomes 2 after its header is read
    AudioFileRead = 4,      // sound file being read
    AudioDeviceOutput = 5,  // wave output device
    AudioDeviceInput = 6,   // wave input device
    AudioSocketWriter = 7,  // local socket, sending side
    AudioSocketReader = 8,  // local socket, receiving side
};

// Sound-file kind codes, one bit per kind.
typedef int16_t SoundFileKind;
enum : int16_t {
    SoundKindDetect = -1,
    SoundKindAiff = 1,
    SoundKindWav = 2,
    SoundKindAu = 4,
    SoundKindIrcam = 8,
    SoundKindAifc = 16,
    SoundKindMemory = 32,
    SoundKindSd2 = 64,
    SoundKindRealAudio = 128,
};

// Progress of long copies: fraction done in 0..1, second argument always 0.
typedef void (*AudioProgressFn)(float fraction, int32_t unused);

struct SoundFormat;

// Size of the private state area a file handler keeps inside its object.
enum { AudioHandlerAreaSize = 96 };

// One zero-initialised record; pointer fields are owned by the object
// unless noted.
struct AudioObject {
    AudioFormat* format;       // the object's own copy of its format
    char* annotation;          // free text, freed at close
    char* name;                // copy of the path or name
    FILE* stream;              // file objects; not owned when stdin/stdout
    int32_t* buffer;           // memory objects: samples in the format's layout
    int32_t dataOffset;        // byte offset of the first sample in the file
    int32_t capacity;          // samples the buffer can hold
    int32_t position;          // index of the next sample to read or write
    int32_t bufferOwned;       // buffer is freed at close
    int32_t open;              // construction succeeded; close finishes a write
    int32_t type;              // AudioObjectType
    SoundFileKind requestedKind;
    SoundFileKind actualKind;  // -1: detect from the header
    char* kindName;            // "wav", "aiff", "aifc (uncompressed)", "au", "sf", "mem"
    const SoundFormat* handler;  // not owned
    uint8_t swap;              // byte-swap multi-byte samples and header words
    int32_t leftAlign;         // 1 after setup
    int32_t length;            // samples held or in the file
    AudioError status;         // last status met
    alignas(8) unsigned char handlerArea[AudioHandlerAreaSize];
    void* inputDevice;         // WaveInRecorder of an input object
    void* outputDevice;        // WaveOutPlayer of an output object
    int32_t deviceRunning;
    AudioObject* conversion;   // private memory object of a device object
    uintptr_t socket;          // listening or client socket
    uintptr_t dataSocket;      // connected socket
    int32_t listening;
    int32_t connected;
    unsigned char peerAddress[16];  // IPv4 socket address
    unsigned char carry[4];    // bytes of an incomplete sample between socket reads
    int32_t carryCount;
    float gateCoefficient;     // -1.0: gate off
    float gateEnvelope;        // -1.0: not yet started
    float gateThreshold;
    float gateLevel;
    AudioProgressFn progress;
    int32_t abort;
    int32_t done;
    // A new file is written beside its target under this name and moved into
    // place at close only when every write succeeded, so a failed save never
    // destroys the previous file.
    char* pendingName;
    // Set when a sample or header write failed: the save has failed and a
    // new file is dropped at close. Other failures (a refused seek, a short
    // read) leave it clear.
    int32_t writeFailed;
    // An existing file opened for update: finishing the write patches its
    // size fields and leaves every other byte as it was.
    int32_t updating;
};

// Heap wrappers: every record and buffer the engine makes comes from these,
// and callers free engine-made buffers with AudioFree.
void* AudioMalloc(size_t bytes);
void* AudioCalloc(size_t count, size_t size);
void AudioFree(void* pointer);

// Constructors. A returned object may carry a non-zero status: test it with
// AudioObjectGetError. Only the record's own allocation failure (or a null
// format / negative frames where noted) returns null.
AudioObject* AudioObjectFromBuffer(const AudioFormat* format, int32_t* samples, int frames);
AudioObject* AudioObjectNewMemory(const AudioFormat* format, int32_t* buffer, int frames);
AudioObject* AudioObjectOpenRead(const char* path);
AudioObject* AudioObjectOpenStream(FILE* stream, const char* name, SoundFileKind kind);
AudioObject* AudioObjectOpenStreamUnnamed(FILE* stream, SoundFileKind kind);
AudioObject* AudioObjectCreateFile(const AudioFormat* format, const char* path, SoundFileKind kind);
AudioObject* AudioObjectOpenUpdate(const char* path);
AudioObject* AudioObjectOpenUpdateStream(FILE* stream, const char* name, SoundFileKind kind);

// Wave devices and local sockets (Windows only).
AudioObject* AudioObjectNewInput(const AudioFormat* format);
AudioObject* AudioObjectNewOutput(const AudioFormat* format);
AudioObject* AudioObjectNewSocketReader(int** port, const AudioFormat* format);
AudioObject* AudioObjectNewSocketWriter(int** port, const AudioFormat* format);
AudioError AudioObjectStartInput(AudioObject* object);
AudioError AudioObjectStopDevice(AudioObject* object);
AudioError AudioObjectConnectSocket(AudioObject* object, int leaveBlocking);

// Buffer attachment and handler selection used by the constructors.
AudioError AudioObjectAttachBuffer(AudioObject* object, int32_t* buffer, int frames);
AudioError AudioObjectSelectHandler(AudioObject* object);

// Sample input and output.
AudioError AudioObjectRead(AudioObject* object, int32_t* buffer, int count, int* read);
AudioError AudioObjectReadOne(AudioObject* object, int32_t* sample);
AudioError AudioObjectWrite(AudioObject* object, const int32_t* samples, int count, int* written);
AudioError AudioObjectWriteOne(AudioObject* object, const int32_t* sample);
// Both return 0, or the failure that makes the file's content unsound: a
// failed sample write or header, or a new file that could not be moved into
// place. A new file is then dropped and the previous one keeps its place.
AudioError AudioObjectFinishWrite(AudioObject* object);
AudioError AudioObjectClose(AudioObject* object);
AudioError AudioObjectSetup(AudioObject* object);
AudioError AudioObjectSetLevelGate(AudioObject* object, float timeSeconds, float thresholdDb, float levelDb);

// Accessors.
AudioFormat* AudioObjectGetFormat(const AudioObject* object);
float AudioObjectGetRate(const AudioObject* object);
int16_t AudioObjectGetSampleSize(const AudioObject* object);
int16_t AudioObjectGetStyle(const AudioObject* object);
int16_t AudioObjectGetChannels(const AudioObject* object);
int AudioObjectSameFormat(const AudioObject* a, const AudioObject* b);
int32_t AudioObjectGetLength(const AudioObject* object);
int32_t AudioObjectGetFrames(const AudioObject* object);
float AudioObjectGetSeconds(const AudioObject* object);
int32_t AudioObjectGetByteLength(const AudioObject* object);
int32_t* AudioObjectGetBuffer(const AudioObject* object);
int32_t AudioObjectGetType(const AudioObject* object);
AudioError AudioObjectGetError(const AudioObject* object);
const char* AudioObjectErrorText(const AudioObject* object);
SoundFileKind AudioObjectGetFileKind(const AudioObject* object);
SoundFileKind AudioObjectGetRequestedKind(const AudioObject* object);
SoundFileKind AudioObjectSetRequestedKind(AudioObject* object, SoundFileKind kind);
const char* AudioObjectGetKindName(const AudioObject* object);
char* AudioObjectGetAnnotation(const AudioObject* object);
void AudioObjectSetAnnotation(AudioObject* object, char* annotation);
const char* AudioObjectGetName(const AudioObject* object);
AudioError AudioObjectSetName(AudioObject* object, const char* name);
FILE* AudioObjectGetFile(const AudioObject* object);
void AudioObjectSetFile(AudioObject* object, FILE* stream);
int AudioObjectGetLeftAlign(const AudioObject* object);
int AudioObjectSetLeftAlign(AudioObject* object, int leftAlign);
void AudioObjectSetProgress(AudioObject* object, AudioProgressFn progress);
void AudioObjectSetAbort(AudioObject* object, int abort);
int AudioObjectIsDone(const AudioObject* object);
int AudioObjectIsSeekable(const AudioObject* object);
int AudioObjectIsDevice(const AudioObject* object);
