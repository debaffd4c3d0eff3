#pragma once
// Array collections of the class library. Serialize writes the element
// count (CArchive::WriteCount) and then the elements: objects with class
// tags, strings counted, DWORDs/WORDs as little-endian words, bytes raw.
#include "mfc/ArrayStore.h"
#include "mfc/Object.h"
#include "mfc/String.h"

class CObArray : public CObject, public CArrayStore<CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
    void Serialize(CArchive& ar) override;
    // A CObArray* is also a CObject*: name the array form exactly.
    using CArrayStore<CObject*>::InsertAt;
    void InsertAt(int nStartIndex, CObArray* pNewArray) {
        CArrayStore<CObject*>::InsertAt(nStartIndex, static_cast<CArrayStore<CObject*>*>(pNewArray));
    }
};

class CPtrArray : public CObject, public CArrayStore<void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};

class CDWordArray : public CObject, public CArrayStore<DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
    void Serialize(CArchive& ar) override;
};

class CWordArray : public CObject, public CArrayStore<WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
    void Serialize(CArchive& ar) override;
};

class CByteArray : public CObject, public CArrayStore<BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
    void Serialize(CArchive& ar) override;
};

class CUIntArray : public CObject, public CArrayStore<UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() = default;
};

class CStringArray : public CObject, public CArrayStore<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
    void Serialize(CArchive& ar) override;
};
