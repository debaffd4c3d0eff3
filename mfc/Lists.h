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
    // A CObList* is also a CObject*: name the list forms exactly.
    using CListStore<CObject*>::AddHead;
    using CListStore<CObject*>::AddTail;
    void AddHead(CObList* pNewList) { CListStore<CObject*>::AddHead(static_cast<CListStore<CObject*>*>(pNewList)); }
    void AddTail(CObList* pNewList) { CListStore<CObject*>::AddTail(static_cast<CListStore<CObject*>*>(pNewList)); }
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
