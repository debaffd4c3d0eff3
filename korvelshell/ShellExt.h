#pragma once
// The track-information handler object: the shell initialises it with the
// selection and asks it for its property page.
#include <windows.h>
#include <shlobj.h>

#include <string>

class CKorvelShellExt : public IShellExtInit, public IShellPropSheetExt {
public:
    CKorvelShellExt();
    virtual ~CKorvelShellExt();

    // Both interface tables answer for the same object.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* dataObject, HKEY progId) override;
    STDMETHODIMP AddPages(LPFNSVADDPROPSHEETPAGE addPage, LPARAM param) override;
    STDMETHODIMP ReplacePage(EXPPS pageId, LPFNSVADDPROPSHEETPAGE replaceWith, LPARAM param) override;

    // Empties the information and deletes the picture.
    void ResetTrackInfo();
    // Replaces the picture (owned) by bitmap, which may be null.
    void SetPicture(HBITMAP bitmap);

    // The selected file and what its information block holds.
    char path[MAX_PATH] = "";
    std::string infoText;  // the unscrambled block
    char author[1024];
    char title[1024];
    char artistUrl[1024];  // only an http:// or https:// address
    char publishingContact[1024];
    char recordingContact[1024];
    char pictureName[1024];
    int defaultPicture = 0;
    int hasInfo = 0;
    HBITMAP picture = nullptr;
    HCURSOR handCursor = nullptr;
    HFONT titleFont = nullptr;  // the page's heading font, deleted with the page
    RECT titleRect = {};
    RECT pictureRect = {};

private:
    ULONG m_refCount = 0;
    IDataObject* m_dataObject = nullptr;
    wchar_t m_pageTitle[1024] = L"";
};
