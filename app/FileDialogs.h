#pragma once
// The standard open and save dialogs of the shell's file commands, through
// one seam a test program can answer instead of a user.
#include <windows.h>

#include <commdlg.h>

#include <functional>

#include "mfc/String.h"

struct FileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    CString title;          // empty: the system's
    CString filter;         // "Name|*.ext|...||", as the commands write it
    CString defaultExt;     // without the dot; empty: none
    CString initialName;    // the file-name box
    CString initialFolder;  // empty: none
    DWORD flags = 0;
    UINT templateId = 0;    // a template appended to the dialog (OFN_ENABLETEMPLATE)
    LPOFNHOOKPROC hook = nullptr;
    LPARAM customData = 0;  // handed to the hook with WM_INITDIALOG
};

struct FileDialogChoice {
    CString path;
    CString fileTitle;  // the file name without its folder
};

// 1 and the choice on OK, 0 on Cancel. Controller messaging is suspended
// and the file-dialog flag set while it is open.
int RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice);

// A test's answer: 1 (OK, with the choice filled), 0 (Cancel), or
// kRunRealFileDialog to let the real dialog run.
constexpr int kRunRealFileDialog = -2;
using FileDialogHook = std::function<int(const FileDialogRequest& request, FileDialogChoice& choice)>;
void SetFileDialogHook(FileDialogHook hook);

// The folder part of path (up to its last backslash, without it), and path
// cut there; a path without a backslash gives no folder and stays whole.
CString CutToFolder(CString& path);

// A dialog that starts in path's folder (an empty path: defaultFolder) with
// the given filter; the save form proposes path as the name. OK: path :=
// the chosen file, 1; Cancel: 0 and path stays cut to its folder.
int BrowseFromFolder(CString& path, const char* defaultFolder, const CString& filter, bool save = false,
                     const char* defaultExt = "");
