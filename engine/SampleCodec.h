#pragma once
// Conversion between engine samples (left-aligned signed 32-bit) and the
// stored forms of files, memory buffers and devices.
#include <cstdint>

// Whether a size/style pair can be decoded or encoded.
bool SampleCanDecode(int size, int style);
bool SampleCanEncode(int size, int style);

// 16 and 32-bit values are in machine order, reversed when swap is set;
// 24-bit values are little-endian, or big-endian when swap is set.
int32_t DecodeSample(const unsigned char* bytes, int size, int style, bool swap);
void EncodeSample(int32_t sample, unsigned char* bytes, int size, int style, bool swap);

// Block forms of the two above over `count` samples packed `size` bytes
// apart, with the same results; decoded samples are shifted right by `shift`
// (0 keeps them left-aligned). Each common form runs in one tight loop.
void DecodeSamples(const unsigned char* bytes, int32_t* samples, int count, int size, int style, bool swap,
                   int shift);
void EncodeSamples(const int32_t* samples, unsigned char* bytes, int count, int size, int style, bool swap);

// Shift that turns a left-aligned sample into the signed value of its own width.
int RightAlignShift(int size, int style);
