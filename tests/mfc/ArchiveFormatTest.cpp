// Bytes of the archive format, checked against vectors written by hand from
// the format rules.
#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

using namespace archive_test;

namespace {

// Stands before the first object of the class only; later ones name the class by a two-byte tag,
// 0x8000 plus its index.
Bytes ItemClassRecord() {
    // New-class tag, schema 3, name length 9, "CTestItem".
    return Cat({{0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00}, Text("CTestItem")});
}

}  // namespace

TEST(ArchiveFormat, ScalarsAreLittleEndian) {
    Bytes bytes = StoreBytes([](CArchive& ar) {
        // The casts pick the stored width. Values follow each other without type marks or padding,
        // 30 bytes here, so a reader must ask for the same types in the same order.
        ar << (BYTE)0xAB << (WORD)0x1234 << (short)-2 << (int)-1 << (LONG)0x01020304 << (DWORD)0x89ABCDEF
           << 1.0f << 130.0 << 'x';
    });
    Bytes expected = {0xAB,                                            // BYTE
                      0x34, 0x12,                                      // WORD
                      0xFE, 0xFF,                                      // short
                      0xFF, 0xFF, 0xFF, 0xFF,                          // int
                      0x04, 0x03, 0x02, 0x01,                          // LONG
                      0xEF, 0xCD, 0xAB, 0x89,                          // DWORD
                      0x00, 0x00, 0x80, 0x3F,                          // float 1.0
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x60, 0x40,  // double 130.0
                      'x'};
    EXPECT_EQ(bytes, expected);

    BYTE by;
    WORD w;
    short s;
    int i;
    LONG l;
    DWORD dw;
    float f;
    double d;
    char c;
    // LoadCause gives -1 when loading throws no archive exception, and the cause otherwise.
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> by >> w >> s >> i >> l >> dw >> f >> d >> c; }), -1);
    EXPECT_EQ(by, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(l, 0x01020304);
    EXPECT_EQ(dw, 0x89ABCDEFu);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 130.0);
    EXPECT_EQ(c, 'x');
}

TEST(ArchiveFormat, ObjectTagsForNewKnownRepeatedAndNull) {
    CTestItem first(0x1111), second(0x2222);
    // Classes and objects draw their indices from one sequence that starts at 1, which leaves 0
    // for null.
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &first << &second << &first << (CObject*)nullptr; });
    Bytes expected = Cat({ItemClassRecord(), {0x11, 0x11},  // class index 1, object index 2
                          {0x01, 0x80, 0x22, 0x22},          // known class 1, object index 3
                          {0x02, 0x00},                      // object 2 again
                          {0x00, 0x00}});                    // null
    EXPECT_EQ(bytes, expected);

    CObject* loaded[4] = {};
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> loaded[0] >> loaded[1] >> loaded[2] >> loaded[3]; }), -1);
    ASSERT_TRUE(loaded[0] && loaded[1]);
    EXPECT_TRUE(loaded[0]->IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_EQ(static_cast<CTestItem*>(loaded[0])->m_value, 0x1111);
    EXPECT_EQ(static_cast<CTestItem*>(loaded[1])->m_value, 0x2222);
    EXPECT_EQ(loaded[2], loaded[0]);
    EXPECT_EQ(loaded[3], nullptr);
    // loaded[2] points to the same object as loaded[0], so there are only two to delete.
    delete loaded[0];
    delete loaded[1];
}

TEST(ArchiveFormat, WriteClassSharesTheIndexSpaceWithObjects) {
    CTestItem item(7);
    // WriteClass uses up an index although no object follows, which moves CTestItem to class 2 and
    // the item to object 3. The second round then writes only references: 0x8001 for the class and
    // 0x0003 for the item.
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CTestOther));  // index 1
        ar << &item;                               // class 2, object 3
        ar.WriteClass(RUNTIME_CLASS(CTestOther));
        ar << &item;
    });
    Bytes expected = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestOther"), ItemClassRecord(),
                          {0x07, 0x00}, {0x01, 0x80}, {0x03, 0x00}});
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveFormat, CountedStringLengths) {
    struct Case {
        int length;
        Bytes prefix;
    };
    // A length below 255 takes one byte. From 255 a WORD follows 0xFF, but only up to 65533,
    // because 0xFFFE there marks wide characters and 0xFFFF announces a DWORD. So 70000, which is
    // 0x00011170, becomes FF FF FF and then 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CString text;
        for (int i = 0; i < c.length; ++i) text += (char)('a' + i % 26);
        Bytes bytes = StoreBytes([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(bytes, Cat({c.prefix, Text(text.str())}));

        // Old contents make sure that loading replaces the text, which matters most for length 0.
        CString loaded("not empty");
        EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> loaded; }), -1);
        EXPECT_EQ(loaded, text);
    }
}

TEST(ArchiveFormat, WideStringsLoadAsNarrowText) {
    // 0xFF 0xFFFE marks 2-byte characters, followed by the character count.
    Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'A', 0x00, 'b', 0x00, 0x42, 0x30};
    CString loaded;
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> loaded; }), -1);
    // The count is in characters, so 3 stands for six bytes. The last one, 0x3042, comes out as a
    // question mark, while A and b keep their codes.
    EXPECT_EQ(loaded, "Ab?");
}

TEST(ArchiveFormat, Counts) {
    struct Case {
        DWORD count;
        Bytes bytes;
    };
    // Unlike a string length, a count has no wide mark to avoid, so 65534 still fits the WORD;
    // only 65535 itself is the sign for a DWORD.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {65534, {0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
        // No case has the count 1, so a read that left the variable alone would show.
        DWORD loaded = 1;
        EXPECT_EQ(LoadCause(c.bytes, [&](CArchive& ar) { loaded = ar.ReadCount(); }), -1);
        EXPECT_EQ(loaded, c.count);
    }
}

TEST(ArchiveFormat, ScalarArraysWriteCountThenRawElements) {
    CDWordArray dwords;
    CWordArray words;
    CByteArray bytes3;
    CStringArray names;
    dwords.Add(0x01020304);
    dwords.Add(0xA0B0C0D0);
    words.Add(0xBEEF);
    for (BYTE b : {1, 2, 3}) bytes3.Add(b);
    names.Add("ab");
    names.Add("");
    // Serialize called directly writes no class tag: a count as WORD, then the elements. Strings
    // carry their own length, so the empty one is a single zero byte.
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        dwords.Serialize(ar);
        words.Serialize(ar);
        bytes3.Serialize(ar);
        names.Serialize(ar);
    });
    Bytes expected = {0x02, 0x00, 0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0,  // DWORDs
                      0x01, 0x00, 0xEF, 0xBE,                                      // WORDs
                      0x03, 0x00, 0x01, 0x02, 0x03,                                // bytes
                      0x02, 0x00, 0x02, 'a', 'b', 0x00};                           // strings
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveFormat, DWordArrayOf70000UsesTheLongCount) {
    CDWordArray values;
    values.SetSize(70000);
    for (int i = 0; i < 70000; ++i) values[i] = (DWORD)i * 3u;
    Bytes bytes = StoreBytes([&](CArchive& ar) { values.Serialize(ar); });
    // The long count takes 6 bytes and 70000 elements of 4 bytes take 280000.
    ASSERT_EQ(bytes.size(), 6u + 280000u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    // Element 69999 = 209997 = 0x0003344D.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x4D, 0x34, 0x03, 0x00}));

    CDWordArray loaded;
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }, 128), -1);
    ASSERT_EQ(loaded.GetSize(), 70000);
    EXPECT_EQ(loaded[12345], 12345u * 3u);
    EXPECT_EQ(loaded[69999], 209997u);
}

TEST(ArchiveFormat, ObListWritesCountThenObjects) {
    CTestItem a(1), b(2);
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&a);
    // Elements get the same tags as objects stored one by one, so the repeated pointer costs two
    // bytes: a is object 2, b is object 3, and the third entry is just 0x0002.
    Bytes bytes = StoreBytes([&](CArchive& ar) { list.Serialize(ar); });
    Bytes expected = Cat({{0x03, 0x00}, ItemClassRecord(), {0x01, 0x00}, {0x01, 0x80, 0x02, 0x00}, {0x02, 0x00}});
    EXPECT_EQ(bytes, expected);
}

// Indices from 0x7FFF on take the long form: 0x7FFF and a DWORD, with the
// class bit for classes.
TEST(ArchiveFormat, BigIndicesSwitchToTheLongForm) {
    // Class CTestItem is index 1; item i gets index i + 2, so the last of
    // 0x7FFD items has index 0x7FFE, the last one with a short tag.
    const int kItems = 0x7FFD;
    // The vector gets its full size at once, so the addresses by which the archive knows objects
    // again do not move.
    std::vector<CTestItem> items(kItems);
    for (int i = 0; i < kItems; ++i) items[i].m_value = (WORD)i;
    CTestOther other;
    other.m_value = 0xCAFEF00D;
    CTestOther other2;
    other2.m_value = 5;

    // 0x7FFF cannot be an index in a short tag, as it announces the DWORD that follows. For a
    // class the DWORD has its top bit set, giving 0x80007FFF, or FF 7F 00 80 in the file; object
    // 0x8000 gives 00 80 00 00.
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        for (CTestItem& item : items) ar << &item;
        ar << &items[kItems - 1];  // index 0x7FFE: short form
        ar << &other;              // new class (index 0x7FFF), object 0x8000
        ar << &other2;             // known class 0x7FFF: long class form; object 0x8001
        ar << &other;              // object 0x8000: long form
    });

    Bytes head = Cat({ItemClassRecord(), {0x00, 0x00}, {0x01, 0x80, 0x01, 0x00}});
    Bytes tail = Cat({{0xFE, 0x7F},                                           // item 0x7FFE again
                      {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestOther"),  // new class
                      {0x0D, 0xF0, 0xFE, 0xCA},                                // other's value
                      {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80},                    // class 0x7FFF, long form
                      {0x05, 0x00, 0x00, 0x00},                                // other2's value
                      {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}});                  // object 0x8000, long form
    // The first item takes 15 + 2 bytes, each later one a class tag and a WORD, and the tail 38:
    // 17 + 32764 * 4 + 38 = 131111.
    size_t expectedSize = ItemClassRecord().size() + 2 + (kItems - 1) * 4 + tail.size();
    ASSERT_EQ(bytes.size(), expectedSize);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
    EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);

    // And back: references resolve to the same objects.
    std::vector<CObject*> loaded;
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) {
                  for (int i = 0; i < kItems + 4; ++i) {
                      CObject* p;
                      ar >> p;
                      loaded.push_back(p);
                  }
              }),
              -1);
    ASSERT_EQ(loaded.size(), (size_t)kItems + 4);
    EXPECT_EQ(loaded[kItems], loaded[kItems - 1]);
    EXPECT_EQ(static_cast<CTestOther*>(loaded[kItems + 1])->m_value, 0xCAFEF00Du);
    EXPECT_EQ(static_cast<CTestOther*>(loaded[kItems + 2])->m_value, 5u);
    EXPECT_EQ(loaded[kItems + 3], loaded[kItems + 1]);
    // The entries at kItems and kItems + 3 are references to objects already in the list, so they
    // are left out of the deletes.
    for (int i = 0; i < kItems; ++i) delete loaded[i];
    delete loaded[kItems + 1];
    delete loaded[kItems + 2];
}

TEST(ArchiveFormat, TextLines) {
    Bytes bytes = StoreBytes([](CArchive& ar) {
        // WriteString stores just the characters, with no length and no line end added.
        ar.WriteString("first\r\n");
        ar.WriteString("second\nlast");
    });
    EXPECT_EQ(bytes, Text("first\r\nsecond\nlast"));
    CString lines[4];
    BOOL more[4] = {};
    // ReadString drops the line end, be it CR LF or a bare LF. The third line has no line end but
    // still counts as one; only the fourth call, with nothing left, returns FALSE.
    EXPECT_EQ(LoadCause(bytes,
                        [&](CArchive& ar) {
                            for (int i = 0; i < 4; ++i) more[i] = ar.ReadString(lines[i]);
                        }),
              -1);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2], "last");
    EXPECT_TRUE(more[2]);
    EXPECT_FALSE(more[3]);
}
