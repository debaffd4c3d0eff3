/*
 * Checks uncompressed bottom-up BMP images held in memory and draws their rows onto 8, 16, 24 or
 * 32-bit surfaces. ParseBitmapImage must come first: it proves that the pixel rows lie inside the
 * buffer, and ConvertBitmapRows, which is not given the buffer's size, relies on the offsets it
 * stored. Matching 8 and 16-bit depths are copied directly; other pairs pass through an RGB
 * colour, which NearestIndex maps back to a palette index when the surface has 8 bits.
 */
#include "render/BitmapImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

uint32_t U32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t U16(const BYTE* p) { return (uint16_t)(p[0] | p[1] << 8); }

}  // namespace

// Fills entries 0 to 9 and 246 to 255 with the Windows static colours and leaves 10 to 245 as they
// are. The table must have room for 256 entries.
void SetStaticColors(SkinPaletteEntry* table) {
    static const SkinPaletteEntry low[10] = {{0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},    {128, 128, 0, 0},
                                             {0, 0, 128, 0},   {128, 0, 128, 0}, {0, 128, 128, 0},  {192, 192, 192, 0},
                                             {192, 220, 192, 0}, {166, 202, 240, 0}};
    static const SkinPaletteEntry high[10] = {{255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
                                              {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},
                                              {0, 255, 255, 0},   {255, 255, 255, 0}};
    std::copy(low, low + 10, table);
    std::copy(high, high + 10, table + 246);
}

bool ParseBitmapImage(const BYTE* image, size_t size, BitmapImageInfo& info) {
    if (!image || size < 14 + 40) return false;
    if (image[0] != 'B' || image[1] != 'M') return false;
    // Filled locally and copied out at the end, so the caller's info is unchanged when the image
    // is refused.
    BitmapImageInfo out;
    out.headerSize = U32(image + 14);
    int32_t width = (int32_t)U32(image + 18), height = (int32_t)U32(image + 22);
    WORD planes = U16(image + 26);
    out.bitCount = U16(image + 28);
    DWORD compression = U32(image + 30);
    if (out.headerSize < 40 || out.headerSize > size - 14) return false;
    // A negative height marks a top-down bitmap, which is refused because the row conversion
    // assumes bottom-up order.
    if (width <= 0 || height <= 0 || width > 0x8000 || height > 0x8000 || planes != 1 || compression != 0) return false;
    if (out.bitCount != 8 && out.bitCount != 16 && out.bitCount != 24) return false;
    out.width = width;
    out.height = height;
    out.colourTable = 14 + out.headerSize;
    if (out.bitCount == 8) {
        // A full table of 256 four-byte entries is required, whatever number of used colours the
        // header gives. With a 40-byte header it starts at 54, so pixels may start no earlier than
        // 1078.
        out.colourCount = 256;
        if ((uint64_t)out.colourTable + 4 * 256 > size) return false;
    }
    out.pixelOffset = U32(image + 10);
    out.stride = BitmapStride(width, out.bitCount);
    if (out.pixelOffset < out.colourTable + 4 * out.colourCount) return false;
    // Summed in 64 bits, so a large offset or image cannot wrap and pass the test.
    if ((uint64_t)out.pixelOffset + (uint64_t)out.stride * (uint64_t)height > size) return false;
    info = out;
    return true;
}

uint16_t PaletteTo565(const SkinPaletteEntry& e) {
    return (uint16_t)((e.red >> 3) << 11 | (e.green >> 2) << 5 | (e.blue >> 3));
}

uint16_t PaletteTo555(const SkinPaletteEntry& e) {
    return (uint16_t)((e.red >> 3) << 10 | (e.green >> 3) << 5 | (e.blue >> 3));
}

// Red and green move up one bit and the new lowest green bit is 0, so white 0x7FFF becomes 0xFFDF,
// not 0xFFFF. A colour key has to be converted the same way to match.
uint16_t Pixel555To565(uint16_t p) { return (uint16_t)(((p & 0xFFE0) << 1) | (p & 0x1F)); }

namespace {

struct Colour {
    BYTE red, green, blue;
};

// The nearest entry of `table` for every 5-5-5 colour, made once per
// conversion onto an 8-bit surface (the colour key 253 is never chosen).
class NearestIndex {
public:
    explicit NearestIndex(const SkinPaletteEntry* table) : m_table(table) {}
    // The first colour seen with a given key decides the index for all that share it: reds 200 and
    // 207 both reduce to 25.
    BYTE operator()(Colour c) {
        const unsigned key = (unsigned)(c.red >> 3) << 10 | (unsigned)(c.green >> 3) << 5 | (unsigned)(c.blue >> 3);
        if (!m_known[key]) {
            m_index[key] = Search(c);
            m_known[key] = true;
        }
        return m_index[key];
    }

private:
    BYTE Search(Colour c) const {
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            if (i == 253) continue;
            const int dr = c.red - m_table[i].red, dg = c.green - m_table[i].green, db = c.blue - m_table[i].blue;
            const int distance = dr * dr + dg * dg + db * db;
            // The strict comparison gives a tie to the lowest index.
            if (distance < bestDistance) best = i, bestDistance = distance;
        }
        return (BYTE)best;
    }
    const SkinPaletteEntry* m_table;
    std::vector<bool> m_known = std::vector<bool>(32768, false);
    std::vector<BYTE> m_index = std::vector<BYTE>(32768, 0);
};

// Eight-bit pixels take their colours from the shared palette; the image's own colour table is not
// read.
Colour SourceColour(const BYTE* row, LONG x, WORD bitCount, const SkinPaletteEntry* shared) {
    if (bitCount == 8) {
        const SkinPaletteEntry& e = shared[row[x]];
        return {e.red, e.green, e.blue};
    }
    if (bitCount == 16) {
        const uint16_t p = U16(row + 2 * x);
        // Repeating the top bits in the low ones spreads 0..31 over the full 0..255: 31 becomes
        // 255 and 16 becomes 132.
        auto widen = [](unsigned five) { return (BYTE)(five << 3 | five >> 2); };
        return {widen(p >> 10 & 31), widen(p >> 5 & 31), widen(p & 31)};
    }
    return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
}

void PutPixel(BYTE* row, LONG x, Colour c, int screenDepth, bool is565) {
    if (screenDepth == 16) {
        const SkinPaletteEntry e{c.red, c.green, c.blue, 0};
        const uint16_t p = is565 ? PaletteTo565(e) : PaletteTo555(e);
        row[2 * x] = (BYTE)p;
        row[2 * x + 1] = (BYTE)(p >> 8);
        return;
    }
    const int step = screenDepth / 8;  // a 32-bit pixel's fourth byte stays as it is
    row[step * x] = c.blue;
    row[step * x + 1] = c.green;
    row[step * x + 2] = c.red;
}

}  // namespace

bool ConvertBitmapRows(const BYTE* image, const BitmapImageInfo& info, BYTE* surface, LONG pitch, LONG surfaceWidth,
                       LONG surfaceHeight, int screenDepth, bool is565, const SkinPaletteEntry* shared) {
    if (screenDepth != 8 && screenDepth != 16 && screenDepth != 24 && screenDepth != 32) return false;
    // Only the rows ParseBitmapImage accepts are read, and the colours of
    // 8-bit pixels (or of an 8-bit surface) come from a table.
    if (info.bitCount != 8 && info.bitCount != 16 && info.bitCount != 24) return false;
    if (info.stride < BitmapStride(info.width, info.bitCount)) return false;
    // The palette is needed when exactly one side has 8 bits. From 8 to 8 the indices are copied
    // as they are, so a null table is accepted there.
    if (!shared && (info.bitCount == 8 ? screenDepth != 8 : screenDepth == 8)) return false;
    // A smaller surface crops the picture, keeping its left columns and top rows; a larger one
    // keeps its old pixels outside it.
    const LONG width = std::min(info.width, surfaceWidth);
    const LONG rows = std::min(info.height, surfaceHeight);
    const BYTE* pixels = image + info.pixelOffset;
    std::unique_ptr<NearestIndex> nearest;
    // One index serves the whole call, so colours found in one row are reused in the next.
    if (screenDepth == 8 && info.bitCount != 8) nearest = std::make_unique<NearestIndex>(shared);
    for (LONG y = 0; y < rows; ++y) {
        // Bottom-up: the image's last row is the surface's top row.
        const BYTE* src = pixels + (size_t)info.stride * (size_t)(info.height - 1 - y);
        // The signed arithmetic lets a negative pitch work, provided surface points at the top
        // row.
        BYTE* dst = surface + (ptrdiff_t)pitch * y;
        if (info.bitCount == 8 && screenDepth == 8) {
            std::memcpy(dst, src, (size_t)width);
        } else if (info.bitCount == 16 && screenDepth == 16) {
            // Exact: 5-5-5 stays, or widens its green to 5-6-5 (the key with it).
            for (LONG x = 0; x < width; ++x) {
                // Going through SourceColour would turn a full green of 31 into 63, while this
                // path gives 62 and so agrees with Pixel555To565.
                uint16_t p = U16(src + 2 * x);
                if (is565) p = Pixel555To565(p);
                dst[2 * x] = (BYTE)p;
                dst[2 * x + 1] = (BYTE)(p >> 8);
            }
        } else if (screenDepth == 8) {
            for (LONG x = 0; x < width; ++x) dst[x] = (*nearest)(SourceColour(src, x, info.bitCount, shared));
        } else {
            for (LONG x = 0; x < width; ++x)
                PutPixel(dst, x, SourceColour(src, x, info.bitCount, shared), screenDepth, is565);
        }
    }
    return true;
}
