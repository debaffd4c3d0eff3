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

// A check box's state as 0 or 1 (2 for an indeterminate box); a member
// outside 0..2 shows the box unchecked.
void DDX_Check(CDataExchange* pDX, int controlId, int& value);
// Numbers as decimal text. Saving refuses text that is not a number of the
// member's kind with the platform's standard message and fails the pass.
void DDX_Text(CDataExchange* pDX, int controlId, int& value);
void DDX_Text(CDataExchange* pDX, int controlId, long& value);
void DDX_Text(CDataExchange* pDX, int controlId, UINT& value);
void DDX_Text(CDataExchange* pDX, int controlId, short& value);
// A double must be finite.
void DDX_Text(CDataExchange* pDX, int controlId, double& value);
// Range checks after a DDX_Text of the same field (saving only): a value
// outside min..max is refused with the platform's standard message.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minValue, UINT maxValue);
// The selection index of a combo box (-1 for none) and the member.
void DDX_CBIndex(CDataExchange* pDX, int controlId, int& index);
// The checked button of the radio group that starts at controlId (its
// index, -1 for none) and the member.
void DDX_Radio(CDataExchange* pDX, int controlId, int& value);
