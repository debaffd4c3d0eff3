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

// Arrays and lists of objects or strings: the count, then each element
// through the archive's own operators. Loading appends to the list, while
// an array takes exactly the elements read.
template <class TYPE, class ARRAY>
void SerializeArrayOf(CArchive& ar, ARRAY& array) {
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)array.GetSize());
        for (int i = 0; i < array.GetSize(); ++i) ar << array.ElementAt(i);
        return;
    }
    DWORD nCount = ar.ReadCount();
    array.RemoveAll();
    for (DWORD i = 0; i < nCount; ++i) {
        TYPE element;
        ar >> element;
        array.Add(element);
    }
}

template <class TYPE, class LIST>
void SerializeListOf(CArchive& ar, LIST& list) {
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)list.GetCount());
        for (POSITION pos = list.GetHeadPosition(); pos;) ar << list.GetNext(pos);
        return;
    }
    for (DWORD nCount = ar.ReadCount(); nCount > 0; --nCount) {
        TYPE element;
        ar >> element;
        list.AddTail(element);
    }
}

}  // namespace

void CObArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeArrayOf<CObject*>(ar, *this);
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
    SerializeArrayOf<CString>(ar, *this);
}

void CObList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeListOf<CObject*>(ar, *this);
}

void CStringList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeListOf<CString>(ar, *this);
}
