#pragma once
// Root object class with run-time class records, creation by class name and
// the declare/implement macros of dynamic and serializable classes.
#include "mfc/WinTypes.h"

#include <cstddef>

class CArchive;
class CObject;

// Schema flag: a class declared with it accepts older schema numbers on load
// and asks the archive for the stored one (CArchive::GetObjectSchema).
#define VERSIONABLE_SCHEMA (0x80000000)

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                    // 0xFFFF = not serializable
    CObject* (*m_pfnCreateObject)();   // null = not creatable
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass;       // registry of serializable classes

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Class record in an archive: WORD schema, WORD name length, name bytes.
    void Store(CArchive& ar) const;
    // Reads a class record; null when the name is not a registered class.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);

    // A registered (serializable) class by name, or null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
};

// CArchive::ReadObject, reachable from the macros without the archive header.
CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested);

// Adds a class to the registry searched by CRuntimeClass::FromName.
void AfxClassInit(CRuntimeClass* pNewClass);

struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) { AfxClassInit(pNewClass); }
};

class CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive& ar);

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static CRuntimeClass class##class_name;         \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)    \
    DECLARE_DYNCREATE(class_name)     \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define VELMARO_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, wSchema, pfnNew)              \
    CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name), wSchema, \
                                                   pfnNew, RUNTIME_CLASS(base_class_name), nullptr}; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    VELMARO_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                             \
    CObject* class_name::CreateObject() { return new class_name; }                   \
    VELMARO_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                        \
    CObject* class_name::CreateObject() { return new class_name; }                   \
    VELMARO_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, wSchema, class_name::CreateObject) \
    static AFX_CLASSINIT _velmaro_init_##class_name(RUNTIME_CLASS(class_name));      \
    CArchive& operator>>(CArchive& ar, class_name*& pOb) {                           \
        pOb = static_cast<class_name*>(AfxReadObject(ar, RUNTIME_CLASS(class_name))); \
        return ar;                                                                   \
    }
