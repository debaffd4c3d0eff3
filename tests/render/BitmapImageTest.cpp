/*
 * These tests build small BMP files in memory, hand them to ParseBitmapImage and pass the
 * resulting info on to ConvertBitmapRows, which writes into a caller's buffer. Surface stands for
 * that buffer and starts out filled with 0xEE, so a byte the conversion leaves alone can be told
 * from one it wrote. The colour table g_shared is shared by the tests; those whose results depend
 * on its colours fill it first, beginning with SetStaticColors. The refusal tests come in two
 * kinds: damaged files the parser must turn down, and hand-made headers the converter must turn
 * down by itself.
 */
#include "render/BitmapImage.h"

#include "Bmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An image of `width` x 2 pixels at `depth` whose rows hold the given raw
// pixel values (top row first), built byte by byte.
std::vector<BYTE> RawImage(int width, int depth, const std::vector<uint32_t>& top, const std::vector<uint32_t>& bottom) {
    const int bytes = depth / 8;
    const DWORD stride = BitmapStride(width, (WORD)depth);
    // An 8-bit image carries 256 table entries of 4 bytes. They stay zero here, because the
    // expected colours come from the shared table passed to ConvertBitmapRows and not from the
    // image's own.
    const DWORD table = depth == 8 ? 1024 : 0;
    // 54 is the 14-byte file header plus the 40-byte info header. Three pixels at 8 bits give 54 +
    // 1024 + 2 * 4 = 1086 bytes.
    std::vector<BYTE> image(54 + table + stride * 2, 0);
    image[0] = 'B';
    image[1] = 'M';
    skin::PutU32(image, 2, (uint32_t)image.size());
    skin::PutU32(image, 10, 54 + table);
    skin::PutU32(image, 14, 40);
    skin::PutU32(image, 18, (uint32_t)width);
    // A positive height means the rows are stored bottom-up, which is why the bottom row is
    // written first below.
    skin::PutU32(image, 22, 2);
    skin::PutU16(image, 26, 1);
    skin::PutU16(image, 28, (uint16_t)depth);
    const std::vector<uint32_t>* rows[2] = {&bottom, &top};  // bottom-up
    // Each value is stored low byte first, so 0x123456 at 24 bits becomes 56 34 12, blue first.
    // The padding at the end of a row is skipped and stays zero.
    for (int r = 0; r < 2; ++r)
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < bytes; ++b) image[54 + table + stride * r + x * bytes + b] = (BYTE)((*rows[r])[x] >> (8 * b));
    return image;
}

// Entries set by one test are still there in the next, so a test that looks at table colours has
// to set them itself.
SkinPaletteEntry g_shared[256];

struct Surface {
    std::vector<BYTE> bytes;
    LONG pitch;
    // No padding is added to the pitch: the buffer is exactly pitch times rows.
    explicit Surface(LONG pitchBytes, LONG rows = 2) : bytes((size_t)pitchBytes * rows, 0xEE), pitch(pitchBytes) {}
    // Joins the bytes of one pixel low byte first, the reverse of RawImage, so expected values can
    // be written as plain hex numbers. Row 0 is the first row in the buffer, the top of the
    // picture.
    uint32_t At(int x, int y, int bytesPerPixel) const {
        uint32_t v = 0;
        for (int b = 0; b < bytesPerPixel; ++b) v |= (uint32_t)bytes[(size_t)pitch * y + x * bytesPerPixel + b] << (8 * b);
        return v;
    }
};

TEST(BitmapImageTest, PaletteLookupsPerScreenFormat) {
    SetStaticColors(g_shared);
    g_shared[10] = {255, 255, 255, 0};
    g_shared[11] = {0x12, 0x34, 0x56, 0};
    // 10 and 11 are the two entries just set, and 253 is the magenta that SetStaticColors puts in
    // the table. The bottom row holds them in another order, so swapped rows would show.
    auto image = RawImage(3, 8, {10, 253, 11}, {11, 10, 253});
    BitmapImageInfo info;
    ASSERT_TRUE(ParseBitmapImage(image.data(), image.size(), info));
    // The third colour has different low bits in each channel, so it shows how they are cut off.
    // For 5-6-5, 0x12 gives 2, 0x34 gives 13 and 0x56 gives 10, together 0x11AA; for 5-5-5 green
    // gives 6 and the whole is 0x08CA. On an 8-bit surface the indices go through unchanged.
    struct Case {
        int depth;
        bool is565;
        int bytesPerPixel;
        uint32_t white, magenta, other;
    } cases[] = {
        {16, true, 2, 0xFFFF, 0xF81F, (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | (0x56 >> 3)},
        {16, false, 2, 0x7FFF, 0x7C1F, (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | (0x56 >> 3)},
        {24, false, 3, 0xFFFFFF, 0xFF00FF, 0x123456},
        {32, false, 4, 0xEEFFFFFF, 0xEEFF00FF, 0xEE123456},  // the fourth byte is left as it was
        {8, false, 1, 10, 253, 11},
    };
    for (const Case& c : cases) {
        Surface s(16);
        ConvertBitmapRows(image.data(), info, s.bytes.data(), s.pitch, 3, 2, c.depth, c.is565, g_shared);
        EXPECT_EQ(s.At(0, 0, c.bytesPerPixel), c.white) << c.depth;
        EXPECT_EQ(s.At(1, 0, c.bytesPerPixel), c.magenta) << c.depth;
        EXPECT_EQ(s.At(2, 0, c.bytesPerPixel), c.other) << c.depth;
        EXPECT_EQ(s.At(0, 1, c.bytesPerPixel), c.other) << c.depth;  // the image's first row is the bottom one
    }
}

TEST(BitmapImageTest, SixteenBitPixelsOnEachDisplayFormat) {
    // Green grows from five bits to six with the new low bit left 0: 31 becomes 62, so white turns
    // into 0xFFDF and not 0xFFFF. Red only moves up one place and blue stays where it is.
    EXPECT_EQ(Pixel555To565(0x7FFF), 0xFFDF);
    EXPECT_EQ(Pixel555To565(0x7C1F), 0xF81F);
    auto image = RawImage(3, 16, {0x7FFF, 0x001F, 0x03E0}, {0, 0, 0});
    BitmapImageInfo info;
    ASSERT_TRUE(ParseBitmapImage(image.data(), image.size(), info));
    Surface on565(8), on555(8);
    ConvertBitmapRows(image.data(), info, on565.bytes.data(), 8, 3, 2, 16, true, g_shared);
    // A 5-5-5 display takes the pixels as they are, so green stays 0x03E0 here and becomes 0x07C0
    // on the other surface.
    ConvertBitmapRows(image.data(), info, on555.bytes.data(), 8, 3, 2, 16, false, g_shared);
    EXPECT_EQ(on565.At(0, 0, 2), 0xFFDFu);
    EXPECT_EQ(on565.At(2, 0, 2), 0x07C0u);
    EXPECT_EQ(on555.At(0, 0, 2), 0x7FFFu);
    EXPECT_EQ(on555.At(2, 0, 2), 0x03E0u);
}

TEST(BitmapImageTest, RowsOfThreePixelsArePaddedPerDepth) {
    // Rows are rounded up to a multiple of 4 bytes: 3 becomes 4, 6 becomes 8 and 9 becomes 12.
    EXPECT_EQ(BitmapStride(3, 8), 4u);
    EXPECT_EQ(BitmapStride(3, 16), 8u);
    EXPECT_EQ(BitmapStride(3, 24), 12u);
    // The second row must be taken from after the padding: 24-bit rows copy
    // exactly on a 24-bit display.
    auto image = RawImage(3, 24, {0x010203, 0x040506, 0x070809}, {0x0A0B0C, 0x0D0E0F, 0x101112});
    BitmapImageInfo info;
    ASSERT_TRUE(ParseBitmapImage(image.data(), image.size(), info));
    EXPECT_EQ(info.stride, 12u);
    // The surface's rows are 9 bytes with no padding while the image's are 12, so using one step
    // for both sides would shift the second row.
    Surface s(9);
    ConvertBitmapRows(image.data(), info, s.bytes.data(), 9, 3, 2, 24, false, g_shared);
    EXPECT_EQ(s.At(2, 0, 3), 0x070809u);
    EXPECT_EQ(s.At(0, 1, 3), 0x0A0B0Cu);
}

// Pictures of 16 and 24 bits (a mix's picture, the document's splash) show
// on every display depth, an 8-bit one as the nearest colours of the table.
TEST(BitmapImageTest, DeepPicturesConvertToEveryDisplayDepth) {
    // The 8-bit cases search this table for the nearest colour, so all the colours they expect
    // must be in it before the conversion.
    SetStaticColors(g_shared);
    g_shared[10] = {255, 255, 255, 0};
    g_shared[11] = {0x12, 0x34, 0x56, 0};
    auto sixteen = RawImage(2, 16, {0x7C00, 0x001F}, {0x7FFF, 0x0000});  // red, blue / white, black (5-5-5)
    auto twentyFour = RawImage(2, 24, {0xFF0000, 0x123456}, {0xFFFFFF, 0x0000FF});
    BitmapImageInfo a, b;
    ASSERT_TRUE(ParseBitmapImage(sixteen.data(), sixteen.size(), a));
    ASSERT_TRUE(ParseBitmapImage(twentyFour.data(), twentyFour.size(), b));
    // Five-bit channels widen to the full range, so 0x7FFF gives 0xFFFFFF at 24 bits. The 16-bit
    // white still ends as 0xFFDF on 5-6-5, while the 24-bit white reaches 0xFFFF because its green
    // has the sixth bit.
    struct Case {
        const std::vector<BYTE>* image;
        const BitmapImageInfo* info;
        int depth;
        bool is565;
        int bytesPerPixel;
        uint32_t topLeft, topRight, bottomLeft;
    } cases[] = {
        {&sixteen, &a, 8, false, 1, 249, 252, 10},
        {&sixteen, &a, 16, true, 2, 0xF800, 0x001F, 0xFFDF},
        {&sixteen, &a, 24, false, 3, 0xFF0000, 0x0000FF, 0xFFFFFF},
        {&sixteen, &a, 32, false, 4, 0xEEFF0000, 0xEE0000FF, 0xEEFFFFFF},
        {&twentyFour, &b, 8, false, 1, 249, 11, 10},  // white: the first of the equal entries
        {&twentyFour, &b, 16, true, 2, 0xF800, 0x11AA, 0xFFFF},
        {&twentyFour, &b, 16, false, 2, 0x7C00, 0x08CA, 0x7FFF},
        {&twentyFour, &b, 32, false, 4, 0xEEFF0000, 0xEE123456, 0xEEFFFFFF},
    };
    for (const Case& c : cases) {
        Surface s(8);
        EXPECT_TRUE(ConvertBitmapRows(c.image->data(), *c.info, s.bytes.data(), 8, 2, 2, c.depth, c.is565, g_shared));
        SCOPED_TRACE(std::to_string(c.info->bitCount) + " bits on " + std::to_string(c.depth));
        EXPECT_EQ(s.At(0, 0, c.bytesPerPixel), c.topLeft);
        EXPECT_EQ(s.At(1, 0, c.bytesPerPixel), c.topRight);
        EXPECT_EQ(s.At(0, 1, c.bytesPerPixel), c.bottomLeft);
    }
    // A depth no display has: refused, nothing written.
    Surface s(8);
    EXPECT_FALSE(ConvertBitmapRows(twentyFour.data(), b, s.bytes.data(), 8, 2, 2, 4, false, g_shared));
    EXPECT_EQ(s.bytes, std::vector<BYTE>(16, 0xEE));
}

TEST(BitmapImageTest, ImageLargerThanTheSurfaceIsCut) {
    // Both rows are one colour, so the test doesn't depend on which of them lands in the single
    // row of the surface.
    auto image = RawImage(8, 24, std::vector<uint32_t>(8, 0xABCDEF), std::vector<uint32_t>(8, 0xABCDEF));
    BitmapImageInfo info;
    ASSERT_TRUE(ParseBitmapImage(image.data(), image.size(), info));
    std::vector<BYTE> exact(2 * 3);  // one row of two pixels: the sanitizer sees any overrun
    ConvertBitmapRows(image.data(), info, exact.data(), 6, 2, 1, 24, false, g_shared);
    // 0xEF is the low byte of 0xABCDEF, the first byte of a pixel in memory.
    EXPECT_EQ(exact[0], 0xEF);
}

TEST(BitmapImageTest, RefusesImagesTheSpriteCannotRead) {
    auto good = RawImage(3, 8, {1, 2, 3}, {4, 5, 6});
    // Each case overwrites one header field of a good image, `at` being the byte offset in the
    // file. With the pixel offset at 54 + 1024 + 4 = 1082, two rows of 4 bytes would end at 1090
    // in a file of 1086. An offset of 154 leaves bytes enough, so only the overlap with the colour
    // table can refuse it.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int width;  // 4: DWORD, 2: WORD
    } cases[] = {
        {"4 bits per pixel", 28, 4, 2},
        {"32 bits per pixel", 28, 32, 2},
        {"compressed", 30, 1, 4},
        {"top-down", 22, (uint32_t)-2, 4},
        {"zero width", 18, 0, 4},
        {"pixels past the end", 10, 54 + 1024 + 4, 4},
        {"pixels inside the colour table", 10, 54 + 100, 4},
        {"info header larger than the image", 14, 4000, 4},
        {"two planes", 26, 2, 2},
    };
    BitmapImageInfo info;
    // The unchanged image must parse, or the refusals below would prove nothing about the changed
    // field.
    ASSERT_TRUE(ParseBitmapImage(good.data(), good.size(), info));
    for (const Case& c : cases) {
        auto bad = good;
        if (c.width == 4) skin::PutU32(bad, c.at, c.value);
        else skin::PutU16(bad, c.at, (uint16_t)c.value);
        EXPECT_FALSE(ParseBitmapImage(bad.data(), bad.size(), info)) << c.what;
    }
    EXPECT_FALSE(ParseBitmapImage(good.data(), 54 + 512, info)) << "8-bit image with half a colour table";
    // Steps of 7 end at 1085, so the last cut lacks just one byte of the 1086.
    for (size_t cut = 0; cut < good.size(); cut += 7)
        EXPECT_FALSE(ParseBitmapImage(good.data(), cut, info)) << "cut at " << cut;
}

TEST(BitmapImageTest, RowsItCannotReadAreRefusedWithNothingWritten) {
    // Header values a caller filled in by hand (ParseBitmapImage gives none
    // of these): each would read past the image's rows or through no table.
    std::vector<BYTE> pixels(4, 0x11);  // one 4-byte row: the sanitizer sees any overrun
    // With 8 pixels a row, 24 bits need 24 bytes and the stride gives 4. The two cases without a
    // table have strides that are long enough, 8 and 16 bytes, so the missing table alone must
    // refuse them. Likewise 4 bytes do hold eight 4-bit pixels, which leaves the depth as the
    // reason.
    struct Case {
        const char* what;
        WORD bitCount;
        DWORD stride;
        int screenDepth;
        const SkinPaletteEntry* shared;
    } const cases[] = {
        {"4-bit rows onto an 8-bit surface", 4, 4, 8, g_shared},
        {"32-bit rows onto a 32-bit surface", 32, 4, 32, g_shared},
        {"24-bit rows with a stride shorter than the width", 24, 4, 24, g_shared},
        {"8-bit pixels with no table", 8, 8, 16, nullptr},
        {"deep pixels onto an 8-bit surface with no table", 16, 16, 8, nullptr},
    };
    for (const Case& c : cases) {
        BitmapImageInfo info;
        info.width = 8;
        info.height = 1;
        info.bitCount = c.bitCount;
        info.stride = c.stride;
        info.pixelOffset = 0;
        std::vector<BYTE> image(pixels);
        // The buffer is exactly one row of the claimed stride, with no header in front, which is
        // why pixelOffset is 0.
        image.resize(c.stride, 0x11);
        Surface s(32, 1);
        EXPECT_FALSE(ConvertBitmapRows(image.data(), info, s.bytes.data(), 32, 8, 1, c.screenDepth, false, c.shared))
            << c.what;
        EXPECT_EQ(s.bytes, std::vector<BYTE>(32, 0xEE)) << c.what;
    }
}

TEST(BitmapImageTest, StaticColoursAreTheWindowsReservedTwenty) {
    // The table starts at zero, so entry 100 can show that SetStaticColors writes only the
    // reserved entries. Windows keeps ten at each end, 0 to 9 and 246 to 255, which leaves 10 and
    // 11 free for the other tests to set.
    SkinPaletteEntry table[256] = {};
    SetStaticColors(table);
    EXPECT_EQ(table[253].red, 255);
    EXPECT_EQ(table[253].green, 0);
    EXPECT_EQ(table[253].blue, 255);
    EXPECT_EQ(table[8].green, 220);
    EXPECT_EQ(table[246].blue, 240);
    EXPECT_EQ(table[100].red, 0);  // skin colours are left alone
}

}  // namespace
