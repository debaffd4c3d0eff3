#pragma once
// Helpers of the rendering tests: small skin files written from pictures,
// and the places of the generated skin and of the test artefacts.
#include "Canvas.h"
#include "Bmp.h"
#include "Kdf.h"

#include <string>
#include <vector>

namespace rendertest {

// A file in the generated skin folder (the build's drivers folder).
std::string SkinPath(const std::string& name);
// A file in the folder where the tests leave screenshots.
std::string ArtefactPath(const std::string& name);

// A solid picture of `width` x `height`.
skin::Canvas Solid(int width, int height, skin::Rgb colour);

// A packed info-header DIB of width x height at `bits` bits with `used`
// colours (0: the full table for 8 bits and less); table entry i has red i.
skin::Bytes InfoDib(int width, int height, int bits, uint32_t used);
// A picture record as old mixes hold it: x, y, the 14-byte file header
// (type, and total = DIB + 14 unless given), the DIB, then kRecordEnd.
constexpr uint16_t kRecordEnd = 0xABCD;
skin::Bytes PictureRecord(uint16_t x, uint16_t y, const skin::Bytes& dib, uint32_t total = 0, const char* type = "BM");

// Writes or reads a whole file.
void WriteFile(const std::string& path, const skin::Bytes& bytes);
skin::Bytes ReadFile(const std::string& path);

}  // namespace rendertest
