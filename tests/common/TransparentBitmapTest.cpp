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

TEST(TransparentBitmap, NullArgumentsDrawNothing) {
    DrawTransparentBitmap(nullptr, nullptr, 0, 0, kKey);
    HDC dc = ::CreateCompatibleDC(nullptr);
    DrawTransparentBitmap(dc, nullptr, 0, 0, kKey);
    ::DeleteDC(dc);
}

}  // namespace
