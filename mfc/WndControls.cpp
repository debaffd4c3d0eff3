/*
 * Holds the control methods that need a setup call, a result structure or two messages in a row.
 */
#include "mfc/WndControls.h"

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    return CreateControl(PROGRESS_CLASSA, "", style, rect, parent, id);
}

void CProgressCtrl::GetRange(int* lower, int* upper) {
    PBRANGE range = {};
    SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&range);
    if (lower) *lower = range.iLow;
    if (upper) *upper = range.iHigh;
}

CString CComboBox::GetLBText(int index) {
    int length = (int)SendMessage(CB_GETLBTEXTLEN, (WPARAM)index);
    if (length == CB_ERR) return CString();
    CString text;
    // The extra character is for the terminating null, which CB_GETLBTEXTLEN leaves out: a
    // 5-character entry needs 6.
    SendMessage(CB_GETLBTEXT, (WPARAM)index, (LPARAM)text.GetBuffer(length + 1));
    text.ReleaseBuffer();
    return text;
}
