/*
 * Runs a modeless progress dialog whose handles the caller keeps. Opening yields the dialog, its
 * bar and its text line. Each later update sends the new value to a control and then pumps
 * messages, so the dialog repaints and answers clicks while the caller's loop holds the thread.
 */
#include "util/SaveTracksProgress.h"

#include "app/MainWindow.h"
#include "util/UtilResources.h"
#include "util/WindowHelpers.h"

#include <commctrl.h>

namespace {

INT_PTR CALLBACK SaveTracksDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    // The control id is not checked, so a command from any control hides the dialog; the window
    // exists until CloseSaveTracksProgress destroys it.
    case WM_COMMAND:
    case WM_CLOSE:
    case WM_DESTROY:
        ::ShowWindow(dialog, SW_HIDE);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

HWND OpenSaveTracksProgress(HWND* progress, HWND* text) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    HWND dialog = ::CreateDialogParamA(g_hInstance, MAKEINTRESOURCEA(IDD_SAVE_TRACKS_PROGRESS), g_hMainWnd,
                                       SaveTracksDialogProc, 0);
    if (!dialog) return nullptr;
    CenterWindowOnScreen(dialog);
    HWND bar = ::GetDlgItem(dialog, IDC_SAVE_TRACKS_BAR);
    if (progress) *progress = bar;
    if (text) *text = ::GetDlgItem(dialog, IDC_SAVE_TRACKS_TEXT);
    ::ShowWindow(dialog, SW_SHOW);
    ::SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    return dialog;
}

void SetSaveTracksProgress(HWND progress, int position) {
    ::SendMessageA(progress, PBM_SETPOS, (WPARAM)position, 0);
    // The bar's parent is the dialog, which lets the pump route dialog keys such as Tab and Esc to
    // it.
    PumpMessages(::GetParent(progress));
}

void SetSaveTracksText(HWND text, const char* line) {
    ::SetWindowTextA(text, line);
    PumpMessages(::GetParent(text));
}

void CloseSaveTracksProgress(HWND* dialog, HWND* progress, HWND* text) {
    if (dialog && *dialog) {
        ::DestroyWindow(*dialog);
        *dialog = nullptr;
    }
    if (g_hMainWnd) ::UpdateWindow(g_hMainWnd);
    if (progress) *progress = nullptr;
    if (text) *text = nullptr;
}
