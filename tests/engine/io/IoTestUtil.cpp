/*
 * Moves bytes between test files and vectors, builds binary images in either byte order, drains
 * audio objects into sample vectors and makes a sine tone. ReadRawS32 goes through ReadAll and
 * GetLe32, and the 32-bit appenders of Bytes are each made of two 16-bit ones. The file helpers
 * report no failure: a file that can't be opened reads as empty or is not written, so a test has
 * to check sizes or contents itself.
 */
#include "IoTestUtil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace iotest {

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    unsigned char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

Bytes& Bytes::Text(const char* text) {
    v.insert(v.end(), text, text + std::strlen(text));
    return *this;
}

Bytes& Bytes::Le16(uint32_t x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
    return *this;
}

Bytes& Bytes::Le32(uint32_t x) {
    // Low half first, so 0x11223344 is stored as 44 33 22 11.
    Le16(x & 0xFFFF);
    return Le16(x >> 16);
}

Bytes& Bytes::Be16(uint32_t x) {
    v.push_back((x >> 8) & 0xFF);
    v.push_back(x & 0xFF);
    return *this;
}

Bytes& Bytes::Be32(uint32_t x) {
    Be16(x >> 16);
    return Be16(x & 0xFFFF);
}

Bytes& Bytes::Byte(unsigned x) {
    v.push_back(static_cast<unsigned char>(x));
    return *this;
}

Bytes& Bytes::Zeros(size_t count) {
    v.insert(v.end(), count, 0);
    return *this;
}

Bytes& Bytes::Append(const std::vector<unsigned char>& more) {
    v.insert(v.end(), more.begin(), more.end());
    return *this;
}

std::vector<int32_t> ReadSamples(AudioObject* object, int block) {
    std::vector<int32_t> all;
    std::vector<int32_t> buffer(static_cast<size_t>(block));
    for (;;) {
        int read = 0;
        // An error ends the loop just as an empty read does, so the caller sees it only as a short
        // result.
        if (AudioObjectRead(object, buffer.data(), block, &read) != AudioOk || read == 0) break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + read);
    }
    return all;
}

std::vector<int32_t> ReadRawS32(const std::string& path) {
    std::vector<unsigned char> bytes = ReadAll(path);
    // The division drops up to three trailing bytes that don't fill a sample.
    std::vector<int32_t> samples(bytes.size() / 4);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int32_t>(GetLe32(bytes, i * 4));
    return samples;
}

uint32_t GetLe32(const std::vector<unsigned char>& b, size_t at) {
    // The caller must leave four bytes from `at`. Only the top byte needs the cast, since a value
    // of 0x80 or more shifted by 24 does not fit an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t GetBe32(const std::vector<unsigned char>& b, size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

std::vector<int32_t> Tone(int frames, int channels, double amplitude) {
    std::vector<int32_t> samples;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            double x = amplitude * std::sin(2 * 3.14159265358979 * (440.0 + 300.0 * c) * i / 8000.0);
            // Puts the 16-bit value in the upper half of the sample. Amplitude must not exceed 1:
            // 32767 * 65536 still fits 32 bits, 32768 * 65536 does not.
            samples.push_back(static_cast<int32_t>(std::lround(x * 32767)) * 65536);
        }
    }
    return samples;
}

bool SoxAvailable() {
#ifdef _WIN32
    return false;
#else
    return std::system("sox --version > /dev/null 2>&1") == 0;
#endif
}

}  // namespace iotest
