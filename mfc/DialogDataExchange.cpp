#include "mfc/DialogDataExchange.h"

#include "mfc/Dialog.h"

void CDataExchange::Fail() {
    if (m_lastControl) ::SetFocus(m_lastControl);
    throw Failure{};
}

HWND CDataExchange::PrepareCtrl(int controlId) {
    m_lastControl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), controlId);
    return m_lastControl;
}

void DDX_Control(CDataExchange* pDX, int controlId, CWnd& control) {
    if (control.GetSafeHwnd()) return;
    HWND item = pDX->PrepareCtrl(controlId);
    if (!item || !control.SubclassWindow(item)) pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int controlId, CString& value) {
    HWND item = pDX->PrepareCtrl(controlId);
    if (!item) pDX->Fail();
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextA(item, value);
        return;
    }
    int length = ::GetWindowTextLengthA(item);
    ::GetWindowTextA(item, value.GetBuffer(length + 1), length + 1);
    value.ReleaseBuffer();
}

void DDX_Check(CDataExchange* pDX, int controlId, int& value) {
    HWND item = pDX->PrepareCtrl(controlId);
    if (!item) pDX->Fail();
    if (pDX->m_bSaveAndValidate) value = ::SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    else ::SendMessageA(item, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DDX_CBIndex(CDataExchange* pDX, int controlId, int& index) {
    HWND item = pDX->PrepareCtrl(controlId);
    if (!item) pDX->Fail();
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessageA(item, CB_GETCURSEL, 0, 0);
    else ::SendMessageA(item, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_Radio(CDataExchange* pDX, int controlId, int& value) {
    HWND first = pDX->PrepareCtrl(controlId);
    if (!first) pDX->Fail();
    if (pDX->m_bSaveAndValidate) value = -1;
    // The group runs from its first button to the next control that starts a group.
    int index = 0;
    for (HWND button = first; button; button = ::GetWindow(button, GW_HWNDNEXT), ++index) {
        if (index > 0 && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP)) break;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}
