/*
 * Holds the life cycle of the handler object: its reference count, the interfaces it answers for,
 * the shell's data object and the track information shown on the page. Each object counts in
 * g_cObjects while it exists. Initialize stores the selection for later use, and the destructor
 * releases it along with the picture and font.
 */
#include "korvelshell/ShellExt.h"

#include "korvelshell/ShellResources.h"
#include "korvelshell/ShellServer.h"

CKorvelShellExt::CKorvelShellExt() {
    InterlockedIncrement(&g_cObjects);
    handCursor = LoadCursorA(g_hModule, MAKEINTRESOURCEA(IDC_HAND_CURSOR));
    // The text arrays have no initialisers, so this gives them their first valid, empty contents.
    ResetTrackInfo();
    Trace("CKorvelShellExt::CKorvelShellExt()\r\n");
}

CKorvelShellExt::~CKorvelShellExt() {
    SetPicture(nullptr);
    if (titleFont) DeleteObject(titleFont);
    if (m_dataObject) m_dataObject->Release();
    InterlockedDecrement(&g_cObjects);
}

void CKorvelShellExt::ResetTrackInfo() {
    infoText.clear();
    author[0] = title[0] = artistUrl[0] = publishingContact[0] = recordingContact[0] = pictureName[0] = 0;
    hasInfo = 0;
    defaultPicture = 0;
    SetPicture(nullptr);
}

void CKorvelShellExt::SetPicture(HBITMAP bitmap) {
    // The old bitmap is deleted first, so the one passed in must not be the one already held.
    if (picture) DeleteObject(picture);
    picture = bitmap;
}

STDMETHODIMP CKorvelShellExt::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Both base interfaces derive from IUnknown, so the cast has to pick one. Answering IUnknown
    // through the same base each time gives the single identity pointer COM requires.
    if (GuidEquals(riid, IID_IShellExtInit) || GuidEquals(riid, IID_IUnknown)) {
        *ppv = static_cast<IShellExtInit*>(this);
        Trace("CKorvelShellExt::QueryInterface()==>IID_IShellExtInit\r\n");
    } else if (GuidEquals(riid, IID_IShellPropSheetExt)) {
        *ppv = static_cast<IShellPropSheetExt*>(this);
        Trace("CKorvelShellExt::QueryInterface()==>IShellPropSheetExt\r\n");
    } else {
        Trace("CKorvelShellExt::QueryInterface()==>Unknown Interface!\r\n");
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CKorvelShellExt::AddRef() {
    Trace("CKorvelShellExt::AddRef()\r\n");
    return ++m_refCount;
}

STDMETHODIMP_(ULONG) CKorvelShellExt::Release() {
    Trace("CKorvelShellExt::Release()\r\n");
    if (--m_refCount == 0) {
        delete this;
        // The object no longer exists here, so the count cannot be read.
        return 0;
    }
    return m_refCount;
}

STDMETHODIMP CKorvelShellExt::Initialize(PCIDLIST_ABSOLUTE, IDataObject* dataObject, HKEY) {
    Trace("CKorvelShellExt::Initialize()\r\n");
    if (m_dataObject) m_dataObject->Release();
    m_dataObject = dataObject;
    // The caller's pointer is only sure to last for this call; the added reference keeps the
    // selection until the next Initialize or the destructor.
    if (m_dataObject) m_dataObject->AddRef();
    return S_OK;
}

STDMETHODIMP CKorvelShellExt::ReplacePage(EXPPS, LPFNSVADDPROPSHEETPAGE, LPARAM) {
    Trace("CKorvelShellExt::ReplacePage()\r\n");
    // No page is ever replaced; the shell calls this for Control Panel pages, not for file
    // property sheets.
    return E_FAIL;
}
