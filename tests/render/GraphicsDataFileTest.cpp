/*
 * Drives CGraphicsDataFile against real files in the order it needs: Open, then ReadDirectory,
 * then lookups by item number, then Close. The container bytes are built in memory by
 * skin::WriteKdf, in some tests damaged at a known offset, and put on disk through the fixture's
 * Write. Opening says nothing about the content; a bad header or directory shows only when the
 * directory is read. Loaded items are cached by the reader until they are released, the file is
 * closed or another is opened.
 */
#include "render/GraphicsDataFile.h"

#include "RenderTestSupport.h"
#include "mfc/Exceptions.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>

using rendertest::WriteFile;
using skin::Bytes;

namespace {

// A container of three small items; item 2 is placed at (-4, 7).
Bytes ThreeItems() {
    // The first bytes 1, 9 and 42 differ, so a lookup that returns the wrong item is noticed. The
    // second name has 17 characters, one more than the directory keeps.
    std::vector<skin::KdfItem> items = {
        {"first", 0, 0, Bytes{1, 2, 3, 4, 5}},
        {"second-is-sixteen", -4, 7, Bytes{9, 8, 7}},
        {"third", 10, 20, Bytes{42}},
    };
    return skin::WriteKdf(items);
}

class GraphicsDataFileTest : public ::testing::Test {
protected:
    // The path is built from the same names on each call, so a test that needs two different files
    // at once must place the second one elsewhere, as ReopenServesTheNewFile does.
    std::string Write(const Bytes& bytes) {
        std::string path = testsupport::ScratchDir("kdf") + "/skin.kdf";
        WriteFile(path, bytes);
        return path;
    }
};

TEST_F(GraphicsDataFileTest, RefusesBadHeadersAndShortDirectories) {
    Bytes good = ThreeItems();
    Bytes wrongMagic = good;
    wrongMagic[7] = 'G';
    // The header and each directory entry take 40 bytes. This cut at 140 bytes leaves the header,
    // two whole entries and half of the third.
    Bytes shortDirectory(good.begin(), good.begin() + 40 + 40 * 2 + 20);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", Bytes{}},
        {"39 bytes", Bytes(good.begin(), good.begin() + 39)},
        {"wrong magic", wrongMagic},
        {"directory cut in the third entry", shortDirectory},
    };
    for (const Case& c : cases) {
        CGraphicsDataFile file;
        // Open must succeed even for the empty file: it does not judge the content, so the refusal
        // has to come from ReadDirectory.
        ASSERT_TRUE(file.Open(Write(c.bytes).c_str())) << c.what;
        EXPECT_FALSE(file.ReadDirectory()) << c.what;
        EXPECT_FALSE(file.HasDirectory()) << c.what;
        EXPECT_EQ(file.GetItem(1), nullptr) << c.what;
        file.Close();
    }
}

TEST_F(GraphicsDataFileTest, HostileEntryCountFailsWithoutAllocating) {
    Bytes bytes = ThreeItems();
    // Offset 16 of the header holds the entry count. This one asks for far more entries than the
    // file has bytes, and after the refusal the count must read 0, not the claimed number.
    skin::PutU32(bytes, 16, 0xFFFFFFFFu);
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(Write(bytes).c_str()));
    EXPECT_FALSE(file.ReadDirectory());
    EXPECT_EQ(file.GetItemCount(), 0u);
}

TEST_F(GraphicsDataFileTest, EmptyDirectoryReadsButHoldsNothing) {
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(Write(skin::WriteKdf({})).c_str()));
    // No entries is a valid directory, unlike a damaged one: reading succeeds, and lookups still
    // give null.
    EXPECT_TRUE(file.ReadDirectory());
    EXPECT_EQ(file.GetItem(1), nullptr);
    EXPECT_EQ(file.GetItemName(1), nullptr);
}

TEST_F(GraphicsDataFileTest, ItemsNamesAndSignedPlacements) {
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(Write(ThreeItems()).c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    ASSERT_EQ(file.GetItemCount(), 3u);

    BYTE* last = file.GetItem(3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last[0], 42);
    // Items are numbered from 1, so with three items both 0 and 4 are out of range and give null.
    EXPECT_EQ(file.GetItem(0), nullptr);
    EXPECT_EQ(file.GetItem(4), nullptr);

    // The length must be passed, because a name that fills its 16 characters would be read past
    // its end as a C string.
    EXPECT_EQ(std::string(file.GetItemName(2), 16), "second-is-sixtee");  // 16 characters, no terminator
    GraphicsFileEntry entry{};
    file.GetEntry(2, entry);
    EXPECT_EQ(entry.x, -4);
    EXPECT_EQ(entry.y, 7);
    EXPECT_EQ(entry.size, 3u);
    GraphicsFileEntry untouched{};
    untouched.x = 99;
    // An item number that does not exist leaves the caller's entry as it was, so 99 survives.
    file.GetEntry(9, untouched);
    EXPECT_EQ(untouched.x, 99);

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetItem(3), nullptr);
    EXPECT_FALSE(file.ReleaseItem(3));
}

TEST_F(GraphicsDataFileTest, ItemPastTheEndStaysUnloaded) {
    Bytes bytes = ThreeItems();
    // The size is the first field of an entry, and item 2's entry starts at 40 + 40 = 80. The
    // directory itself stays readable; only loading this item fails, and item 1 is unaffected.
    skin::PutU32(bytes, 40 + 40 * 1, 1000);  // item 2 claims 1000 bytes
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(Write(bytes).c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    EXPECT_EQ(file.GetItem(2), nullptr);
    EXPECT_EQ(file.GetItem(2), nullptr);  // tried again, still nothing
    EXPECT_NE(file.GetItem(1), nullptr);
}

TEST_F(GraphicsDataFileTest, ItemIsReadOnceAndAgainAfterRelease) {
    Bytes bytes = ThreeItems();
    std::string path = Write(bytes);
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    BYTE* first = file.GetItem(1);
    ASSERT_NE(first, nullptr);
    // The same pointer shows that the second call was served from memory.
    EXPECT_EQ(file.GetItem(1), first);
#ifndef _WIN32
    // POSIX files have no share modes: change the item on disk behind the
    // reader's back; the cached bytes stay until the item is released.
    GraphicsFileEntry entry{};
    file.GetEntry(1, entry);
    // The entry's offset counts from the start of the file, so it also indexes the byte vector.
    // Item 1's first byte goes from 1 to 77.
    bytes[entry.offset] = 77;
    WriteFile(path, bytes);
    EXPECT_EQ(file.GetItem(1)[0], 1);
    ASSERT_TRUE(file.ReleaseItem(1));
    EXPECT_EQ(file.GetItem(1)[0], 77);
#else
    ASSERT_TRUE(file.ReleaseItem(1));
    ASSERT_NE(file.GetItem(1), nullptr);
    EXPECT_EQ(file.GetItem(1)[4], 5);
#endif
}

// The studio closes its skin files on a depth change and opens them again:
// the same reader must serve the new file, with nothing kept from the old.
TEST_F(GraphicsDataFileTest, ReopenServesTheNewFile) {
    std::string three = Write(ThreeItems());
    std::string onePath = testsupport::ScratchDir("kdf-one") + "/one.kdf";
    WriteFile(onePath, skin::WriteKdf({{"only", 0, 0, Bytes{6, 6}}}));
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(three.c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    ASSERT_NE(file.GetItem(3), nullptr);

    ASSERT_TRUE(file.Open(onePath.c_str())) << "open while open";
    // Opening another file drops the old directory and its items, so nothing can be looked up
    // until the new directory is read.
    EXPECT_EQ(file.GetItem(1), nullptr) << "no directory read yet";
    ASSERT_TRUE(file.ReadDirectory());
    EXPECT_EQ(file.GetItemCount(), 1u);
    EXPECT_EQ(file.GetItem(3), nullptr);
    ASSERT_NE(file.GetItem(1), nullptr);
    EXPECT_EQ(file.GetItem(1)[0], 6);

    file.Close();
    // A second Close must do no harm, and the reader can still be opened again afterwards.
    file.Close();
    ASSERT_TRUE(file.Open(three.c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    ASSERT_NE(file.GetItem(3), nullptr);
    EXPECT_EQ(file.GetItem(3)[0], 42);
}

#ifdef _WIN32
TEST_F(GraphicsDataFileTest, SecondOpenOfAHeldFileIsASharingViolation) {
    std::string path = Write(ThreeItems());
    CGraphicsDataFile held, second;
    ASSERT_TRUE(held.Open(path.c_str()));
    EXPECT_FALSE(second.Open(path.c_str()));
    EXPECT_EQ(second.GetOpenCause(), CFileException::sharingViolation);
}
#endif

TEST_F(GraphicsDataFileTest, MissingFileKeepsTheCause) {
    CGraphicsDataFile file;
    EXPECT_FALSE(file.Open((testsupport::ScratchDir("kdf-missing") + "/none.kdf").c_str()));
    EXPECT_EQ(file.GetOpenCause(), CFileException::fileNotFound);
}

}  // namespace
