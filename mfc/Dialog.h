#pragma once
// A modal dialog from a dialog resource of the program. DoModal asks the
// box seam first (mfc/BoxSeam.h), so tests can answer any dialog.
#include "mfc/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    CDialog(UINT templateId, HWND owner);

    // Runs the dialog; the value given to EndDialog, or -1 when it failed.
    virtual INT_PTR DoModal();
    UINT GetTemplateId() const { return m_templateId; }
    void EndDialog(int result);

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Commands other than OK and Cancel; TRUE when handled.
    virtual BOOL OnCommand(WPARAM, LPARAM) { return FALSE; }
    // Any other message; TRUE when handled (a dialog procedure's answer).
    virtual INT_PTR OnDialogMessage(UINT, WPARAM, LPARAM) { return FALSE; }

    // Dialog item helpers.
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckDlgButton(int id, UINT state) { ::CheckDlgButton(m_hWnd, id, state); }

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    UINT m_templateId;
    CWnd* m_parent = nullptr;
    HWND m_owner = nullptr;
};
