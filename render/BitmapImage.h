#pragma once
// BMP file images as sprites load them: the checked header values, and the
// conversion of their rows into a display surface's pixel format. Free of
// the Windows API so it is tested in the host build.
#include "mfc/WinTypes.h"

#include <cstddef>
#include <cstdint>

// One palette entry, laid out as the Windows PALETTEENTRY.
struct SkinPaletteEntry {
    BYTE red, green, blue, flags;
};
constexpr BYTE kPaletteNoCollapse = 4;  // PC_NOCOLLAPSE

// Fills entries 0-9 and 246-255 with the twenty reserved colours of the
// Windows system palette (253 is the magenta colour key).
void SetStaticColors(SkinPaletteEntry* table);

struct BitmapImageInfo {
    LONG width = 0, height = 0;
    WORD bitCount = 0;
    DWORD headerSize = 0;      // the info header's own size (at least 40)
    DWORD pixelOffset = 0;     // from the image's first byte
    DWORD stride = 0;          // bytes per source row, padded to 4
    DWORD colourTable = 0;     // offset of the colour table
    DWORD colourCount = 0;     // entries the table holds (8-bit: 256)
};

// Bytes per row of a bottom-up BMP, padded to four bytes (the skin builder
// writes its items with the same rows).
inline DWORD BitmapStride(LONG width, WORD bitCount) { return ((DWORD)width * bitCount + 31) / 32 * 4; }

// Checks an uncompressed bottom-up 8, 16 or 24-bit image of `size` bytes
// (an 8-bit one with its full 256-entry table) whose rows lie inside it.
bool ParseBitmapImage(const BYTE* image, size_t size, BitmapImageInfo& info);

uint16_t PaletteTo565(const SkinPaletteEntry& e);
uint16_t PaletteTo555(const SkinPaletteEntry& e);
uint16_t Pixel555To565(uint16_t p);

// Converts the image's rows onto a surface of `surfaceWidth` x
// `surfaceHeight` pixels whose rows are `pitch` bytes apart, at
// `screenDepth` bits (8, 16, 24 or 32; 16-bit as 5-6-5 when `is565`). 8-bit
// pixels are looked up in `shared`; deeper pixels go onto an 8-bit surface
// as the nearest colour of `shared`. False (nothing written) for a screen
// depth it cannot write, an image depth or row stride ParseBitmapImage
// would not give, or no `shared` where it is needed; nothing is written
// beyond the surface when the image is larger than it.
bool ConvertBitmapRows(const BYTE* image, const BitmapImageInfo& info, BYTE* surface, LONG pitch, LONG surfaceWidth,
                       LONG surfaceHeight, int screenDepth, bool is565, const SkinPaletteEntry* shared);
