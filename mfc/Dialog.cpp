/*
 * Runs resource dialogs by tying each window to its CDialog object. The object's address travels
 * as the creation parameter, DialogProc stores it in the window at WM_INITDIALOG, and later
 * messages fetch it back to reach the virtual handlers. DialogProc also sets m_hWnd then and
 * clears it at WM_NCDESTROY; UpdateData and EndDialog do nothing without it. The object must
 * outlive its window, since the window holds a bare pointer.
 */
#include "mfc/Dialog.h"

#include "mfc/BoxSeam.h"
#include "mfc/String.h"
#include "mfc/WndControls.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::CDialog(UINT templateId, HWND owner) : m_templateId(templateId), m_owner(owner) {}

INT_PTR CDialog::DoModal() {
    // An answer from the hook ends the call with no window made, so OnInitDialog and the data
    // exchange do not run by themselves.
    INT_PTR answer = AskDialogHook(m_templateId, *this);
    if (answer != kShowDialog) return answer;
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_templateId), OwnerWindow(),
                                       &CDialog::DialogProc, (LPARAM)this);
    m_hWnd = nullptr;
    return result;
}

HWND CDialog::OwnerWindow() const { return m_parent ? m_parent->GetSafeHwnd() : m_owner; }

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    HWND owner = parent ? parent->GetSafeHwnd() : OwnerWindow();
    HWND hwnd = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(templateId), owner,
                                     &CDialog::DialogProc, (LPARAM)this);
    // Initialisation has already run by now and may have destroyed the window, so a non-null
    // handle alone proves nothing.
    return hwnd != nullptr && ::IsWindow(hwnd);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (!m_hWnd) return FALSE;
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CDataExchange::Failure&) {
        // Fields exchanged before the failing one keep their new values.
        return FALSE;
    }
    return TRUE;
}

namespace {

// An owner-drawn button bound to a CButton draws itself.
BOOL ReflectDrawItem(LPARAM lParam) {
    auto* item = (DRAWITEMSTRUCT*)lParam;
    auto* button = item ? dynamic_cast<CButton*>(CWnd::FromHandlePermanent(item->hwndItem)) : nullptr;
    if (!button) return FALSE;
    button->DrawItem(item);
    return TRUE;
}

}  // namespace

void CDialog::EndDialog(int result) {
    if (m_hWnd) ::EndDialog(m_hWnd, result);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* dialog = (CDialog*)lParam;
        ::SetWindowLongPtrA(hwnd, DWLP_USER, (LONG_PTR)dialog);
        // OnInitDialog needs the handle: without it UpdateData returns FALSE and fills nothing.
        dialog->m_hWnd = hwnd;
        BOOL focusDefault = dialog->OnInitDialog();
        NotifyDialogDriver(dialog->m_templateId, hwnd);
        return focusDefault;
    }
    auto* dialog = (CDialog*)::GetWindowLongPtrA(hwnd, DWLP_USER);
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is stored yet.
    if (!dialog) return FALSE;
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            dialog->OnOK();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            dialog->OnCancel();
            return TRUE;
        }
        return dialog->OnCommand(wParam, lParam);
    case WM_DRAWITEM:
        if (ReflectDrawItem(lParam)) return TRUE;
        return dialog->OnDialogMessage(msg, wParam, lParam);
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        dialog->m_hWnd = nullptr;
        return FALSE;
    default:
        return dialog->OnDialogMessage(msg, wParam, lParam);
    }
}
