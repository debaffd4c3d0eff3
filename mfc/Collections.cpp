// Runtime classes and archive layouts of the collections.
#include "mfc/Archive.h"
#include "mfc/Arrays.h"
#include "mfc/Lists.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

namespace {

// Arrays of little-endian words: the count, then the words as one run.
// Loading grows the array chunk by chunk as the bytes arrive, so a hostile
// count ends in endOfFile rather than a huge allocation.
template <class TYPE, class ARRAY>
void SerializeWords(CArchive& ar, ARRAY& array) {
    const UINT kSize = sizeof(TYPE);
    std::vector<BYTE> raw;
    if (ar.IsStoring()) {
        DWORD nCount = (DWORD)array.GetSize();
        ar.WriteCount(nCount);
        raw.resize((size_t)nCount * kSize);
        for (DWORD i = 0; i < nCount; ++i) {
            unsigned long long v = array.GetAt((int)i);
            for (UINT b = 0; b < kSize; ++b) raw[i * kSize + b] = (BYTE)(v >> (8 * b));
        }
        ar.Write(raw.data(), (UINT)raw.size());
        return;
    }
    DWORD nCount = ar.ReadCount();
    array.RemoveAll();
    const DWORD kChunk = 0x10000;
    for (DWORD nDone = 0; nDone < nCount;) {
        DWORD n = std::min(kChunk, nCount - nDone);
        raw.resize((size_t)n * kSize);
        ar.EnsureRead(raw.data(), (UINT)raw.size());
        array.SetSize((int)(nDone + n));
        TYPE* pData = array.GetData() + nDone;
        for (DWORD i = 0; i < n; ++i) {
            unsigned long long v = 0;
            for (UINT b = 0; b < kSize; ++b) v |= (unsigned long long)raw[i * kSize + b] << (8 * b);
            pData[i] = (TYPE)v;
        }
        nDone += n;
    }
}

}  // namespace

void CObArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)GetSize());
        for (CObject* pOb : m_data) ar << pOb;
        return;
    }
    DWORD nCount = ar.ReadCount();
    RemoveAll();
    for (DWORD i = 0; i < nCount; ++i) {
        CObject* pOb;
        ar >> pOb;
        Add(pOb);
    }
}

void CDWordArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeWords<DWORD>(ar, *this);
}

void CWordArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeWords<WORD>(ar, *this);
}

void CByteArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeWords<BYTE>(ar, *this);
}

void CStringArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)GetSize());
        for (const CString& s : m_data) ar << s;
        return;
    }
    DWORD nCount = ar.ReadCount();
    RemoveAll();
    for (DWORD i = 0; i < nCount; ++i) {
        CString s;
        ar >> s;
        Add(s);
    }
}

void CObList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)GetCount());
        for (POSITION pos = GetHeadPosition(); pos;) ar << GetNext(pos);
        return;
    }
    for (DWORD nCount = ar.ReadCount(); nCount > 0; --nCount) {
        CObject* pOb;
        ar >> pOb;
        AddTail(pOb);
    }
}

void CStringList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)GetCount());
        for (POSITION pos = GetHeadPosition(); pos;) ar << GetNext(pos);
        return;
    }
    for (DWORD nCount = ar.ReadCount(); nCount > 0; --nCount) {
        CString s;
        ar >> s;
        AddTail(s);
    }
}
