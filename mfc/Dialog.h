#pragma once
// A dialog from a dialog resource of the program, modal (DoModal) or
// modeless (Create). DoModal asks the box seam first (mfc/BoxSeam.h), so
// tests can answer any dialog.
//
// Data exchange: DoDataExchange binds controls to window objects
// (DDX_Control) and moves texts between controls and members (DDX_Text);
// UpdateData runs it in either direction, and the base OnInitDialog runs it
// toward the controls. Owner-drawn buttons bound to a CButton draw through
// its DrawItem.
#include "mfc/DialogDataExchange.h"
#include "mfc/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    CDialog(UINT templateId, HWND owner);

    // Runs the dialog; the value given to EndDialog, or -1 when it failed.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless, owned by parent (or the owner given at
    // construction when parent is null); TRUE when the window exists. Its
    // initialisation has run when this returns.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    UINT GetTemplateId() const { return m_templateId; }
    void EndDialog(int result);

    // Saving (TRUE: controls to members, validating) or loading (FALSE);
    // FALSE when a field failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Dialog item helpers.
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    // The dialog procedure's answer to the message being handled.
    void SetMessageResult(LRESULT result) { ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, (LONG_PTR)result); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckDlgButton(int id, UINT state) { ::CheckDlgButton(m_hWnd, id, state); }

    // Runs the dialog's initialisation again (a page re-shown).
    BOOL InitDialogAgain() { return OnInitDialog(); }

protected:
    // The base: data exchange toward the controls; TRUE.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange*) {}
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Commands other than OK and Cancel; TRUE when handled.
    virtual BOOL OnCommand(WPARAM, LPARAM) { return FALSE; }
    // Any other message; TRUE when handled (a dialog procedure's answer).
    virtual INT_PTR OnDialogMessage(UINT, WPARAM, LPARAM) { return FALSE; }

    // The dialog procedure every dialog of this library runs on (a property
    // page hands its object in as the WM_INITDIALOG parameter too).
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    HWND OwnerWindow() const;
    UINT m_templateId;
    CWnd* m_parent = nullptr;
    HWND m_owner = nullptr;
};
