#include "render/DibRecord.h"

#include "Bmp.h"
#include "mfc/Archive.h"
#include "mfc/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using skin::Bytes;

// A packed info-header DIB of width x height at `bits` with `used` colours.
Bytes InfoDib(int width, int height, int bits, uint32_t used) {
    uint32_t colours = used ? used : bits <= 8 ? 1u << bits : 0;
    uint32_t stride = ((uint32_t)width * bits + 31) / 32 * 4;
    Bytes dib(40 + 4 * colours + stride * (uint32_t)height, 0);
    skin::PutU32(dib, 0, 40);
    skin::PutU32(dib, 4, (uint32_t)width);
    skin::PutU32(dib, 8, (uint32_t)height);
    skin::PutU16(dib, 12, 1);
    skin::PutU16(dib, 14, (uint16_t)bits);
    skin::PutU32(dib, 32, used);
    for (uint32_t i = 0; i < colours; ++i) dib[40 + 4 * i + 2] = (BYTE)i;  // red = index
    return dib;
}

// A picture record: x, y, the file header and the DIB, then a WORD marker.
Bytes Record(WORD x, WORD y, const Bytes& dib, uint32_t total = 0, const char* type = "BM") {
    Bytes out(4 + 14, 0);
    skin::PutU16(out, 0, x);
    skin::PutU16(out, 2, y);
    out[4] = (BYTE)type[0];
    out[5] = (BYTE)type[1];
    skin::PutU32(out, 6, total ? total : (uint32_t)dib.size() + 14);
    out.insert(out.end(), dib.begin(), dib.end());
    out.push_back(0x34);
    out.push_back(0x12);
    return out;
}

struct Reader {
    Bytes bytes;
    CMemFile file;
    CArchive ar;
    explicit Reader(Bytes b) : bytes(std::move(b)), file(bytes.data(), (UINT)bytes.size()), ar(&file, CArchive::load) {}
};

TEST(DibRecordTest, ArchiveContinuesRightAfterTheImage) {
    Bytes dib = InfoDib(100, 50, 8, 0);
    Reader r(Record(10, 20, dib));
    WORD x = 0, y = 0, marker = 0;
    r.ar >> x >> y;
    std::vector<BYTE> read;
    ASSERT_TRUE(ReadDibBlock(r.ar, read));
    r.ar >> marker;
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(read, dib);
    EXPECT_EQ(marker, 0x1234);
}

TEST(DibRecordTest, HeaderQueriesForBothForms) {
    Bytes info8 = InfoDib(100, 50, 8, 0), info20 = InfoDib(4, 4, 8, 20), info24 = InfoDib(4, 4, 24, 0);
    EXPECT_EQ(DIBNumColors(info8.data()), 256);
    EXPECT_EQ(PaletteSize(info8.data()), 1024);
    EXPECT_EQ(DIBNumColors(info20.data()), 20);
    EXPECT_EQ(DIBNumColors(info24.data()), 0);
    EXPECT_EQ(DIBWidth(info8.data()), 100u);
    EXPECT_EQ(DIBHeight(info8.data()), 50u);
    EXPECT_EQ(FindDIBBits(info20.data()), info20.data() + 40 + 80);

    // Core form: 12-byte header with 16-bit sizes and 3-byte table entries.
    Bytes core(12 + 16 * 3 + 4 * 3, 0);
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
    EXPECT_TRUE(IsSoundDib(core.data(), core.size()));
}

TEST(DibRecordTest, RefusesRecordsThatDoNotFitTheirDib) {
    Bytes good = InfoDib(8, 4, 8, 0);
    auto with = [&](size_t at, uint32_t value) {
        Bytes d = good;
        skin::PutU32(d, at, value);
        return d;
    };
    struct Case {
        const char* what;
        Bytes record;
    } cases[] = {
        {"type other than BM", Record(0, 0, good, 0, "XX")},
        {"total smaller than any DIB", Record(0, 0, good, 14 + 8)},
        {"total beyond the file", Record(0, 0, good, 0x7FFFFFF0)},
        {"header size 1000", Record(0, 0, with(0, 1000))},
        {"header size 20", Record(0, 0, with(0, 20))},
        {"colours used beyond the table", Record(0, 0, with(32, 255 + 2))},
        {"huge colours used", Record(0, 0, with(32, 0x10000))},
        {"width beyond the bits", Record(0, 0, with(4, 4000))},
        {"height beyond the bits", Record(0, 0, with(8, 4000))},
        {"zero width", Record(0, 0, with(4, 0))},
        {"unknown compression", Record(0, 0, with(16, 7))},
        {"RLE size beyond the block", [&] {
             Bytes d = with(16, 1);
             skin::PutU32(d, 20, 100000);
             return Record(0, 0, d);
         }()},
        {"cut short", [&] {
             Bytes r = Record(0, 0, good);
             r.resize(r.size() - 40);
             return r;
         }()},
    };
    for (Case& c : cases) {
        Reader r(std::move(c.record));
        WORD x, y;
        r.ar >> x >> y;
        std::vector<BYTE> dib{1, 2, 3};
        EXPECT_FALSE(ReadDibBlock(r.ar, dib)) << c.what;
        EXPECT_TRUE(dib.empty()) << c.what;
    }
}

TEST(DibRecordTest, RandomDamageNeverReadsOutsideTheBlock) {
    Bytes good = InfoDib(5, 3, 8, 0);
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        Bytes d = good;
        for (int k = 0; k < 3; ++k) {
            state = state * 214013u + 2531011u;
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
