/*
 * Lays out a one-image icon in memory: directory, info header, colour rows and mask, written at
 * fixed offsets into a zeroed buffer.
 */
#include "IconFile.h"

namespace banner {

skin::Bytes EncodeIcon(const skin::Canvas& art) {
    const int w = art.Width(), h = art.Height();
    // Mask rows are padded to whole 32-bit words: 32 pixels take 4 bytes, 33 take 8.
    const size_t maskStride = (size_t)((w + 31) / 32 * 4);
    const size_t imageSize = 40 + (size_t)w * (size_t)h * 4 + maskStride * (size_t)h;
    skin::Bytes out(6 + 16 + imageSize, 0);
    // Directory: reserved, type 1 (icon), one entry.
    skin::PutU16(out, 2, 1);
    skin::PutU16(out, 4, 1);
    // The size fields are single bytes, so 256 is stored as 0, which the icon format reads as 256.
    out[6] = (uint8_t)w;
    out[7] = (uint8_t)h;
    skin::PutU16(out, 10, 1);   // planes
    skin::PutU16(out, 12, 32);  // bits per pixel
    skin::PutU32(out, 14, (uint32_t)imageSize);
    skin::PutU32(out, 18, 22);
    // The image: an info header with twice the height (colours, then mask).
    const size_t at = 22;
    skin::PutU32(out, at, 40);
    skin::PutU32(out, at + 4, (uint32_t)w);
    skin::PutU32(out, at + 8, (uint32_t)(h * 2));
    skin::PutU16(out, at + 12, 1);
    skin::PutU16(out, at + 14, 32);
    size_t pixel = at + 40;
    // Rows are stored bottom up.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x, pixel += 4) {
            const skin::Rgb c = art.At(x, y);
            const bool clear = art.IsClear(x, y);
            out[pixel] = clear ? 0 : c.b;
            out[pixel + 1] = clear ? 0 : c.g;
            out[pixel + 2] = clear ? 0 : c.r;
            out[pixel + 3] = clear ? 0 : 255;
        }
    }
    const size_t mask = pixel;
    // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1 of its row.
    for (int y = h - 1, row = 0; y >= 0; --y, ++row)
        for (int x = 0; x < w; ++x)
            if (art.IsClear(x, y)) out[mask + (size_t)row * maskStride + (size_t)(x / 8)] |= (uint8_t)(0x80 >> (x % 8));
    return out;
}

}  // namespace banner
