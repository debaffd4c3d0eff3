/*
 * Decodes packed bitmaps byte by byte, with either the 40-byte info header or the 12-byte core
 * header, and pulls one out of an archive's file. The query functions check no lengths themselves,
 * so a block has to hold a complete header before they are used on it. IsSoundDib establishes that
 * first and then calls some of them, and ReadDibBlock hands over only blocks that it accepts.
 */
#include "render/DibRecord.h"

#include "mfc/Archive.h"

#include <cstring>

namespace {

// The top byte is widened to DWORD before its shift, since 0x80 or more shifted by 24 does not fit
// a signed int.
DWORD U32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | (DWORD)p[3] << 24; }
WORD U16(const BYTE* p) { return (WORD)(p[0] | p[1] << 8); }
const BYTE* Bytes(LPCVOID dib) { return static_cast<const BYTE*>(dib); }

constexpr DWORD kInfoHeaderSize = 40, kCoreHeaderSize = 12;

}  // namespace

bool IsInfoHeader(LPCVOID dib) { return U32(Bytes(dib)) >= kInfoHeaderSize; }

WORD DIBBitCount(LPCVOID dib) { return IsInfoHeader(dib) ? U16(Bytes(dib) + 14) : U16(Bytes(dib) + 10); }
WORD DIBPlanes(LPCVOID dib) { return IsInfoHeader(dib) ? U16(Bytes(dib) + 12) : U16(Bytes(dib) + 8); }
DWORD DIBWidth(LPCVOID dib) { return IsInfoHeader(dib) ? U32(Bytes(dib) + 4) : U16(Bytes(dib) + 4); }
DWORD DIBHeight(LPCVOID dib) { return IsInfoHeader(dib) ? U32(Bytes(dib) + 8) : U16(Bytes(dib) + 6); }

WORD DIBNumColors(LPCVOID dib) {
    if (IsInfoHeader(dib)) {
        DWORD used = U32(Bytes(dib) + 32);
        if (used) return (WORD)used;
    }
    switch (DIBBitCount(dib)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// A 256-colour table takes 256 * 4 = 1024 bytes after an info header and 256 * 3 = 768 after a
// core header.
WORD PaletteSize(LPCVOID dib) { return (WORD)(DIBNumColors(dib) * (IsInfoHeader(dib) ? 4 : 3)); }

const BYTE* FindDIBBits(LPCVOID dib) { return Bytes(dib) + U32(Bytes(dib)) + PaletteSize(dib); }

bool IsSoundDib(const BYTE* dib, size_t size) {
    if (!dib || size < kCoreHeaderSize) return false;
    const DWORD headerSize = U32(dib);
    const bool info = headerSize >= kInfoHeaderSize;
    if (!info && headerSize != kCoreHeaderSize) return false;
    if (headerSize > size || (info && size < kInfoHeaderSize)) return false;
    const WORD bits = DIBBitCount(dib);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // Has to come before PaletteSize, because DIBNumColors cuts the count to 16 bits: 65537 would
    // pass for 1.
    if (info && U32(dib + 32) > 256) return false;
    const int64_t width = info ? (int32_t)U32(dib + 4) : U16(dib + 4);
    int64_t height = info ? (int32_t)U32(dib + 8) : U16(dib + 6);
    if (height < 0) height = -height;
    if (width <= 0 || height == 0 || width > 0x10000 || height > 0x10000) return false;
    const uint64_t tableEnd = (uint64_t)headerSize + PaletteSize(dib);
    if (tableEnd > size) return false;
    const DWORD compression = info ? U32(dib + 16) : 0;
    uint64_t bitsSize;
    if (compression == 1 || compression == 2) {
        bitsSize = U32(dib + 20);
    } else if (compression == 0) {
        // Rows are padded to whole DWORDs: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
        // DWORDs, so 32 bytes.
        bitsSize = ((uint64_t)width * bits + 31) / 32 * 4 * (uint64_t)height;
    } else {
        return false;
    }
    return tableEnd + bitsSize <= size;
}

bool ReadDibBlock(CArchive& ar, std::vector<BYTE>& dib) {
    dib.clear();
    BYTE header[14];
    if (ar.Read(header, sizeof header) != sizeof header) return false;
    if (header[0] != 'B' || header[1] != 'M') return false;
    const DWORD total = U32(header + 2);
    if (total < 14 + kCoreHeaderSize) return false;
    const DWORD size = total - 14;
    ar.Flush();
    CFile* file = ar.GetFile();
    // Never allocate more than the file still holds.
    const DWORD position = file->GetPosition(), length = file->GetLength();
    // The first test keeps the unsigned subtraction in the second from wrapping.
    if (position > length || size > length - position) {
        file->Seek(0, CFile::end);
        return false;
    }
    std::vector<BYTE> block(size);
    if (file->Read(block.data(), size) != size) return false;
    if (!IsSoundDib(block.data(), block.size())) return false;
    dib = std::move(block);
    return true;
}
