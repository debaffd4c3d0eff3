// Picture records of old mixes: x and y, a BMP file header and the packed
// DIB read straight from the file, then the DIB header queries.
//
// Input: the records, one after another, as a mix holds them.
#include <cstdint>

#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "render/DibRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        for (int record = 0; record < 64; ++record) {
            WORD x = 0, y = 0;
            ar >> x >> y;
            std::vector<BYTE> dib;
            if (!ReadDibBlock(ar, dib)) continue;
            volatile DWORD sum = DIBWidth(dib.data()) + DIBHeight(dib.data()) + DIBPlanes(dib.data()) +
                                 DIBBitCount(dib.data()) + DIBNumColors(dib.data()) + PaletteSize(dib.data());
            const BYTE* bits = FindDIBBits(dib.data());
            if (bits < dib.data() + dib.size()) sum = sum + *bits;
            (void)sum;
        }
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
