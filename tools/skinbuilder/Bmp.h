#pragma once
// BMP images as the skin file holds them: file header, 40-byte info header,
// a full 256-entry colour table for 8-bit images, bottom-up rows padded to
// four bytes; 16-bit images are 5-5-5.
#include "Canvas.h"
#include "Palette.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skin {

using Bytes = std::vector<uint8_t>;

// The pixel value that stands for "transparent" at each depth.
uint32_t KeyPixel(int depth);

// Encodes `art` at 8, 16 or 24 bits; transparent pixels become the key and
// no opaque pixel does. `palette` is needed for 8 bits.
Bytes EncodeBmp(const Canvas& art, int depth, Palette* palette);

// A checked view of a BMP image in memory.
struct BmpView {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int width = 0, height = 0, depth = 0;
    uint32_t pixelOffset = 0, stride = 0, colours = 0;

    // Pixel at (x, y), y counted from the top: the index, the 5-5-5 word or 0xRRGGBB.
    uint32_t Pixel(int x, int y) const;
    Rgb TableColour(int index) const;  // 8-bit images only
};

// Empty on success, else why the bytes are not a valid 8, 16 or 24-bit
// uncompressed bottom-up BMP whose pixels lie inside `size`.
std::string ParseBmp(const uint8_t* data, size_t size, BmpView& view);

uint32_t ReadU32(const uint8_t* p);
uint16_t ReadU16(const uint8_t* p);
void PutU32(Bytes& out, size_t at, uint32_t v);
void PutU16(Bytes& out, size_t at, uint16_t v);

}  // namespace skin
