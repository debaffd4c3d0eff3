#include "common/TransparentBitmap.h"

namespace {

// A memory device context with one bitmap selected, undone on destruction.
struct MemoryContext {
    HDC dc;
    HGDIOBJ previous;
    HBITMAP owned;

    MemoryContext(HDC compatibleWith, HBITMAP bitmap, bool ownsBitmap)
        : dc(::CreateCompatibleDC(compatibleWith)),
          previous(::SelectObject(dc, bitmap)),
          owned(ownsBitmap ? bitmap : nullptr) {}
    ~MemoryContext() {
        ::SelectObject(dc, previous);
        if (owned) ::DeleteObject(owned);
        ::DeleteDC(dc);
    }
    MemoryContext(const MemoryContext&) = delete;
    MemoryContext& operator=(const MemoryContext&) = delete;
};

}  // namespace

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparentColour) {
    if (!dc || !bitmap) return;
    MemoryContext source(dc, bitmap, false);
    BITMAP info;
    if (!::GetObjectA(bitmap, sizeof(info), &info)) return;
    POINT size = {info.bmWidth, info.bmHeight};
    ::DPtoLP(source.dc, &size, 1);
    const int w = size.x, h = size.y;

    // Monochrome masks (transparent pixels 1 in the mask), taken from the
    // bitmap's own pixels so that the key matches exactly, and two colour
    // bitmaps in the destination's form. The caller's bitmap is only read:
    // a copy in a form with fewer colour bits could not give it its pixels
    // back.
    MemoryContext mask(dc, ::CreateBitmap(w, h, 1, 1, nullptr), true);
    MemoryContext inverseMask(dc, ::CreateBitmap(w, h, 1, 1, nullptr), true);
    MemoryContext work(dc, ::CreateCompatibleBitmap(dc, w, h), true);
    MemoryContext opaque(dc, ::CreateCompatibleBitmap(dc, w, h), true);
    ::SetMapMode(source.dc, ::GetMapMode(dc));

    COLORREF oldBackground = ::SetBkColor(source.dc, transparentColour);
    ::BitBlt(mask.dc, 0, 0, w, h, source.dc, 0, 0, SRCCOPY);
    ::SetBkColor(source.dc, oldBackground);
    ::BitBlt(inverseMask.dc, 0, 0, w, h, mask.dc, 0, 0, NOTSRCCOPY);

    // Background where transparent, black elsewhere; then the opaque pixels on top.
    ::BitBlt(work.dc, 0, 0, w, h, dc, x, y, SRCCOPY);
    ::BitBlt(work.dc, 0, 0, w, h, mask.dc, 0, 0, SRCAND);
    ::BitBlt(opaque.dc, 0, 0, w, h, source.dc, 0, 0, SRCCOPY);
    ::BitBlt(opaque.dc, 0, 0, w, h, inverseMask.dc, 0, 0, SRCAND);
    ::BitBlt(work.dc, 0, 0, w, h, opaque.dc, 0, 0, SRCPAINT);

    ::BitBlt(dc, x, y, w, h, work.dc, 0, 0, SRCCOPY);
}
