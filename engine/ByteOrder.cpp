// Byte-order readers and writers for header fields and single samples.
#include <cstring>

#include "engine/SoundFormat.h"

namespace {

// Reads n bytes; bytes past the end of the stream read as zero.
void ReadBytes(AudioObject* object, unsigned char* bytes, size_t n) {
    size_t got = std::fread(bytes, 1, n, object->stream);
    // Callers get no sign of a short read, only zeros. If 34 12 are the last two bytes, ReadLe32
    // returns 0x1234.
    if (got < n) std::memset(bytes + got, 0, n - got);
}

void PutBytes(AudioObject* object, const unsigned char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) std::fputc(bytes[i], object->stream);
    // The stream's error flag stays set until it is cleared, so one test after the loop covers
    // every byte, and a failure from an earlier write is reported again.
    if (std::ferror(object->stream)) SoundWriteFailed(object);
}

// One item in machine order, reversed when the object's swap flag is set.
void PutSwapped(AudioObject* object, const void* value, int n) {
    // Room for the largest item, a double; n must not exceed 8. Reversing this copy leaves the
    // caller's value alone.
    unsigned char bytes[8];
    std::memcpy(bytes, value, static_cast<size_t>(n));
    if (object->swap) ReverseBytes(bytes, n);
    if (std::fwrite(bytes, static_cast<size_t>(n), 1, object->stream) != 1) SoundWriteFailed(object);
}

void GetSwapped(AudioObject* object, void* value, int n) {
    unsigned char bytes[8];
    ReadBytes(object, bytes, static_cast<size_t>(n));
    // Reversal follows the zero fill, so the bytes missing from a short read end up at the other
    // end of the value when swap is set.
    if (object->swap) ReverseBytes(bytes, n);
    std::memcpy(value, bytes, static_cast<size_t>(n));
}

}  // namespace

// The byte and sample writers return nothing, so a failure reaches their callers through the
// object. During a handler's write, HandlerWrite finds this status once the handler returns.
AudioError SoundWriteFailed(AudioObject* object) {
    SoundFail("Error writing sample file.  You are probably out of disk space.");
    object->writeFailed = 1;
    return object->status = AudioFileError;
}

bool MachineIsLittleEndian() {
    // The low byte of 1 is stored first only on a little-endian machine.
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

uint16_t ReadLe16(AudioObject* object) {
    unsigned char b[2];
    ReadBytes(object, b, 2);
    // Shifts build the value from its bytes, so the result depends neither on the machine's order
    // nor on the swap flag. The bytes 44 AC, in hex, give 44100.
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint16_t ReadBe16(AudioObject* object) {
    unsigned char b[2];
    ReadBytes(object, b, 2);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

uint32_t ReadLe32(AudioObject* object) {
    unsigned char b[4];
    ReadBytes(object, b, 4);
    // The top byte is widened to unsigned first, because 0x80 or more shifted by 24 does not fit a
    // signed int.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint32_t ReadBe32(AudioObject* object) {
    unsigned char b[4];
    ReadBytes(object, b, 4);
    return (static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
}

void WriteLe16(AudioObject* object, uint16_t value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    PutBytes(object, b, 2);
}

void WriteBe16(AudioObject* object, uint16_t value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    PutBytes(object, b, 2);
}

void WriteLe32(AudioObject* object, uint32_t value) {
    // Lowest byte first on any machine: 44100 goes out as 44 AC 00 00 in hex.
    const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    PutBytes(object, b, 4);
}

void WriteBe32(AudioObject* object, uint32_t value) {
    const unsigned char b[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    PutBytes(object, b, 4);
}

// Unlike the Le and Be readers, this takes the bytes in machine order and reverses them when the
// object asks for it.
uint32_t ReadSample32(AudioObject* object) {
    uint32_t value;
    GetSwapped(object, &value, 4);
    return value;
}

uint16_t ReadSample16(AudioObject* object) {
    uint16_t value;
    GetSwapped(object, &value, 2);
    // Returned unsigned, so a stored -1 arrives as 65535 until the caller converts it to a signed
    // type.
    return value;
}

void WriteSample16(AudioObject* object, int32_t value) {
    // Keeps the low 16 bits without clamping: 40000 is stored as 0x9C40, which reads back as
    // -25536 when taken as signed. Values must be scaled to range beforehand.
    uint16_t word = static_cast<uint16_t>(value);
    PutSwapped(object, &word, 2);
}

// The three low bytes, little-endian, or big-endian with the swap flag.
void WriteSample24(AudioObject* object, int32_t value) {
    // Taking the bytes by shifts fixes the order as little-endian on any machine, whereas the 16-
    // and 32-bit writers start from machine order. 0x123456 goes out as 56 34 12, or 12 34 56 with
    // swap.
    uint32_t v = static_cast<uint32_t>(value);
    unsigned char b[3] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16)};
    if (object->swap) ReverseBytes(b, 3);
    if (std::fwrite(b, 3, 1, object->stream) != 1) SoundWriteFailed(object);
}

void WriteSample32(AudioObject* object, int32_t value) { PutSwapped(object, &value, 4); }

float ReadFloat(AudioObject* object) {
    float value;
    GetSwapped(object, &value, 4);
    return value;
}

// The bit pattern is written as it is, with no conversion or scaling.
void WriteFloat(AudioObject* object, float value) { PutSwapped(object, &value, 4); }

double ReadDouble(AudioObject* object) {
    double value;
    GetSwapped(object, &value, 8);
    return value;
}

void WriteDouble(AudioObject* object, double value) { PutSwapped(object, &value, 8); }

uint16_t SwapBytes16(uint16_t value) { return static_cast<uint16_t>((value >> 8) | (value << 8)); }

uint32_t SwapBytes32(uint32_t value) {
    // The outer bytes need no mask because the shifts push everything else out; the two middle
    // ones do. 0x11223344 becomes 0x44332211.
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

float SwapFloat(float value) {
    ReverseBytes(&value, 4);
    return value;
}

double SwapDouble(double value) {
    ReverseBytes(&value, 8);
    return value;
}

void ReverseBytes(void* bytes, int count) {
    unsigned char* p = static_cast<unsigned char*>(bytes);
    // The two ends move inward and stop when they meet, so an odd count keeps its middle byte, as
    // in 24-bit samples, and a count of 0 or 1 changes nothing.
    for (int i = 0, j = count - 1; i < j; ++i, --j) {
        unsigned char t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
}
