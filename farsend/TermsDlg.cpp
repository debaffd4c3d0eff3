/*
 * Shows a service's terms and closes with the user's Yes or No as the dialog result. The service
 * name and the resource id must be set before the dialog opens, because OnInitDialog builds the
 * caption, the question and the text from them.
 */
#include "farsend/TermsDlg.h"

#include "farsend/FarsendResources.h"

CTermsDlg::CTermsDlg(CWnd* parent) : CDialog(IDD_TERMS, parent) {}

CString CTermsDlg::LoadTextResource(int id) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), "TEXT");
    if (!found) return CString();
    HGLOBAL loaded = ::LoadResource(module, found);
    const char* bytes = loaded ? (const char*)::LockResource(loaded) : nullptr;
    if (!bytes) return CString();
    // The size has to be passed, as no NUL marks the end. Resource memory stays with the module
    // and needs no freeing.
    return CString(bytes, (int)::SizeofResource(module, found));
}

void CTermsDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kTermsTextId, m_text); }

CString CTermsDlg::FormatWithService(const CString& format, int times) const {
    // The number of arguments must match the placeholders: the caption's format takes the name
    // once, the question's twice.
    CString text;
    if (times == 1) text.Format(format, (const char*)m_serviceName);
    else text.Format(format, (const char*)m_serviceName, (const char*)m_serviceName);
    return text;
}

BOOL CTermsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    char format[512] = {};
    ::GetWindowTextA(m_hWnd, format, sizeof format);
    SetWindowText(FormatWithService(format, 1));
    ::GetDlgItemTextA(m_hWnd, kTermsQuestionId, format, sizeof format);
    SetDlgItemText(kTermsQuestionId, FormatWithService(format, 2));
    // m_text must be filled first, since UpdateData(FALSE) copies it into the control.
    m_text = LoadTextResource(m_textResource);
    UpdateData(FALSE);
    HWND text = GetDlgItem(kTermsTextId);
    ::SetFocus(text);
    ::SendMessageA(text, EM_SETSEL, 0, 0);
    ::SendMessageA(text, EM_SCROLLCARET, 0, 0);
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
    return FALSE;
}

BOOL CTermsDlg::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    if (id != IDYES && id != IDNO) return FALSE;
    EndDialog(id);
    return TRUE;
}
