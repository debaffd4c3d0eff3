#pragma once
// Window objects of the common controls: created by the program itself or
// bound to a dialog's controls (DDX_Control).
#include "mfc/String.h"
#include "mfc/Wnd.h"

#include <commctrl.h>

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
        return CreateControl("EDIT", "", style, rect, parent, id);
    }
};

class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id);
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, (WPARAM)lower, (LPARAM)upper); }
    void GetRange(int* lower, int* upper);
    int SetStep(int step) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)step); }
    int SetPos(int pos) { return (int)SendMessage(PBM_SETPOS, (WPARAM)pos); }
    int GetPos() { return (int)SendMessage(PBM_GETPOS); }
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
};

class CStatic : public CWnd {};

// A button; an owner-drawn one bound in a dialog draws through DrawItem.
class CButton : public CWnd {
public:
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
};

class CComboBox : public CWnd {
public:
    int AddString(const char* text) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)text); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() { return (int)SendMessage(CB_GETCOUNT); }
    int GetCurSel() { return (int)SendMessage(CB_GETCURSEL); }
    int SetCurSel(int index) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)index); }
    // The text of entry index; empty for an index outside the list.
    CString GetLBText(int index);
};
