#pragma once
// List collections of the class library. CObList::Serialize writes the
// element count (CArchive::WriteCount) and then each object with its class
// tag; loading appends to the list. The lists never delete the objects
// they point to.
#include "mfc/ListStore.h"
#include "mfc/Object.h"
#include "mfc/String.h"

class CObList : public CObject, public CListStore<CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int nBlockSize = 10) : CListStore<CObject*>(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CObject, public CListStore<void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int nBlockSize = 10) : CListStore<void*>(nBlockSize) {}
};

class CStringList : public CObject, public CListStore<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(int nBlockSize = 10) : CListStore<CString, const CString&>(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};
