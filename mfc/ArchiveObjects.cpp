// Objects and classes in an archive.
//
// Tags (WORD unless said otherwise):
//   0x0000                      null object
//   0xFFFF, schema, name length, name bytes
//                               a class met for the first time
//   0x8000 | index              a class met before
//   index (below 0x7FFF)        an object written before
//   0x7FFF, DWORD               big forms: the index, or 0x80000000 | index
//                               for a class
// Classes and objects share one index space per archive, counted from 1 in
// the order they are first written (index 0 is the null object).
#include "mfc/Archive.h"

namespace {

const WORD kNullTag = 0;
const WORD kNewClassTag = 0xFFFF;
const WORD kClassTag = 0x8000;
const DWORD kBigClassTag = 0x80000000;
const WORD kBigObjectTag = 0x7FFF;
const DWORD kMaxMapCount = 0x3FFFFFFE;

// Builds the value of a tag: the index, with the class bit for a class.
void WriteTag(CArchive& ar, DWORD nIndex, bool bClass) {
    if (nIndex < kBigObjectTag) {
        ar << (WORD)(bClass ? (kClassTag | nIndex) : nIndex);
    } else {
        ar << kBigObjectTag << (DWORD)(bClass ? (kBigClassTag | nIndex) : nIndex);
    }
}

// Counts one level of object nesting for as long as it lives.
class DepthGuard {
public:
    DepthGuard(int& nDepth, const CString& strFileName) : m_nDepth(nDepth) {
        if (m_nDepth >= CArchive::kMaxObjectDepth)
            AfxThrowArchiveException(CArchiveException::generic, strFileName);
        ++m_nDepth;
    }
    ~DepthGuard() { --m_nDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_nDepth;
};

}  // namespace

void CArchive::InitMaps() {
    if (m_nMapCount != 0) return;
    m_nMapCount = 1;  // index 0 stands for the null object
    if (IsLoading()) m_loadArray.push_back({nullptr, false});
}

void CArchive::MapObject(const CObject* pOb) {
    InitMaps();
    if (m_nMapCount >= kMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    if (IsStoring()) {
        if (pOb && m_storeMap.emplace(pOb, m_nMapCount).second) ++m_nMapCount;
    } else {
        m_loadArray.push_back({const_cast<CObject*>(pOb), false});
        ++m_nMapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    CheckMode(FALSE);
    if (pClassRef->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();  // not serializable
    InitMaps();
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteTag(*this, it->second, true);
        return;
    }
    if (m_nMapCount >= kMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    *this << kNewClassTag;
    pClassRef->Store(*this);
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* pOb) {
    CheckMode(FALSE);
    InitMaps();
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteTag(*this, it->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount >= kMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    m_storeMap.emplace(pOb, m_nMapCount++);
    DepthGuard guard(m_nDepth, m_strFileName);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
    CheckMode(TRUE);
    if (pClassRefRequested && pClassRefRequested->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
    InitMaps();

    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == kBigObjectTag) {
        *this >> obTag;
    } else {
        obTag = ((DWORD)(wTag & kClassTag) << 16) | (wTag & ~kClassTag);
    }

    if (!(obTag & kBigClassTag)) {
        // An object reference (or null), not a class.
        if (!pObTag) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == kNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef) AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
            m_loadSchemas[pClassRef] = nSchema;
        }
        if (m_nMapCount >= kMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        m_loadArray.push_back({pClassRef, true});
        ++m_nMapCount;
    } else {
        DWORD nClassIndex = obTag & ~kBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = static_cast<CRuntimeClass*>(m_loadArray[nClassIndex].p);
        auto it = m_loadSchemas.find(pClassRef);
        nSchema = it != m_loadSchemas.end() ? it->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pSchema) {
        *pSchema = nSchema;
    } else {
        m_nObjectSchema = nSchema;
    }
    if (pObTag) *pObTag = obTag;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    UINT nSchema;
    DWORD obTag;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (!pClassRef) {
        // A reference to an object read before (or null).
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].p);
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        m_bLastObjectNew = false;
        return pOb;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (!pOb) AfxThrowMemoryException();
    if (m_nMapCount >= kMaxMapCount) {
        delete pOb;
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    }
    size_t nSlot = m_loadArray.size();
    m_loadArray.push_back({pOb, false});
    ++m_nMapCount;

    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        DepthGuard guard(m_nDepth, m_strFileName);
        pOb->Serialize(*this);
    } catch (...) {
        // The half-read object belongs to no one yet: free it, and make later
        // references to it read as null rather than as a dangling pointer.
        m_loadArray[nSlot].p = nullptr;
        m_nObjectSchema = nSchemaSave;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    m_bLastObjectNew = true;
    return pOb;
}

UINT CArchive::GetObjectSchema() {
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return nResult;
}
