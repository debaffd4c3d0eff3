#pragma once
// File and byte helpers for the engine I/O tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioObject.h"

namespace iotest {

std::vector<unsigned char> ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes);

// Builds file images field by field.
struct Bytes {
    std::vector<unsigned char> v;
    Bytes& Text(const char* text);
    Bytes& Le16(uint32_t value);
    Bytes& Le32(uint32_t value);
    Bytes& Be16(uint32_t value);
    Bytes& Be32(uint32_t value);
    Bytes& Byte(unsigned value);
    Bytes& Zeros(size_t count);
    Bytes& Append(const std::vector<unsigned char>& more);
};

// Every sample an object delivers, read in blocks of `block`.
std::vector<int32_t> ReadSamples(AudioObject* object, int block = 1000);

// Samples of a raw little-endian signed 32-bit file.
std::vector<int32_t> ReadRawS32(const std::string& path);

uint32_t GetLe32(const std::vector<unsigned char>& bytes, size_t at);
uint32_t GetBe32(const std::vector<unsigned char>& bytes, size_t at);

// A 16-bit-scale test tone: left-aligned samples of `frames` frames.
std::vector<int32_t> Tone(int frames, int channels, double amplitude = 0.5);

// True when sox can be run (false under Wine).
bool SoxAvailable();

}  // namespace iotest
