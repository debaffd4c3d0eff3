#pragma once
// Window objects of the common controls that the studio creates itself.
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
