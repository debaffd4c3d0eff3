/*
 * Keeps the run-time class records and answers questions about them. Each record links to its base
 * class, the chain IsDerivedFrom walks, and serializable classes also join a list that
 * AfxClassInit fills and FromName searches. Store writes a record's schema and name to an archive;
 * Load reads them back in the same order and looks the class up by name.
 */
#include "mfc/Object.h"

#include "mfc/Archive.h"

#include <cstring>

namespace {
// Head of the registry of serializable classes. Constant-initialised, so the
// static registrations of other files may run in any order.
CRuntimeClass* g_pFirstClass = nullptr;
}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// A class counts as derived from itself; a null pBaseClass gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

// A record may be added only once: a second call would close the list into a cycle.
void AfxClassInit(CRuntimeClass* pNewClass) {
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    for (CRuntimeClass* p = g_pFirstClass; p; p = p->m_pNextClass)
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    return nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const {
    WORD nLen = (WORD)std::strlen(m_lpszClassName);
    // The cast keeps the low 16 bits, so VERSIONABLE_SCHEMA is dropped: 0x80000001 is stored as 1.
    ar << (WORD)m_wSchema << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    // Class names are short identifiers; a longer one is not a class of ours.
    const WORD kMaxName = 64;
    WORD wSchema = 0, nLen = 0;
    ar >> wSchema >> nLen;
    *pwSchemaNum = wSchema;
    // At most 63 characters leave room for the terminator. On refusal the schema is already set
    // and the name bytes are still unread.
    if (nLen >= kMaxName) return nullptr;
    char szClassName[kMaxName] = {};
    ar.EnsureRead(szClassName, nLen);
    szClassName[nLen] = '\0';
    return FromName(szClassName);
}

CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested) {
    return ar.ReadObject(pClassRefRequested);
}
