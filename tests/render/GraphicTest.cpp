// Pictures of old mixes read through CGraphic: palettes, bitmaps, rectangles
// and refusals.
#include "render/Graphic.h"

#include "Bmp.h"
#include "RenderTestSupport.h"
#include "mfc/Archive.h"
#include "mfc/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using skin::Bytes;

using rendertest::InfoDib;
using rendertest::kRecordEnd;
using rendertest::PictureRecord;

// Reads one picture and then the WORD behind it. When that is kRecordEnd, the picture took exactly
// its own bytes, and whatever follows it in an archive would be read from the right place.
struct Read {
    CGraphic picture;
    WORD after = 0;
    explicit Read(Bytes record) {
        CMemFile file(record.data(), (UINT)record.size());
        CArchive ar(&file, CArchive::load);
        picture.Serialize(ar);
        ar >> after;
    }
};

// For a palette GetObjectA returns only a WORD, the number of entries.
WORD PaletteEntries(HPALETTE palette) {
    WORD count = 0;
    GetObjectA(palette, sizeof count, &count);
    return count;
}

TEST(GraphicTest, EightBitPicturesGetTheirPaletteAndBitmap) {
    // A colour count of 0 in the header stands for the full 256 entries of an 8-bit picture.
    struct Case {
        uint32_t used;
        WORD entries;
    } cases[] = {{0, 256}, {20, 20}};
    for (const Case& c : cases) {
        Read r(PictureRecord(10, 20, InfoDib(100, 50, 8, c.used)));
        EXPECT_TRUE(r.picture.IsCreated()) << c.used;
        EXPECT_EQ(PaletteEntries(r.picture.GetPalette()), c.entries);
        EXPECT_NE(r.picture.GetBitmap(), nullptr);
        EXPECT_EQ(r.picture.GetDIB(), nullptr);  // only the palette and the bitmap are kept
        // The place plus the size: 10 + 100 = 110 and 20 + 50 = 70.
        RECT expected{10, 20, 110, 70};
        EXPECT_TRUE(EqualRect(&r.picture.DestRect(), &expected));
        EXPECT_EQ(r.picture.ImageSize(), 100u * 50u);
        EXPECT_EQ(r.after, kRecordEnd);
    }
}

// The record must still be read to its end, or the data after it would be misread.
TEST(GraphicTest, PicturesWithoutAColourTableAreReadButNotCreated) {
    Read r(PictureRecord(0, 0, InfoDib(4, 4, 24, 0)));
    EXPECT_FALSE(r.picture.IsCreated());
    EXPECT_EQ(r.after, kRecordEnd);
}

TEST(GraphicTest, CoreHeaderPicture) {
    // 12 bytes of header, 16 colours of 3 bytes, and 3 rows of 4 bytes: 7 pixels of 4 bits are 28
    // bits, padded to 32.
    Bytes core(12 + 16 * 3 + 4 * 3, 0);
    skin::PutU32(core, 0, 12);
    skin::PutU16(core, 4, 7);
    skin::PutU16(core, 6, 3);
    skin::PutU16(core, 8, 1);
    skin::PutU16(core, 10, 4);
    Read r(PictureRecord(1, 2, core));
    EXPECT_TRUE(r.picture.IsCreated());
    EXPECT_EQ(r.picture.Width(), 7);
    EXPECT_EQ(r.picture.Height(), 3);
    EXPECT_EQ(PaletteEntries(r.picture.GetPalette()), 16);
}

TEST(GraphicTest, BadRecordsAreNotCreated) {
    Bytes hostile = InfoDib(8, 8, 8, 0);
    // Offset 8 is the height; 60000 rows of 8 bytes need 480000.
    skin::PutU32(hostile, 8, 60000);  // rows far beyond the block
    for (Bytes record : {PictureRecord(0, 0, InfoDib(8, 8, 8, 0), 0, "MB"), PictureRecord(0, 0, hostile)}) {
        CMemFile file(record.data(), (UINT)record.size());
        CArchive ar(&file, CArchive::load);
        CGraphic picture;
        picture.Serialize(ar);
        EXPECT_FALSE(picture.IsCreated());
    }
}

TEST(GraphicTest, SavedPictureReadsBack) {
    Bytes dib = InfoDib(16, 8, 8, 0);
    // Movable memory is reached through its handle, so it is locked for the copy and unlocked
    // before it is attached.
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(handle), dib.data(), dib.size());
    GlobalUnlock(handle);
    CGraphic source;
    source.AttachDIB(handle, (DWORD)dib.size(), 3, 4);
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        source.Serialize(ar);
        // The same end mark the prepared records carry, so the copy shows that writing and reading
        // agree on the length.
        ar << (WORD)kRecordEnd;
    }
    memory.SeekToBegin();
    CArchive ar(&memory, CArchive::load);
    CGraphic copy;
    copy.Serialize(ar);
    WORD after = 0;
    ar >> after;
    EXPECT_TRUE(copy.IsCreated());
    EXPECT_EQ(copy.Width(), 16);
    EXPECT_EQ(after, kRecordEnd);
}

}  // namespace
