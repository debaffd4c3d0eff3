#pragma once
// The class factory of the track-information handler.
#include <windows.h>
#include <unknwn.h>

class CKorvelShellClassFactory : public IClassFactory {
public:
    CKorvelShellClassFactory();
    virtual ~CKorvelShellClassFactory();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    ULONG m_refCount = 0;
};

// Hands a new object's interface riid to ppv; an object that does not have
// it is deleted again, so that it does not keep the library loaded.
template <class T>
HRESULT AnswerNewObject(T* object, REFIID riid, void** ppv) {
    if (!object) return E_OUTOFMEMORY;
    object->AddRef();
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}
