/*
 * Copies a screen rectangle into a 32-bit bitmap in memory and returns its pixels as a vector.
 */
#include "tests/support/ScreenCapture.h"

namespace testsupport {

std::vector<DWORD> CaptureScreen(int x, int y, int width, int height)
{
    HDC screen = GetDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the top row come first.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
    // GDI may batch the blit, so it is flushed before the bits are read directly.
    GdiFlush();
    const DWORD* first = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(first, first + static_cast<size_t>(width) * height);
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    // The bitmap must leave the context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace testsupport
