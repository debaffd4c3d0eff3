// CLockedDWordArray: heap growth, its own pool, edits, and the archive form.
#include <gtest/gtest.h>

#include <vector>

#include "FakePoolSystem.h"
#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/MemFile.h"
#include "mixer/LockedDWordArray.h"
#include "mixer/VGlobal.h"

using namespace mixertest;

namespace {

// Drives the array first as a growing buffer, in heap and in pool memory, and then as an archived
// object, comparing sizes, capacities and contents. The fixture installs the fake pool system
// before a test body runs, so it is in place when an array asks for a pool. Store and Load run
// Serialize in its two directions over an in-memory file, which lets the last tests check exact
// bytes and feed in damaged ones.
class LockedDWordArrayTest : public ::testing::Test {
protected:
    void SetUp() override { system.nt = true; }
    FakePoolSystem system;
    ScopedPoolSystem scoped{&system};
};

std::vector<DWORD> Values(const CLockedDWordArray& a)
{
    return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

TEST_F(LockedDWordArrayTest, HeapGrowthFollowsTheGrowByRule)
{
    CLockedDWordArray a;
    ASSERT_TRUE(a.SetSize(10));
    EXPECT_EQ(Values(a), std::vector<DWORD>(10, 0));
    EXPECT_EQ(a.GetCapacity(), 10);
    a.SetAt(9, 99);
    ASSERT_TRUE(a.SetSize(11, 0));
    EXPECT_EQ(a.GetCapacity(), 14);  // size / 8 raised to the minimum step of 4
    EXPECT_EQ(a.GetAt(9), 99u);
    EXPECT_EQ(a.GetAt(10), 0u);
    // The step is added to the old capacity, not to the new size: 14 + 100 = 114.
    a.SetSize(20, 100);
    EXPECT_EQ(a.GetCapacity(), 114);
    a.SetSize(5);
    a.SetSize(8);  // values past the old size are zeroed again
    EXPECT_EQ(a.GetAt(6), 0u);
    EXPECT_EQ(a.GetAt(8), 0u) << "outside the array reads 0";
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
}

TEST_F(LockedDWordArrayTest, AddInsertRemoveAndSetAtGrow)
{
    CLockedDWordArray a;
    for (DWORD v : {1u, 2u, 3u})
        a.Add(v);
    a.InsertAt(1, 7, 2);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{1, 7, 7, 2, 3}));
    a.RemoveAt(0, 3);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{2, 3}));
    // Index 1 exists but five elements from there do not. The call is dropped whole rather than
    // trimmed, so the 3 stays.
    a.RemoveAt(1, 5);  // out of range: ignored
    a.SetAtGrow(4, 9);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{2, 3, 0, 0, 9}));
    // Index 7 lies past the five elements, so the array first grows to reach it: 7 + 1 = 8.
    a.InsertAt(7, 1);
    EXPECT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a.GetUpperBound(), 7);
}

TEST_F(LockedDWordArrayTest, LockedArrayGrowsIntoANewPoolOfItsOwn)
{
    CLockedDWordArray a;
    ASSERT_TRUE(a.AllocateLocked(4));
    CVGlobal* first = a.GetOwnPool();
    ASSERT_NE(first, nullptr);
    for (DWORD v = 1; v <= 4; ++v)
        a.Add(v);
    EXPECT_EQ(a.GetOwnPool(), first);
    // Keeps the size at 4 and only sets the growth step, so the next Add needs a new pool of 4 + 3
    // = 7 values.
    a.SetSize(a.GetSize(), 3);
    a.Add(5);
    EXPECT_NE(a.GetOwnPool(), nullptr);
    EXPECT_EQ(a.GetCapacity(), 7);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{1, 2, 3, 4, 5}));
    a.SetSize(0);
    EXPECT_EQ(a.GetCapacity(), 7) << "a pooled buffer stays for reuse";
}

std::vector<BYTE> Store(CLockedDWordArray& a)
{
    CMemFile file;
    {
        // The archive is closed and destroyed before the file is measured, because buffered bytes
        // reach the file only on a flush.
        CArchive ar(&file, CArchive::store);
        a.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Takes the bytes by value because the file works directly on a writable buffer. An MFC exception
// arrives as a pointer and is released with Delete, then reported as false.
bool Load(CLockedDWordArray& a, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        a.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

TEST_F(LockedDWordArrayTest, ArchiveFormRoundTripsWithTheLongCount)
{
    CLockedDWordArray a;
    for (DWORD v = 0; v < 70000; ++v)
        a.Add(v * 2654435761u);
    // 70000 does not fit a 16-bit count, so 0xFFFF comes first and the real count follows in four
    // bytes.
    const std::vector<BYTE> bytes = Store(a);
    ASSERT_EQ(bytes.size(), 2u + 4u + 280000u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2] | bytes[3] << 8 | bytes[4] << 16 | bytes[5] << 24, 70000);
    EXPECT_EQ(bytes[6 + 4], 0xB1);  // value 1 = 0x9E3779B1, little-endian
    CLockedDWordArray b;
    ASSERT_TRUE(Load(b, bytes));
    EXPECT_EQ(Values(b), Values(a));

    CLockedDWordArray small;
    small.Add(0x01020304);
    EXPECT_EQ(Store(small), (std::vector<BYTE>{1, 0, 4, 3, 2, 1}));
}

TEST_F(LockedDWordArrayTest, DamagedArchivesFailCleanly)
{
    CLockedDWordArray a;
    EXPECT_FALSE(Load(a, {3, 0, 1, 0, 0, 0, 2, 0}));  // three values promised, two bytes short
    EXPECT_FALSE(Load(a, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}));  // 4 billion promised
    // Each damaged input holds just one whole value, so the array must not be left at the promised
    // size.
    EXPECT_LE(a.GetSize(), 1);
}

}  // namespace
