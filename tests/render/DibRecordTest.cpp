/*
 * Checks reading a device-independent bitmap out of an archive and the queries on its header. A
 * record is two WORD coordinates, a block with the picture, and an end marker; ReadDibBlock takes
 * only the block, so the caller reads the coordinates before it and the marker after it. Damaged
 * records must be refused with the output left empty, and IsSoundDib has to pass a block before
 * the other queries are used on damaged data.
 */
#include "render/DibRecord.h"

#include "Bmp.h"
#include "RenderTestSupport.h"
#include "mfc/Archive.h"
#include "mfc/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using skin::Bytes;

using rendertest::InfoDib;
using rendertest::kRecordEnd;
using rendertest::PictureRecord;

// The members are built in the order they are declared, and each uses the one before it: the file
// needs the bytes' address and the archive needs the file. Reordering them would hand over members
// not yet built.
struct Reader {
    Bytes bytes;
    CMemFile file;
    CArchive ar;
    explicit Reader(Bytes b) : bytes(std::move(b)), file(bytes.data(), (UINT)bytes.size()), ar(&file, CArchive::load) {}
};

TEST(DibRecordTest, ArchiveContinuesRightAfterTheImage) {
    Bytes dib = InfoDib(100, 50, 8, 0);
    Reader r(PictureRecord(10, 20, dib));
    WORD x = 0, y = 0, marker = 0;
    r.ar >> x >> y;
    std::vector<BYTE> read;
    ASSERT_TRUE(ReadDibBlock(r.ar, read));
    // Reading the right marker shows that the block's reader consumed neither too few nor too many
    // bytes.
    r.ar >> marker;
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(read, dib);
    EXPECT_EQ(marker, kRecordEnd);
}

TEST(DibRecordTest, HeaderQueriesForBothForms) {
    Bytes info8 = InfoDib(100, 50, 8, 0), info20 = InfoDib(4, 4, 8, 20), info24 = InfoDib(4, 4, 24, 0);
    // A colours-used field of 0 means the full table for the depth, 256 entries of 4 bytes at 8
    // bits. With 20 given, the table is 80 bytes and the pixels start at 120.
    EXPECT_EQ(DIBNumColors(info8.data()), 256);
    EXPECT_EQ(PaletteSize(info8.data()), 1024);
    EXPECT_EQ(DIBNumColors(info20.data()), 20);
    EXPECT_EQ(DIBNumColors(info24.data()), 0);
    EXPECT_EQ(DIBWidth(info8.data()), 100u);
    EXPECT_EQ(DIBHeight(info8.data()), 50u);
    EXPECT_EQ(FindDIBBits(info20.data()), info20.data() + 40 + 80);

    // Core form: 12-byte header with 16-bit sizes and 3-byte table entries.
    Bytes core(12 + 16 * 3 + 4 * 3, 0);
    // The first field is the header's own size, which tells the two forms apart: 12 here, 40 for
    // the info form.
    skin::PutU32(core, 0, 12);
    skin::PutU16(core, 4, 7);
    skin::PutU16(core, 6, 3);
    skin::PutU16(core, 8, 1);
    skin::PutU16(core, 10, 4);
    EXPECT_FALSE(IsInfoHeader(core.data()));
    EXPECT_EQ(DIBWidth(core.data()), 7u);
    EXPECT_EQ(DIBHeight(core.data()), 3u);
    EXPECT_EQ(DIBBitCount(core.data()), 4);
    EXPECT_EQ(PaletteSize(core.data()), 48);
    // The buffer fits exactly: seven 4-bit pixels pad to 4 bytes, and three such rows follow the
    // 12-byte header and the 48-byte table.
    EXPECT_TRUE(IsSoundDib(core.data(), core.size()));
}

TEST(DibRecordTest, RefusesRecordsThatDoNotFitTheirDib) {
    Bytes good = InfoDib(8, 4, 8, 0);
    // Changes one DWORD in a copy of the good picture; `at` counts from the start of the DIB, not
    // of the record.
    auto with = [&](size_t at, uint32_t value) {
        Bytes d = good;
        skin::PutU32(d, at, value);
        return d;
    };
    struct Case {
        const char* what;
        Bytes record;
    } cases[] = {
        {"type other than BM", PictureRecord(0, 0, good, 0, "XX")},
        {"total smaller than any DIB", PictureRecord(0, 0, good, 14 + 8)},
        {"total beyond the file", PictureRecord(0, 0, good, 0x7FFFFFF0)},
        {"header size 1000", PictureRecord(0, 0, with(0, 1000))},
        {"header size 20", PictureRecord(0, 0, with(0, 20))},
        {"colours used beyond the table", PictureRecord(0, 0, with(32, 255 + 2))},
        {"huge colours used", PictureRecord(0, 0, with(32, 0x10000))},
        {"width beyond the bits", PictureRecord(0, 0, with(4, 4000))},
        {"height beyond the bits", PictureRecord(0, 0, with(8, 4000))},
        {"zero width", PictureRecord(0, 0, with(4, 0))},
        {"unknown compression", PictureRecord(0, 0, with(16, 7))},
        {"RLE size beyond the block", [&] {
             Bytes d = with(16, 1);
             skin::PutU32(d, 20, 100000);
             return PictureRecord(0, 0, d);
         }()},
        {"cut short", [&] {
             // 40 bytes are more than the end marker takes, so the cut reaches into the block
             // itself.
             Bytes r = PictureRecord(0, 0, good);
             r.resize(r.size() - 40);
             return r;
         }()},
    };
    for (Case& c : cases) {
        Reader r(std::move(c.record));
        WORD x, y;
        r.ar >> x >> y;
        // Filled beforehand, so that an empty result shows the refusal cleared it.
        std::vector<BYTE> dib{1, 2, 3};
        EXPECT_FALSE(ReadDibBlock(r.ar, dib)) << c.what;
        EXPECT_TRUE(dib.empty()) << c.what;
    }
}

TEST(DibRecordTest, RandomDamageNeverReadsOutsideTheBlock) {
    Bytes good = InfoDib(5, 3, 8, 0);
    // The fixed start value gives the same damage on each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        Bytes d = good;
        for (int k = 0; k < 3; ++k) {
            state = state * 214013u + 2531011u;
            // Only the first 48 bytes are hit: the 40-byte header and two table entries. Each
            // round starts from the good picture again, so at most three bytes differ.
            d[(state >> 16) % 48] = (BYTE)(state >> 8);
        }
        if (IsSoundDib(d.data(), d.size())) {
            // Every query of a sound DIB stays inside it.
            const BYTE* bits = FindDIBBits(d.data());
            ASSERT_LE(bits, d.data() + d.size());
        }
    }
}

}  // namespace
