/*
 * Lets archive tests work on plain byte vectors instead of files. StoreBytes and LoadCause each
 * hand the caller's function an archive over a memory file, one storing and one loading, while the
 * small helpers build expected bytes by hand. The serializable classes share one counter, raised
 * by the constructors and lowered by the destructors, so a test can compare it before and after a
 * load.
 */
#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace archive_test {

int g_liveObjects = 0;

// The last argument is the schema number, which goes into the stored class record and is compared
// on load.
IMPLEMENT_SERIAL(CTestItem, CObject, 3)
IMPLEMENT_SERIAL(CTestOther, CObject, 1)
IMPLEMENT_SERIAL(CTestNode, CObject, 2)

CTestItem::CTestItem() { ++g_liveObjects; }
CTestItem::CTestItem(WORD value) : m_value(value) { ++g_liveObjects; }
CTestItem::~CTestItem() { --g_liveObjects; }

void CTestItem::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

CTestOther::CTestOther() { ++g_liveObjects; }
CTestOther::~CTestOther() { --g_liveObjects; }

void CTestOther::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

CTestNode::CTestNode() { ++g_liveObjects; }

CTestNode::~CTestNode() {
    // CObArray does not delete what its pointers refer to, so the owner has to.
    for (int i = 0; i < m_children.GetSize(); ++i) delete m_children[i];
    delete m_pSub;
    --g_liveObjects;
}

void CTestNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_title << m_level;
    } else {
        ar >> m_title >> m_level;
    }
    // Collections check the archive's direction themselves. Their order here is the stored layout,
    // so both directions must share it.
    m_children.Serialize(ar);
    m_refs.Serialize(ar);
    m_names.Serialize(ar);
    m_dwords.Serialize(ar);
    m_words.Serialize(ar);
    m_bytes.Serialize(ar);
    if (ar.IsStoring())
        ar << m_pSub;
    else
        ar >> m_pSub;
}

Bytes StoreBytes(const std::function<void(CArchive&)>& fn, int nBufSize) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, nBufSize);
        fn(ar);
        // Close flushes the archive's buffer, so the length taken below covers everything fn
        // wrote.
        ar.Close();
    }
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    EXPECT_EQ(file.Read(bytes.data(), (UINT)bytes.size()), bytes.size());
    return bytes;
}

int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& fn, int nBufSize) {
    // CMemFile needs a writable buffer, and this copy is declared first so that it outlives the
    // file using it.
    Bytes copy = bytes;
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load, nBufSize);
    try {
        fn(ar);
    } catch (CArchiveException* e) {
        // The cause must be read before Delete, which may free the exception.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Repeat(const Bytes& part, int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace archive_test
