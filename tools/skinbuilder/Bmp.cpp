/*
 * Converts between a Canvas and the bytes of an uncompressed BMP. EncodeBmp sizes the whole buffer
 * first and then writes fields and pixels at fixed offsets; ParseBmp checks the same fields and
 * fills a BmpView, whose accessors then read the caller's bytes directly. Both sides use the same
 * Stride, so row positions agree.
 */
#include "Bmp.h"

#include "render/BitmapImage.h"

namespace skin {

// The top byte is cast before its shift, because 24 places could move a bit into the sign of an
// int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t ReadU16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
// Stores the low byte first and does not grow the buffer: at + 3 must already be a valid index.
void PutU32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (uint8_t)(v >> (8 * i));
}
void PutU16(Bytes& out, size_t at, uint16_t v) {
    out[at] = (uint8_t)v;
    out[at + 1] = (uint8_t)(v >> 8);
}

uint32_t KeyPixel(int depth) {
    switch (depth) {
    case 8: return kKeyIndex;
    case 16: return 0x7C1F;
    default: return 0xFF00FF;
    }
}

namespace {
uint32_t Stride(int width, int depth) { return BitmapStride(width, (WORD)depth); }

// Keeps the top five bits of each channel. Opaque (250, 3, 255) becomes 31, 0, 31, which is the
// key 0x7C1F, so it is stored as 0x7C3F instead.
uint16_t To555(Rgb c) {
    uint16_t p = (uint16_t)((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    return p == 0x7C1F ? 0x7C3F : p;  // one green step away from the key
}
}  // namespace

Bytes EncodeBmp(const Canvas& art, int depth, Palette* palette) {
    const uint32_t tableBytes = depth == 8 ? 1024 : 0;
    const uint32_t offset = 14 + 40 + tableBytes;
    const uint32_t stride = Stride(art.Width(), depth);
    // Zero filling also supplies the header fields not written below, such as compression, and the
    // padding at the end of rows.
    Bytes out(offset + stride * (uint32_t)art.Height(), 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, (uint32_t)out.size());
    PutU32(out, 10, offset);
    PutU32(out, 14, 40);
    PutU32(out, 18, (uint32_t)art.Width());
    PutU32(out, 22, (uint32_t)art.Height());
    PutU16(out, 26, 1);
    PutU16(out, 28, (uint16_t)depth);
    PutU32(out, 34, stride * (uint32_t)art.Height());
    PutU32(out, 38, 2835);
    PutU32(out, 42, 2835);
    // The palette is read only at this depth, so the other depths accept a null one.
    if (depth == 8) {
        PutU32(out, 46, 256);
        for (int i = 0; i < 256; ++i) {
            const Rgb& c = palette->Colours()[i];
            out[54 + 4 * i] = c.b;
            out[55 + 4 * i] = c.g;
            out[56 + 4 * i] = c.r;
        }
    }
    for (int y = 0; y < art.Height(); ++y) {
        // Rows are stored bottom-up: with a height of 10, y = 0 goes to stored row 9 and y = 9 to
        // row 0.
        uint8_t* row = out.data() + offset + stride * (uint32_t)(art.Height() - 1 - y);
        for (int x = 0; x < art.Width(); ++x) {
            bool clear = art.IsClear(x, y);
            Rgb c = art.At(x, y);
            if (depth == 8) {
                row[x] = clear ? kKeyIndex : palette->Nearest(c);
            } else if (depth == 16) {
                uint16_t p = clear ? 0x7C1F : To555(c);
                row[2 * x] = (uint8_t)p;
                row[2 * x + 1] = (uint8_t)(p >> 8);
            } else {
                // An opaque pixel of the key colour gets red 254, so it does not read back as
                // transparent. This must come before clear pixels are given the key.
                if (!clear && c == kKeyColour) c.r = 254;
                if (clear) c = kKeyColour;
                row[3 * x] = c.b;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.r;
            }
        }
    }
    return out;
}

// Does no bounds check; x and y must lie inside the view.
uint32_t BmpView::Pixel(int x, int y) const {
    const uint8_t* row = data + pixelOffset + stride * (uint32_t)(height - 1 - y);
    switch (depth) {
    case 8: return row[x];
    case 16: return ReadU16(row + 2 * x);
    default: return (uint32_t)row[3 * x + 2] << 16 | (uint32_t)row[3 * x + 1] << 8 | row[3 * x];
    }
}

Rgb BmpView::TableColour(int index) const {
    const uint8_t* e = data + 54 + 4 * index;
    return {e[2], e[1], e[0]};
}

std::string ParseBmp(const uint8_t* data, size_t size, BmpView& view) {
    if (size < 54) return "shorter than the two BMP headers";
    if (data[0] != 'B' || data[1] != 'M') return "does not start with BM";
    if (ReadU32(data + 2) != size) return "file-header size differs from the item size";
    if (ReadU32(data + 14) != 40) return "info header is not 40 bytes";
    // Read as signed, so a top-down image, which has a negative height, is refused below.
    int32_t width = (int32_t)ReadU32(data + 18), height = (int32_t)ReadU32(data + 22);
    if (width <= 0 || height <= 0) return "width and height must be positive (bottom-up)";
    if (width > 4096 || height > 4096) return "larger than 4096 pixels";
    if (ReadU16(data + 26) != 1) return "planes is not 1";
    int depth = ReadU16(data + 28);
    if (depth != 8 && depth != 16 && depth != 24) return "bits per pixel is not 8, 16 or 24";
    if (ReadU32(data + 30) != 0) return "compressed (not BI_RGB)";
    uint32_t colours = ReadU32(data + 46);
    uint32_t tableBytes = 0;
    if (depth == 8) {
        if (colours != 0 && colours != 256) return "8-bit colour table is not 256 entries";
        tableBytes = 1024;
    }
    uint32_t offset = ReadU32(data + 10);
    // For 8 bits the pixels can start no earlier than 54 + 1024 = 1078.
    if (offset < 54 + tableBytes) return "pixel data overlaps the headers";
    uint32_t stride = Stride(width, depth);
    // Summed in 64 bits, since a large offset plus the rows could wrap in 32 bits and pass the
    // test.
    if ((uint64_t)offset + (uint64_t)stride * (uint64_t)height > size) return "pixel rows run past the end";
    // The view is assigned only after every check has passed, and it points into the caller's
    // bytes, which must outlive it.
    view = BmpView{data, size, width, height, depth, offset, stride, depth == 8 ? 256u : 0u};
    return {};
}

}  // namespace skin
