/*
 * Shows one banner button on a black popup and repaints it as soon as its text changes.
 */
#include "farsend/ConnectingDlg.h"

#include "farsend/FarsendResources.h"

CConnectingDlg::CConnectingDlg(HWND parent) : CDialog(IDD_CONNECTING, parent) {}

void CConnectingDlg::SetText(const char* text) {
    m_banner.SetWindowText(text);
    ::InvalidateRect(m_banner.GetSafeHwnd(), nullptr, TRUE);
    // Painted at once, so the new text appears even while the caller is busy and handles no
    // messages.
    m_banner.UpdateWindow();
}

void CConnectingDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, kBannerButtonId, m_banner); }

INT_PTR CConnectingDlg::OnDialogMessage(UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return (INT_PTR)::GetStockObject(BLACK_BRUSH);
    default:
        return FALSE;
    }
}
