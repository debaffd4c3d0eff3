#pragma once
// The one place where the studio's message boxes and modal dialogs are shown.
// Every box and dialog goes through here, so a test program can answer them
// itself instead of waiting for a user:
//
//   SetMessageBoxHook([](HWND, const char* text, const char*, UINT) { return IDYES; });
//   SetDialogHook([](UINT id, CDialog& dlg) { return (INT_PTR)IDOK; });
//
// A dialog hook may instead return kShowDialog: the real dialog then runs,
// and the dialog driver (SetDialogDriver) receives its window right after
// initialisation so the test can tick boxes and press buttons on it.
#include <windows.h>

#include <functional>

class CDialog;

// Answer of a dialog hook that lets the real dialog run.
constexpr INT_PTR kShowDialog = -2;

using MessageBoxHook = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
using DialogHook = std::function<INT_PTR(UINT dialogId, CDialog& dialog)>;
using DialogDriver = std::function<void(UINT dialogId, HWND dialog)>;

// Installs (or, with an empty function, removes) the hooks.
void SetMessageBoxHook(MessageBoxHook hook);
void SetDialogHook(DialogHook hook);
void SetDialogDriver(DialogDriver driver);

// Removes all three hooks.
void ClearBoxHooks();

// Shows a message box, or asks the hook for the answer.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Used by CDialog::DoModal: the hook's answer, or kShowDialog when the
// dialog must really run.
INT_PTR AskDialogHook(UINT dialogId, CDialog& dialog);

// Called by a running modal dialog once it is initialised.
void NotifyDialogDriver(UINT dialogId, HWND dialog);
