// IRCAM sound files: a 1024-byte header in machine order, then 16-bit
// integer (or 32-bit float) samples.
#include <cstring>

#include "engine/HeaderLimits.h"
#include "engine/SoundFormat.h"
#include "engine/SoundHandlers.h"
#include "engine/StreamUtil.h"

namespace {

// The kept bytes are the four leading fields (magic, rate, channels, packing) and the first code's
// head.
enum { kHeaderBytes = 1024, kKeptBytes = 20 };
const int32_t kMagic = 107364;
const int32_t kPackShort = 2, kPackFloat = 4;
const uint16_t kCodeEnd = 0, kCodeComment = 2;

// memcpy reads in machine order and needs no alignment of p.
int32_t GetInt(const unsigned char* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t GetWord(const unsigned char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void PutWord(unsigned char* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace

// Steps through records made of a 16-bit code and a 16-bit size that includes these four bytes. A
// size below 4 ends the walk, since a size of 0 would never advance; the loop condition keeps each
// head inside the header.
void IrcamReadCodes(AudioObject*, const unsigned char* header) {
    int offset = 16;
    while (offset + 4 <= kHeaderBytes) {
        uint16_t code = GetWord(header + offset);
        uint16_t size = GetWord(header + offset + 2);
        if (code == kCodeEnd || size < 4) break;
        // A comment's text (up to its first line feed) is not kept.
        offset += size;
    }
}

AudioError IrcamStartRead(AudioObject* object) {
    unsigned char header[kHeaderBytes];
    std::rewind(object->stream);
    if (!ReadStreamBytes(object->stream, header, kHeaderBytes)) return AudioMalformedInput;
    std::memcpy(object->handlerArea, header, kKeptBytes);
    if (GetInt(header) != kMagic) return AudioMalformedInput;

    float rate;
    std::memcpy(&rate, header + 4, 4);
    int32_t channels = GetInt(header + 8);
    int32_t packing = GetInt(header + 12);
    AudioFormat* format = object->format;
    int bytesPerSample;
    if (packing == kPackShort) {
        format->size = 2;
        bytesPerSample = 2;
    } else if (packing == kPackFloat) {
        format->size = AudioSizeFloat;
        bytesPerSample = 4;
    } else {
        return AudioUnsupportedFormat;
    }
    // The rate comes straight from file bytes; a NaN fails the range comparisons and is rejected
    // here.
    if (!PlausibleHeaderShape(channels, rate)) return AudioMalformedInput;
    format->style = AudioStyleSigned;
    format->channels = channels;
    format->rate = rate;
    object->swap = 0;

    long fileSize = StreamFileSize(object->stream);
    long dataBytes = fileSize > kHeaderBytes ? fileSize - kHeaderBytes : 0;
    // The header carries no length, so it follows from the file size, counted over all channels:
    // 5024 bytes of 16-bit samples give 4000 / 2 = 2000, or 1000 stereo frames. A partial last
    // sample is dropped.
    object->length = static_cast<int32_t>(dataBytes / bytesPerSample);
    object->position = 0;
    object->actualKind = SoundKindIrcam;
    IrcamReadCodes(object, header);
    return AudioOk;
}

// Any size other than float becomes signed 16-bit, and the object's format is changed to match the
// packing written in the header.
AudioError IrcamStartWrite(AudioObject* object) {
    AudioFormat* format = object->format;
    int32_t packing = kPackFloat;
    if (format->size != AudioSizeFloat) {
        packing = kPackShort;
        format->size = 2;
        format->style = AudioStyleSigned;
    }
    // Zeroed so that the bytes after the codes have a defined value in the file.
    unsigned char header[kHeaderBytes] = {};
    std::memcpy(header, &kMagic, 4);
    std::memcpy(header + 4, &format->rate, 4);
    std::memcpy(header + 8, &format->channels, 4);
    std::memcpy(header + 12, &packing, 4);
    // An empty comment, its size of 4 covering just its own head, then the end code at 20, where
    // IrcamReadCodes stops.
    PutWord(header + 16, kCodeComment);
    PutWord(header + 18, 4);
    PutWord(header + 20, kCodeEnd);
    PutWord(header + 22, 4);
    object->swap = 0;
    if (std::fwrite(header, 1, kHeaderBytes, object->stream) != kHeaderBytes) return SoundWriteFailed(object);
    return AudioOk;
}
