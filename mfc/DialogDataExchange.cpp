/*
 * Moves values between dialog controls and variables, one field per call, in the direction given
 * by m_bSaveAndValidate. A DDX function finds its control with PrepareCtrl, which also records it
 * as the last control; a refusal then shows a box, focuses that control and throws Failure, which
 * CDialog::UpdateData turns into FALSE. A DDV check names no control, so it must directly follow
 * the DDX call of its field.
 */
#include "mfc/DialogDataExchange.h"

#include "mfc/BoxSeam.h"
#include "mfc/Dialog.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

void CDataExchange::Fail() {
    // The throw skips the rest of DoDataExchange, so focus must move first. It stays where it was
    // when the control was not found.
    if (m_lastControl) ::SetFocus(m_lastControl);
    throw Failure{};
}

HWND CDataExchange::PrepareCtrl(int controlId) {
    m_lastControl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), controlId);
    return m_lastControl;
}

void DDX_Control(CDataExchange* pDX, int controlId, CWnd& control) {
    // UpdateData can run this many times; a control bound earlier is left alone rather than
    // subclassed twice.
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

void DDX_CBIndex(CDataExchange* pDX, int controlId, int& index) {
    HWND item = pDX->PrepareCtrl(controlId);
    if (!item) pDX->Fail();
    // No selection reads as CB_ERR, which is -1, and sending -1 back clears the selection.
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessageA(item, CB_GETCURSEL, 0, 0);
    else ::SendMessageA(item, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_Radio(CDataExchange* pDX, int controlId, int& value) {
    HWND first = pDX->PrepareCtrl(controlId);
    if (!first) pDX->Fail();
    // Stays -1 when no button is checked; loading -1 unchecks the whole group.
    if (pDX->m_bSaveAndValidate) value = -1;
    // The group runs from its first button to the next control that starts a group.
    int index = 0;
    for (HWND button = first; button; button = ::GetWindow(button, GW_HWNDNEXT), ++index) {
        // The first button normally carries WS_GROUP itself, so the test starts with the second
        // control.
        if (index > 0 && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP)) break;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

namespace {

// The standard refusal: an exclamation box over the dialog, then the pass
// ends with the field's control in focus.
[[noreturn]] void Refuse(CDataExchange* pDX, const char* text) {
    HWND dialog = pDX->m_pDlgWnd->GetSafeHwnd();
    // The dialog may be a child window, such as a property page; the caption then comes from its
    // top-level window.
    HWND top = dialog ? ::GetAncestor(dialog, GA_ROOT) : nullptr;
    char caption[260] = "";
    if (top) ::GetWindowTextA(top, caption, sizeof caption);
    ShowMessageBox(dialog, text, caption, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

CString ControlText(HWND item) {
    CString text;
    int length = ::GetWindowTextLengthA(item);
    ::GetWindowTextA(item, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    return text;
}

// The whole text as a whole number (leading and trailing blanks allowed).
bool ParseWhole(const CString& text, long long& number, bool allowSign) {
    const char* start = text.GetString();
    while (*start == ' ' || *start == '\t') ++start;
    if (!allowSign && *start == '-') return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    number = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything left over refuses the text: "12 " passes, while "12a" stops at the a and fails.
    return *end == '\0';
}

// Parses as long long so the bounds can be tested before narrowing: 40000 for a short is refused
// instead of wrapping to -25536. On refusal value keeps its old content.
template <class Number>
void ExchangeWhole(CDataExchange* pDX, int controlId, Number& value, long long low, long long high,
                   bool allowSign, const char* refusal) {
    HWND item = pDX->PrepareCtrl(controlId);
    if (!item) pDX->Fail();
    if (!pDX->m_bSaveAndValidate) {
        char text[32];
        std::snprintf(text, sizeof text, "%lld", (long long)value);
        ::SetWindowTextA(item, text);
        return;
    }
    long long number = 0;
    if (!ParseWhole(ControlText(item), number, allowSign) || number < low || number > high) Refuse(pDX, refusal);
    value = (Number)number;
}

}  // namespace

// States are 0 unchecked, 1 checked and 2 indeterminate; loading any other value, such as 5,
// clears the box.
void DDX_Check(CDataExchange* pDX, int controlId, int& value) {
    HWND item = pDX->PrepareCtrl(controlId);
    if (!item) pDX->Fail();
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessageA(item, BM_GETCHECK, 0, 0);
        return;
    }
    ::SendMessageA(item, BM_SETCHECK, value >= 0 && value <= 2 ? value : 0, 0);
}

void DDX_Text(CDataExchange* pDX, int controlId, int& value) {
    ExchangeWhole(pDX, controlId, value, INT32_MIN, INT32_MAX, true, "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int controlId, long& value) {
    // A long has 32 bits on Windows, so it shares the bounds of int.
    ExchangeWhole(pDX, controlId, value, INT32_MIN, INT32_MAX, true, "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int controlId, UINT& value) {
    ExchangeWhole(pDX, controlId, value, 0, UINT32_MAX, false, "Please enter a positive integer.");
}

void DDX_Text(CDataExchange* pDX, int controlId, short& value) {
    ExchangeWhole(pDX, controlId, value, INT16_MIN, INT16_MAX, true, "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int controlId, double& value) {
    HWND item = pDX->PrepareCtrl(controlId);
    if (!item) pDX->Fail();
    if (!pDX->m_bSaveAndValidate) {
        char text[40];
        // Fifteen digits show 0.1 as 0.1, where seventeen would show 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.15g", value);
        ::SetWindowTextA(item, text);
        return;
    }
    CString text = ControlText(item);
    const char* start = text.GetString();
    char* end = nullptr;
    // strtod skips leading blanks itself and the loop below skips trailing ones, so " 1e3 " gives
    // 1000.
    double number = std::strtod(start, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // "nan", "inf" and overflows read as no finite number: no field holds them.
    if (end == start || !end || *end != '\0' || !std::isfinite(number)) Refuse(pDX, "Please enter a number.");
    value = number;
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
    // Both bounds are allowed: with 1 to 10, 10 passes and 11 is refused. Loading is not checked.
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    char text[96];
    std::snprintf(text, sizeof text, "Please enter an integer between %d and %d.", minValue, maxValue);
    Refuse(pDX, text);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minValue, UINT maxValue) {
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    char text[96];
    std::snprintf(text, sizeof text, "Please enter a positive integer between %u and %u.", minValue, maxValue);
    Refuse(pDX, text);
}
