#pragma once
// Packed device-independent bitmaps (info header, colour table, bits) as old
// mixes store their pictures: header queries for both header forms (the
// 40-byte info header and the 12-byte core header), the checks that a DIB's
// header, colour count and sizes fit the bytes it came with, and the reading
// of a picture's image bytes from an archive.
#include "mfc/WinTypes.h"

#include <cstddef>
#include <vector>

class CArchive;

// Queries on a locked packed DIB (info form when its first DWORD is 40 or more).
WORD DIBNumColors(LPCVOID dib);
WORD PaletteSize(LPCVOID dib);
const BYTE* FindDIBBits(LPCVOID dib);
DWORD DIBWidth(LPCVOID dib);
DWORD DIBHeight(LPCVOID dib);
WORD DIBPlanes(LPCVOID dib);
WORD DIBBitCount(LPCVOID dib);
bool IsInfoHeader(LPCVOID dib);

// True when the DIB of `size` bytes holds its whole header, its colour
// table and its pixel bits, with sane sizes and at most 256 colours.
bool IsSoundDib(const BYTE* dib, size_t size);

// Reads a picture's 14-byte file header and the packed DIB after it: the
// header through the archive, the DIB straight from the archive's file after
// a flush, so the archive continues right after the image's last byte.
// False (nothing kept) for a type other than "BM", a short read, or a DIB
// that is not sound.
bool ReadDibBlock(CArchive& ar, std::vector<BYTE>& dib);
