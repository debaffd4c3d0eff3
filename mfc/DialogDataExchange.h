#pragma once
// Dialog data exchange: one pass of a dialog's DoDataExchange, toward the
// controls (loading) or from them (saving and validating). A field that
// fails calls Fail, which ends the pass; UpdateData then returns FALSE.
#include "mfc/String.h"

#include <windows.h>

class CDialog;
class CWnd;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // Ends the pass as failed; the control of the last field prepared gets
    // the focus.
    [[noreturn]] void Fail();
    // The control of the next field (the one that takes the focus on Fail).
    HWND PrepareCtrl(int controlId);

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;

    // What Fail throws; caught by CDialog::UpdateData.
    struct Failure {};

private:
    HWND m_lastControl = nullptr;
};

// Binds the control to the window object (subclassing it) the first time.
void DDX_Control(CDataExchange* pDX, int controlId, CWnd& control);
// The control's text and the member.
void DDX_Text(CDataExchange* pDX, int controlId, CString& value);

// A check box's state (0 or 1) and the member.
void DDX_Check(CDataExchange* pDX, int controlId, int& value);
// The selection index of a combo box (-1 for none) and the member.
void DDX_CBIndex(CDataExchange* pDX, int controlId, int& index);
// The checked button of the radio group that starts at controlId (its
// index, -1 for none) and the member.
void DDX_Radio(CDataExchange* pDX, int controlId, int& value);
