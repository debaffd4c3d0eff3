/*
 * Loads a picture record into a global-memory DIB, derives a palette and a GDI bitmap from it, and
 * can write the DIB back as a .bmp image. CGraphic::Serialize drives the loading: ReadDIBFile
 * supplies the block, the header queries fill in the sizes, and CreateDIBPalette has to succeed
 * before DIBToBitmap is tried with the new palette. The picture counts as created only when both
 * steps worked. Once the bitmap step has run, the DIB is freed whatever its result.
 */
#include "render/Graphic.h"

#include "mfc/Archive.h"

#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CGraphic, CObject, 9)
IMPLEMENT_SERIAL(CGraphicRaw, CGraphic, 1)

BOOL CPalette::CreatePalette(const LOGPALETTE* logical) {
    // The old palette goes first, so the object owns at most one handle, and a failed creation
    // leaves it empty.
    DeleteObject();
    m_hObject = ::CreatePalette(logical);
    return m_hObject != nullptr;
}

BOOL CPalette::DeleteObject() {
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}

CGraphic::CGraphic() = default;

CGraphic::~CGraphic() {
    if (m_hDIB) {
        GlobalUnlock(m_hDIB);
        HGLOBAL dib = GlobalReAlloc(m_hDIB, 0, GMEM_MODIFY | GMEM_DISCARDABLE);
        // GlobalFree returns null on success. When the attribute change fails, the original handle
        // is still the one to free.
        if (GlobalFree(dib ? dib : m_hDIB) != nullptr)
            MessageBoxA(nullptr, "From CGraphic destructor -- trouble freeing hDIB.", "Korvel Warning", MB_OK);
    }
    // m_hPalette is not deleted here: it is borrowed from m_palette, whose own destructor deletes
    // it.
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

void CGraphic::Reset() {
    m_x = m_y = 0;
    m_width = m_height = m_planes = m_bitCount = m_colours = 0;
    m_hBitmap = nullptr;
    m_hDIB = nullptr;
    m_hPalette = nullptr;
    m_dibSize = 0;
    std::memset(m_spare, 0, sizeof m_spare);
}

bool CGraphic::CreateBitmap() {
    m_hBitmap = DIBToBitmap(m_hDIB, m_hPalette, m_dibSize);
    return m_hBitmap != nullptr;
}

void CGraphic::AttachDIB(HGLOBAL dib, DWORD size, WORD x, WORD y) {
    m_hDIB = dib;
    m_dibSize = size;
    m_x = x;
    m_y = y;
}

void CGraphic::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_x << m_y;
        // SaveDIB writes straight to the file, so the buffered position has to reach it first or
        // the two would land in the wrong order.
        ar.Flush();
        SaveDIB(m_hDIB, ar.GetFile());
        return;
    }
    // Cleared before reading, so an early return below leaves the picture marked as not created.
    m_bCreated = FALSE;
    ar >> m_x >> m_y;
    DWORD size = 0;
    HGLOBAL dib = ReadDIBFile(ar, size);
    if (!dib) return;
    if (m_hDIB) GlobalFree(m_hDIB);
    m_hDIB = dib;
    m_dibSize = size;
    const void* p = GlobalLock(m_hDIB);
    m_width = (WORD)DIBWidth(p);
    m_height = (WORD)DIBHeight(p);
    m_planes = DIBPlanes(p);
    m_bitCount = DIBBitCount(p);
    m_colours = DIBNumColors(p);
    // The mask rounds each row up to 32 bits: 5 pixels of 8 bits give (40 + 31) & ~31 = 64 bits,
    // so 8 bytes per row.
    m_imageSize = (((DWORD)m_width * m_bitCount + 31) & ~31u) / 8 * m_height;
    SetRect(&m_source, 0, 0, m_width, m_height);
    SetRect(&m_dest, m_x, m_y, m_x + m_width, m_y + m_height);
    if (!CreateDIBPalette(m_hDIB, &m_palette)) {
        GlobalUnlock(m_hDIB);
        return;  // not created; the DIB stays until destruction
    }
    m_hPalette = m_palette.GetSafeHandle();
    m_bCreated = TRUE;
    if (!CreateBitmap()) m_bCreated = FALSE;
    GlobalUnlock(m_hDIB);
    if (GlobalFree(m_hDIB) == nullptr) m_hDIB = nullptr;
}

CGraphicRaw::CGraphicRaw() = default;
CGraphicRaw::~CGraphicRaw() = default;

// Also returns false for a DIB without a colour table, such as a 24-bit one that declares no
// colours; CGraphic::Serialize then treats the picture as not created.
bool CreateDIBPalette(HGLOBAL dib, CPalette* palette) {
    if (!dib || !palette) return false;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib));
    if (!p) return false;
    const WORD count = DIBNumColors(p);
    bool made = false;
    if (count != 0) {
        // LOGPALETTE already contains one entry, so the block has room for one more than count.
        std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
        auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = count;
        const BYTE* table = p + *reinterpret_cast<const DWORD*>(p);
        const bool info = IsInfoHeader(p);
        for (WORD i = 0; i < count; ++i) {
            // Entries are 4 bytes after an info header and 3 after a core header. Both start with
            // blue, so the order is turned round for PALETTEENTRY.
            const BYTE* e = table + i * (info ? 4 : 3);  // blue, green, red
            logical->palPalEntry[i] = PALETTEENTRY{e[2], e[1], e[0], PC_NOCOLLAPSE};
        }
        made = palette->CreatePalette(logical) != FALSE;
    }
    GlobalUnlock(dib);
    return made;
}

HBITMAP DIBToBitmap(HGLOBAL dib, HPALETTE palette, DWORD size) {
    if (!dib || size == 0) return nullptr;
    const BYTE* source = static_cast<const BYTE*>(GlobalLock(dib));
    if (!source) return nullptr;
    // The copy lets the global block be unlocked before GDI is called. Size must not exceed what
    // the block holds.
    std::vector<BYTE> copy(source, source + size);
    GlobalUnlock(dib);
    HDC dc = GetDC(nullptr);
    HPALETTE old = nullptr;
    if (palette) {
        old = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    HBITMAP bitmap = CreateDIBitmap(dc, reinterpret_cast<const BITMAPINFOHEADER*>(copy.data()), CBM_INIT,
                                    FindDIBBits(copy.data()), reinterpret_cast<const BITMAPINFO*>(copy.data()),
                                    DIB_RGB_COLORS);
    // The palette must leave the device context before its owner may delete it.
    if (old) SelectPalette(dc, old, FALSE);
    ReleaseDC(nullptr, dc);
    return bitmap;
}

// The caller owns the returned handle. On failure size keeps the value it came with.
HGLOBAL ReadDIBFile(CArchive& ar, DWORD& size) {
    std::vector<BYTE> bytes;
    if (!ReadDibBlock(ar, bytes)) return nullptr;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!dib) return nullptr;
    void* p = GlobalLock(dib);
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(dib);
    size = (DWORD)bytes.size();
    return dib;
}

bool SaveDIB(HGLOBAL dib, CFile* file) {
    if (!dib || !file) return false;
    BYTE* p = static_cast<BYTE*>(GlobalLock(dib));
    if (!p) return false;
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(p);
    const size_t held = GlobalSize(dib);
    // Only the plain 40-byte header is written out; core headers and longer info headers are
    // refused.
    if (held < sizeof(BITMAPINFOHEADER) || header->biSize != sizeof(BITMAPINFOHEADER)) {
        GlobalUnlock(dib);
        return false;
    }
    DWORD bits;
    if (header->biCompression == BI_RLE8 || header->biCompression == BI_RLE4) {
        bits = header->biSizeImage;
    } else {
        bits = ((DWORD)header->biWidth * header->biBitCount + 31) / 32 * 4 * (DWORD)std::abs(header->biHeight);
        // This changes the caller's block, not a copy, so the stored header carries the computed
        // size.
        header->biSizeImage = bits;
    }
    const DWORD dibSize = header->biSize + PaletteSize(p) + bits;
    if (dibSize > held) {  // the header promises more than the block holds
        GlobalUnlock(dib);
        return false;
    }
    BITMAPFILEHEADER fh{};
    // For an uncompressed 256-colour picture this is 14 + 40 + 1024 = 1078.
    fh.bfType = 0x4D42;
    fh.bfSize = dibSize + sizeof fh;
    fh.bfOffBits = (DWORD)sizeof fh + header->biSize + PaletteSize(p);
    // A write may throw, and the lock on the block has to be given back before the exception goes
    // on.
    try {
        file->Write(&fh, sizeof fh);
        file->Write(p, dibSize);
    } catch (...) {
        GlobalUnlock(dib);
        throw;
    }
    GlobalUnlock(dib);
    return true;
}
