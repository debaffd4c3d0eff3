// Loading: bad archives fail with the right cause and leak nothing; a whole
// object graph comes back as it was stored.
#include "ArchiveTestSupport.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

using namespace archive_test;

namespace {

// The name length is written as one byte and a zero, so names must stay below 256 characters.
Bytes ClassRecord(WORD schema, const std::string& name) {
    return Cat({{0xFF, 0xFF, (BYTE)schema, (BYTE)(schema >> 8), (BYTE)name.size(), 0x00}, Text(name)});
}

// A graph with shared objects, nested nodes, every collection and a null.
CTestNode* MakeGraph() {
    // A node owns its children and its sub-node, while m_refs only points at objects owned
    // elsewhere in the graph, so deleting the root frees everything once.
    CTestNode* root = new CTestNode;
    root->m_title = "root";
    root->m_level = 0.75;
    for (WORD v : {10, 20, 30}) root->m_children.Add(new CTestItem(v));
    CTestOther* other = new CTestOther;
    other->m_value = 0xDEADBEEF;
    root->m_children.Add(other);
    root->m_children.Add(nullptr);
    root->m_refs.AddTail(root->m_children[2]);
    root->m_refs.AddTail(other);
    root->m_refs.AddTail(root->m_children[2]);
    root->m_names.Add("first");
    root->m_names.Add(CString('x', 300));
    root->m_dwords.Add(0xFFFFFFFF);
    root->m_dwords.Add(1);
    root->m_words.Add(0x8001);
    root->m_bytes.Add(0);
    root->m_bytes.Add(255);

    CTestNode* sub = new CTestNode;
    sub->m_title = "sub";
    sub->m_children.Add(new CTestItem(99));
    sub->m_refs.AddTail(root);               // back to a node still being read
    sub->m_refs.AddTail(root->m_children[0]);  // into the parent's children
    root->m_pSub = sub;
    return root;
}

Bytes StoreGraph() {
    int before = g_liveObjects;
    CTestNode* root = MakeGraph();
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << root; });
    // The count after the delete shows that the graph itself leaks nothing, which the leak checks
    // on loading build on.
    delete root;
    EXPECT_EQ(g_liveObjects, before);
    return bytes;
}

}  // namespace

TEST(ArchiveLoad, ObjectGraphRoundTrip) {
    Bytes bytes = StoreGraph();
    int before = g_liveObjects;
    CTestNode* root = nullptr;
    ASSERT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> root; }, 128), -1);
    ASSERT_NE(root, nullptr);

    EXPECT_EQ(root->m_title, "root");
    EXPECT_EQ(root->m_level, 0.75);
    ASSERT_EQ(root->m_children.GetSize(), 5);
    EXPECT_EQ(static_cast<CTestItem*>(root->m_children[1])->m_value, 20);
    ASSERT_TRUE(root->m_children[3]->IsKindOf(RUNTIME_CLASS(CTestOther)));
    EXPECT_EQ(static_cast<CTestOther*>(root->m_children[3])->m_value, 0xDEADBEEFu);
    EXPECT_EQ(root->m_children[4], nullptr);

    ASSERT_EQ(root->m_refs.GetCount(), 3);
    POSITION pos = root->m_refs.GetHeadPosition();
    // Pointers are compared, not values: loading must yield the child itself and no equal copy.
    EXPECT_EQ(root->m_refs.GetNext(pos), root->m_children[2]);
    EXPECT_EQ(root->m_refs.GetNext(pos), root->m_children[3]);
    EXPECT_EQ(root->m_refs.GetNext(pos), root->m_children[2]);
    EXPECT_EQ(pos, nullptr);

    ASSERT_EQ(root->m_names.GetSize(), 2);
    EXPECT_EQ(root->m_names[1], CString('x', 300));
    EXPECT_EQ(root->m_dwords[0], 0xFFFFFFFFu);
    EXPECT_EQ(root->m_words[0], 0x8001);
    EXPECT_EQ(root->m_bytes[1], 255);

    ASSERT_NE(root->m_pSub, nullptr);
    EXPECT_EQ(root->m_pSub->m_title, "sub");
    // The root is still being read when sub refers to it, so it must have its index before its
    // fields are loaded.
    EXPECT_EQ(root->m_pSub->m_refs.GetHead(), root);
    EXPECT_EQ(root->m_pSub->m_refs.GetTail(), root->m_children[0]);
    EXPECT_EQ(root->m_pSub->m_pSub, nullptr);

    // Stored again, the graph gives the same bytes.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << root; }), bytes);
    delete root;
    EXPECT_EQ(g_liveObjects, before);
}

TEST(ArchiveLoad, EveryTruncationEndsInEndOfFileWithoutLeaks) {
    Bytes bytes = StoreGraph();
    int before = g_liveObjects;
    // Runs from an empty file to one byte short of the whole, so the cut falls into tags, counts
    // and strings as well as between objects.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        CTestNode* root = nullptr;
        Bytes cut(bytes.begin(), bytes.begin() + length);
        EXPECT_EQ(LoadCause(cut, [&](CArchive& ar) { ar >> root; }, 128), CArchiveException::endOfFile);
        // The exception leaves before the pointer is assigned, so the caller has nothing to delete
        // and the objects read so far must be freed by the loading side.
        EXPECT_EQ(root, nullptr);
        ASSERT_EQ(g_liveObjects, before);
    }
}

TEST(ArchiveLoad, BadArchivesGiveTheirCause) {
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // In the last two cases the record makes CTestItem index 1 and its object, with value 7, index
    // 2. The tag 0x0001 then names the class where an object is due, and 0x8002 names the object
    // where a class is due. CTestItem itself has schema 3, so a record with schema 2 is refused.
    const Case cases[] = {
        {"schema differs", Cat({ClassRecord(2, "CTestItem"), {0x01, 0x00}}), CArchiveException::badSchema},
        {"unknown class", Cat({ClassRecord(1, "CNoSuchClass"), {0x01, 0x00}}), CArchiveException::badClass},
        {"class name too long", Cat({ClassRecord(1, std::string(80, 'C'))}), CArchiveException::badClass},
        {"object index not yet given", {0x05, 0x00}, CArchiveException::badIndex},
        {"class index not yet given", {0x03, 0x80}, CArchiveException::badIndex},
        {"class index 0", {0x00, 0x80}, CArchiveException::badIndex},
        {"long object index beyond", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, CArchiveException::badIndex},
        {"object tag naming a class", Cat({ClassRecord(3, "CTestItem"), {0x07, 0x00}, {0x01, 0x00}}),
         CArchiveException::badIndex},
        {"class tag naming an object", Cat({ClassRecord(3, "CTestItem"), {0x07, 0x00}, {0x02, 0x80}}),
         CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int before = g_liveObjects;
        EXPECT_EQ(LoadCause(c.bytes,
                            [](CArchive& ar) {
                                // The bad tag is at the first or second object in each case, so
                                // the exception ends the loop before a third read. The delete
                                // frees the good item that comes first in the last two cases.
                                for (int i = 0; i < 3; ++i) {
                                    CObject* p;
                                    ar >> p;
                                    delete p;  // a reference resolves only to objects read before
                                }
                            }),
                  c.cause);
        EXPECT_EQ(g_liveObjects, before);
    }
}

TEST(ArchiveLoad, HostileCountsFailWithoutHugeAllocations) {
    // The mark 0xFFFF is followed by the count 0x7FFFFFFF and one stray byte. Reserving room from
    // the count alone would ask for nearly 8 GB of DWORDs, so the reader has to meet the end of
    // the data before it believes the number.
    Bytes hugeCount = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01};
    CDWordArray dwords;
    CByteArray bytes;
    CObArray objects;
    CStringArray names;
    EXPECT_EQ(LoadCause(hugeCount, [&](CArchive& ar) { dwords.Serialize(ar); }), CArchiveException::endOfFile);
    EXPECT_EQ(LoadCause(hugeCount, [&](CArchive& ar) { bytes.Serialize(ar); }), CArchiveException::endOfFile);
    EXPECT_EQ(LoadCause(hugeCount, [&](CArchive& ar) { objects.Serialize(ar); }), CArchiveException::endOfFile);
    EXPECT_EQ(LoadCause(hugeCount, [&](CArchive& ar) { names.Serialize(ar); }), CArchiveException::endOfFile);
    CString text;
    Bytes hugeString = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
    EXPECT_EQ(LoadCause(hugeString, [&](CArchive& ar) { ar >> text; }), CArchiveException::endOfFile);
}

TEST(ArchiveLoad, NestingDepthIsBounded) {
    // A chain of nodes, each inside the previous one.
    auto makeChain = [](int n) {
        CTestNode* head = new CTestNode;
        CTestNode* p = head;
        for (int i = 1; i < n; ++i) p = p->m_pSub = new CTestNode;
        return head;
    };
    int before = g_liveObjects;
    CTestNode* chain = makeChain(CArchive::kMaxObjectDepth);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << chain; });
    delete chain;

    // A hostile file nesting one level deeper: the node record of the chain
    // (class tag, 21 bytes of fields, null sub-node) replaces
    // the last null, so a reader would recurse once more.
    CTestNode* loaded = nullptr;
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> loaded; }), -1);
    delete loaded;
    // The copied 25 bytes are the innermost node: its class tag of 2, its fields (an empty title
    // 1, a double 8 and six empty collections of 2 each) and its null of 2. Put in place of the
    // last null, they make the file 23 bytes longer and one level deeper.
    Bytes deeper = Cat({Bytes(bytes.begin(), bytes.end() - 2), Bytes(bytes.end() - 2 - 23, bytes.end())});
    EXPECT_EQ(LoadCause(deeper, [&](CArchive& ar) { ar >> loaded; }), CArchiveException::generic);
    EXPECT_EQ(g_liveObjects, before);

    // Writing refuses such a graph as well, so no file is made that cannot be read.
    chain = makeChain(CArchive::kMaxObjectDepth + 1);
    int cause = -1;
    try {
        StoreBytes([&](CArchive& ar) { ar << chain; });
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        // The exception is on the heap and belongs to whoever catches it. The chain is still the
        // test's own and is deleted below.
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::generic);
    delete chain;
    EXPECT_EQ(g_liveObjects, before);
}

TEST(ArchiveLoad, ObjectOfAnotherClassThanRequested) {
    CTestOther other;
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &other << &other; });
    int before = g_liveObjects;
    CTestItem* item = nullptr;
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> item; }), CArchiveException::badClass);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(g_liveObjects, before);

    // A reference to an object of another class is refused as well.
    CTestOther* first = nullptr;
    EXPECT_EQ(LoadCause(bytes,
                        [&](CArchive& ar) {
                            ar >> first;
                            ar >> item;
                        }),
              CArchiveException::badClass);
    // The refused reference must not free its object, which first still owns; the count comes out
    // right only if this is the single delete.
    delete first;
    EXPECT_EQ(g_liveObjects, before);
}

namespace {

// Schema 2 reader that also understands the schema 1 layout (a BYTE).
class CVersionedItem : public CObject {
    DECLARE_SERIAL(CVersionedItem)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
            return;
        }
        // The layout is chosen by the schema in the file, not by the one this class is built with.
        // m_loadedSchema keeps it for the test to look at.
        m_loadedSchema = ar.GetObjectSchema();
        if (m_loadedSchema == 1) {
            BYTE b;
            ar >> b;
            m_value = b;
        } else {
            ar >> m_value;
        }
    }
    WORD m_value = 0;
    UINT m_loadedSchema = 0;
};
// VERSIONABLE_SCHEMA lets an older schema reach Serialize; without it a differing one ends in
// badSchema, as for CTestItem above. Objects are stored with schema 2, and the flag does not
// appear in the file.
IMPLEMENT_SERIAL(CVersionedItem, CObject, VERSIONABLE_SCHEMA | 2)

}  // namespace

TEST(ArchiveLoad, VersionableSchemaReadsOlderObjects) {
    Bytes bytes = StoreBytes([](CArchive& ar) {
        CVersionedItem item;
        item.m_value = 0x0102;
        ar << &item;
    });
    EXPECT_EQ(bytes, Cat({ClassRecord(2, "CVersionedItem"), {0x02, 0x01}}));

    // Two schema-1 objects: the second one's class reference keeps schema 1.
    Bytes old = Cat({ClassRecord(1, "CVersionedItem"), {0x2A}, {0x01, 0x80, 0x2B}});
    CVersionedItem* a = nullptr;
    CVersionedItem* b = nullptr;
    // Read as schema 2, b would need two bytes and meet the end of the file after 0x2B.
    EXPECT_EQ(LoadCause(old, [&](CArchive& ar) { ar >> a >> b; }), -1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_loadedSchema, 1u);
    EXPECT_EQ(a->m_value, 0x2A);
    EXPECT_EQ(b->m_loadedSchema, 1u);
    EXPECT_EQ(b->m_value, 0x2B);
    delete a;
    delete b;
}

// A record that writes part of itself straight to the file: the archive is
// flushed first, and on loading Flush hands the file back at the archive's
// position.
TEST(ArchiveLoad, FlushLetsARecordUseTheFileDirectly) {
    Bytes raw(1000);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = (BYTE)(i * 7);
    Bytes bytes = StoreBytes(
        [&](CArchive& ar) {
            ar << (WORD)0x1234 << (DWORD)raw.size();
            // Without this the raw bytes would land in the file before the six still buffered.
            ar.Flush();
            ar.GetFile()->Write(raw.data(), (UINT)raw.size());
            ar << (WORD)0x5678;
        },
        128);
    ASSERT_EQ(bytes.size(), 2u + 4u + 1000u + 2u);

    Bytes back;
    WORD head = 0, trailer = 0;
    EXPECT_EQ(LoadCause(
                  bytes,
                  [&](CArchive& ar) {
                      DWORD n;
                      ar >> head >> n;
                      // The archive reads ahead, so the file position is past the six bytes taken
                      // so far until Flush moves it back.
                      ar.Flush();
                      back.resize(n);
                      EXPECT_EQ(ar.GetFile()->Read(back.data(), n), n);
                      ar >> trailer;
                  },
                  128),
              -1);
    EXPECT_EQ(head, 0x1234);
    EXPECT_EQ(back, raw);
    EXPECT_EQ(trailer, 0x5678);
}

TEST(ArchiveLoad, ArchiveOverADiskFile) {
    std::string path = testsupport::ScratchDir("mfc_archive_file") + "/archive.bin";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        CTestNode* root = MakeGraph();
        ar << root;
        // The archive must write out its buffer while the file is still open. The end of the block
        // then closes the file, before it is opened again for reading.
        ar.Close();
        delete root;
    }
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load);
    CTestNode* root = nullptr;
    ar >> root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_pSub->m_refs.GetHead(), root);
    EXPECT_EQ(ar.m_strFileName, path.c_str());
    delete root;
}

TEST(ArchiveLoad, WrongDirectionIsRefused) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    WORD w;
    try {
        // The cause describes the archive, not the failed act: a storing archive is write-only.
        ar >> w;
        FAIL() << "reading a storing archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
}
