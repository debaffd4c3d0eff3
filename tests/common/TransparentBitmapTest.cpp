#include "common/TransparentBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const COLORREF kKey = RGB(255, 0, 255);

// A 32-bit top-down bitmap whose pixels the test can read directly.
struct Bitmap {
    Bitmap(int w, int h) : width(w), height(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        handle = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
    }
    ~Bitmap() { ::DeleteObject(handle); }
    // COLORREF order is 0x00BBGGRR; the DIB holds 0x00RRGGBB.
    void Set(int x, int y, COLORREF c) { bits[y * width + x] = RGB(GetBValue(c), GetGValue(c), GetRValue(c)); }
    COLORREF Get(int x, int y) const {
        DWORD v = bits[y * width + x] & 0xFFFFFF;
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    void Fill(COLORREF c) {
        ::GdiFlush();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Set(x, y, c);
    }
    int width, height;
    HBITMAP handle;
    DWORD* bits = nullptr;
};

TEST(TransparentBitmap, KeyColourPixelsKeepTheDestination) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    Bitmap target(16, 16);
    target.Fill(RGB(0, 0, 255));
    HGDIOBJ old = ::SelectObject(dc, target.handle);

    Bitmap sprite(4, 4);
    sprite.Fill(kKey);
    sprite.Set(1, 1, RGB(255, 0, 0));
    sprite.Set(2, 1, RGB(0, 255, 0));
    sprite.Set(1, 2, RGB(0, 0, 0));
    sprite.Set(2, 2, RGB(255, 255, 255));
    std::vector<DWORD> spriteBefore(sprite.bits, sprite.bits + 16);

    DrawTransparentBitmap(dc, sprite.handle, 5, 6, kKey);
    ::GdiFlush();

    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            COLORREF expected = RGB(0, 0, 255);
            int sx = x - 5, sy = y - 6;
            if (sx >= 0 && sx < 4 && sy >= 0 && sy < 4 && sprite.Get(sx, sy) != kKey) expected = sprite.Get(sx, sy);
            EXPECT_EQ(target.Get(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(std::vector<DWORD>(sprite.bits, sprite.bits + 16), spriteBefore) << "the source is unchanged";

    // A colour the bitmap lacks draws it opaquely.
    DrawTransparentBitmap(dc, sprite.handle, 0, 0, RGB(1, 2, 3));
    ::GdiFlush();
    EXPECT_EQ(target.Get(0, 0), kKey);
    EXPECT_EQ(target.Get(1, 1), RGB(255, 0, 0));

    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}

// A 16-bit destination cannot hold the sprite's colours exactly; the sprite
// must still come out of the call with every pixel as it was.
TEST(TransparentBitmap, FewerColourBitsInTheDestinationLeaveTheSpriteAlone) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = -8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    void* targetBits = nullptr;
    HBITMAP target = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &targetBits, nullptr, 0);
    ASSERT_NE(target, nullptr);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, target);
    HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 248));
    RECT all = {0, 0, 8, 8};
    ::FillRect(dc, &all, blue);
    ::DeleteObject(blue);
    const COLORREF background = ::GetPixel(dc, 0, 0);

    Bitmap sprite(4, 4);
    sprite.Fill(kKey);
    sprite.Set(0, 0, RGB(3, 5, 7));
    sprite.Set(1, 0, RGB(250, 1, 9));
    sprite.Set(2, 2, RGB(129, 66, 33));
    ::GdiFlush();
    const std::vector<DWORD> before(sprite.bits, sprite.bits + 16);
    DrawTransparentBitmap(dc, sprite.handle, 2, 2, kKey);
    ::GdiFlush();
    EXPECT_EQ(std::vector<DWORD>(sprite.bits, sprite.bits + 16), before);
    // Key pixels kept the background; the opaque ones came through in the
    // destination's colours.
    EXPECT_EQ(::GetPixel(dc, 3, 3), background);
    EXPECT_EQ(::GetPixel(dc, 0, 0), background);
    EXPECT_NE(::GetPixel(dc, 2, 2), background);
    EXPECT_NE(::GetPixel(dc, 3, 2), background);
    EXPECT_NE(::GetPixel(dc, 4, 4), background);

    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(target);
}

// A missing device context, a missing bitmap or a bitmap handle that is no
// longer valid draws nothing and changes nothing.
TEST(TransparentBitmap, NullArgumentsDrawNothing) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    Bitmap target(8, 8);
    target.Fill(RGB(10, 20, 30));
    HGDIOBJ old = ::SelectObject(dc, target.handle);
    Bitmap sprite(4, 4);
    sprite.Fill(RGB(200, 100, 50));
    ::GdiFlush();
    const std::vector<DWORD> targetBefore(target.bits, target.bits + 64);
    const std::vector<DWORD> spriteBefore(sprite.bits, sprite.bits + 16);

    DrawTransparentBitmap(nullptr, nullptr, 0, 0, kKey);
    DrawTransparentBitmap(dc, nullptr, 0, 0, kKey);
    DrawTransparentBitmap(nullptr, sprite.handle, 0, 0, kKey);
    HBITMAP gone = ::CreateBitmap(4, 4, 1, 32, nullptr);
    ::DeleteObject(gone);
    DrawTransparentBitmap(dc, gone, 0, 0, kKey);
    ::GdiFlush();
    EXPECT_EQ(std::vector<DWORD>(target.bits, target.bits + 64), targetBefore);
    EXPECT_EQ(std::vector<DWORD>(sprite.bits, sprite.bits + 16), spriteBefore);

    // The same target does take a real draw, so the checks above can see one.
    DrawTransparentBitmap(dc, sprite.handle, 0, 0, kKey);
    ::GdiFlush();
    EXPECT_EQ(target.Get(0, 0), RGB(200, 100, 50));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

}  // namespace
