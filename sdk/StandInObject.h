#pragma once
// Reference counting shared by the runtime's objects, with a count of the
// objects alive so a test can see that a caller released everything.
#include <windows.h>

LONG& LiveObjects();

template <class Base>
class CStandInObject : public Base {
public:
    CStandInObject() { ::InterlockedIncrement(&LiveObjects()); }
    virtual ~CStandInObject() { ::InterlockedDecrement(&LiveObjects()); }
    CStandInObject(const CStandInObject&) = delete;
    CStandInObject& operator=(const CStandInObject&) = delete;

    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)::InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG refs = ::InterlockedDecrement(&m_refs);
        if (refs == 0) delete this;
        return (ULONG)refs;
    }

protected:
    // Hands out this object for IUnknown and the listed interface ids.
    HRESULT Answer(REFIID asked, void** out, Base* self, const IID* const* ids, int count) {
        if (!out) return E_POINTER;
        *out = nullptr;
        bool known = IsEqualIID(asked, IID_IUnknown);
        for (int i = 0; i < count && !known; ++i) known = IsEqualIID(asked, *ids[i]);
        if (!known) return E_NOINTERFACE;
        *out = self;
        AddRef();
        return S_OK;
    }

private:
    LONG m_refs = 1;
};
