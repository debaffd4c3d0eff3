/*
 * Creates the shell handler for COM. A factory counts in g_cObjects from construction to
 * destruction, and its own reference count decides when it is deleted. CreateInstance leaves the
 * new handler's first reference and interface lookup to AnswerNewObject.
 */
#include "korvelshell/ClassFactory.h"

#include "korvelshell/ShellExt.h"
#include "korvelshell/ShellServer.h"

#include <new>

CKorvelShellClassFactory::CKorvelShellClassFactory() {
    InterlockedIncrement(&g_cObjects);
    Trace("CKorvelShellClassFactory::CKorvelShellClassFactory()\r\n");
}

CKorvelShellClassFactory::~CKorvelShellClassFactory() { InterlockedDecrement(&g_cObjects); }

STDMETHODIMP CKorvelShellClassFactory::QueryInterface(REFIID riid, void** ppv) {
    Trace("CKorvelShellClassFactory::QueryInterface()\r\n");
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!GuidEquals(riid, IID_IUnknown) && !GuidEquals(riid, IID_IClassFactory)) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

// The count starts at 0, so a new factory has no owner until its first AddRef or successful
// QueryInterface.
STDMETHODIMP_(ULONG) CKorvelShellClassFactory::AddRef() { return ++m_refCount; }

STDMETHODIMP_(ULONG) CKorvelShellClassFactory::Release() {
    if (--m_refCount == 0) {
        delete this;
        // A literal 0, as the member is gone after the delete.
        return 0;
    }
    return m_refCount;
}

STDMETHODIMP CKorvelShellClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    Trace("CKorvelShellClassFactory::CreateInstance()\r\n");
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // The non-throwing new gives null on failure, which AnswerNewObject turns into E_OUTOFMEMORY,
    // so no allocation exception crosses the COM boundary.
    return AnswerNewObject(new (std::nothrow) CKorvelShellExt, riid, ppv);
}

STDMETHODIMP CKorvelShellClassFactory::LockServer(BOOL) { return S_OK; }
