// Sound-file readers through the public open and read path.
//
// Input: one mode byte, then the file's bytes.
//   mode & 7:  0  a real file opened by path (kind detected from the header)
//              1  an in-memory stream, kind detected (no file size to check against)
//              2  an in-memory stream read as the kind (mode >> 3) & 7 of kKinds
//              3  a real file opened for update, then a few samples written
//              4  a memory object over the bytes, format from the next 4 bytes
//              5  a real file opened by path, then seeks between reads
//              6  a real file read as the kind (mode >> 3) & 7 of kKinds
//                 (the way to reach handlers found by kind, not by magic)
//   7 acts as 0.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "engine/AudioObject.h"
#include "engine/AudioPosition.h"

namespace {

const SoundFileKind kKinds[] = {SoundKindDetect, SoundKindAiff, SoundKindWav,    SoundKindAu,
                                SoundKindIrcam,  SoundKindAifc, SoundKindMemory, SoundKindSd2};

// Enough to pass every block and buffer edge of the handlers, small enough
// that a header claiming gigabytes over an unmeasured stream stays quick.
const int kMaxSamples = 1 << 20;

const std::string& ScratchPath() {
    static const std::string path = FuzzScratchPath("sound");
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// Reads to the end in uneven chunks, looking at every accessor on the way.
void Drain(AudioObject* object, bool seek) {
    if (!object) return;
    (void)AudioObjectGetFrames(object);
    (void)AudioObjectGetSeconds(object);
    (void)AudioObjectGetKindName(object);
    (void)AudioObjectErrorText(object);
    if (AudioObjectGetError(object) != AudioOk) return;
    static int32_t buffer[4099];
    int total = 0;
    for (int chunk = 1; total < kMaxSamples; chunk = chunk * 3 % 4099 + 1) {
        int read = 0;
        const AudioError status = AudioObjectRead(object, buffer, chunk, &read);
        if (status != AudioOk || read <= 0) break;
        total += read;
        if (seek && total % 7 == 1) {
            AudioObjectSeekFrame(object, AudioObjectTellFrame(object) / 2);
            AudioObjectSeekFrameRelative(object, 3);
        }
    }
    int32_t one = 0;
    (void)AudioObjectReadOne(object, &one);
}

void ReadPath(bool seek) {
    AudioObject* object = AudioObjectOpenRead(ScratchPath().c_str());
    Drain(object, seek);
    AudioObjectClose(object);
}

void ReadMemoryStream(const uint8_t* data, size_t size, SoundFileKind kind) {
    // fmemopen refuses an empty buffer; an empty file is a stream at its end.
    static const uint8_t kEmpty = 0;
    FILE* stream = fmemopen(const_cast<uint8_t*>(size ? data : &kEmpty), size ? size : 1, "rb");
    if (stream && !size) std::fgetc(stream);
    AudioObject* object = AudioObjectOpenStream(stream, "fuzz", kind);
    Drain(object, false);
    AudioObjectClose(object);
}

void ReadPathAsKind(SoundFileKind kind) {
    FILE* stream = std::fopen(ScratchPath().c_str(), "rb");
    AudioObject* object = AudioObjectOpenStream(stream, ScratchPath().c_str(), kind);
    Drain(object, true);
    AudioObjectClose(object);
}

void Update() {
    AudioObject* object = AudioObjectOpenUpdate(ScratchPath().c_str());
    if (object && AudioObjectGetError(object) == AudioOk) {
        const int32_t samples[8] = {0, 1 << 24, -(1 << 24), 0x7fffffff, INT32_MIN, 12345 << 16, 0, -1};
        int written = 0;
        AudioObjectWrite(object, samples, 8, &written);
    }
    AudioObjectClose(object);
}

void ReadMemoryObject(const uint8_t* data, size_t size) {
    if (size < 4) return;
    AudioFormat format{};
    format.rate = 8000.0f + data[0] * 100.0f;
    format.size = static_cast<int16_t>(static_cast<int8_t>(data[1]) % 8);
    format.style = static_cast<int8_t>(data[2]) % 6;
    format.channels = static_cast<int8_t>(data[3]) % 8;
    data += 4;
    size -= 4;
    const size_t frameBytes = static_cast<size_t>(format.size > 0 ? format.size : 1) *
                              static_cast<size_t>(format.channels > 0 ? format.channels : 1);
    const int frames = static_cast<int>(size / frameBytes);
    // The object reads its samples in place: hand it a buffer of exactly the frames it is told.
    std::vector<int32_t> words((static_cast<size_t>(frames) * frameBytes + 3) / 4 + 1);
    std::memcpy(words.data(), data, static_cast<size_t>(frames) * frameBytes);
    AudioObject* object = AudioObjectFromBuffer(&format, words.data(), frames);
    Drain(object, true);
    AudioObjectClose(object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    switch (mode & 7) {
        case 1:
            ReadMemoryStream(data, size, SoundKindDetect);
            break;
        case 2:
            ReadMemoryStream(data, size, kKinds[(mode >> 3) & 7]);
            break;
        case 3:
            if (WriteScratch(data, size)) Update();
            break;
        case 4:
            ReadMemoryObject(data, size);
            break;
        case 5:
            if (WriteScratch(data, size)) ReadPath(true);
            break;
        case 6:
            if (WriteScratch(data, size)) ReadPathAsKind(kKinds[(mode >> 3) & 7]);
            break;
        default:
            if (WriteScratch(data, size)) ReadPath(false);
            break;
    }
    return 0;
}
