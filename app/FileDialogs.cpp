/*
 * Runs an open or save dialog from a FileDialogRequest and hands back the picked path.
 * BrowseFromFolder builds a request, RunFileDialog brackets the dialog with the shared open flag
 * and the controller suspension, and either the installed hook or RunRealDialog answers.
 * RunRealDialog fills the choice only after OK, so a Cancel there leaves it as it was.
 */
#include "app/FileDialogs.h"

#include <vector>

#include "app/StudioGlobals.h"
#include "util/USBController.h"

namespace {

FileDialogHook& Hook()
{
    static FileDialogHook hook;
    return hook;
}

// The filter with every '|' turned into the NUL the dialog wants.
std::vector<char> DialogFilter(const CString& filter)
{
    // The + 1 copies the string's own NUL as well; with the one pushed below, the list ends in two
    // NULs even for a filter without closing bars, such as "Wave|*.wav".
    std::vector<char> text(filter.GetString(), filter.GetString() + filter.GetLength() + 1);
    for (char& c : text)
        if (c == '|') c = 0;
    text.push_back(0);
    return text;
}

int RunRealDialog(const FileDialogRequest& request, FileDialogChoice& choice)
{
    char file[MAX_PATH] = {};
    char title[MAX_PATH] = {};
    // The dialog reads the proposed name from this buffer and writes the chosen path back into it.
    lstrcpynA(file, request.initialName, sizeof file);
    const std::vector<char> filter = DialogFilter(request.filter);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = request.owner;
    ofn.hInstance = g_hInstance;
    ofn.lpstrFilter = filter.data();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = request.initialFolder.IsEmpty() ? nullptr : request.initialFolder.GetString();
    ofn.lpstrTitle = request.title.IsEmpty() ? nullptr : request.title.GetString();
    ofn.Flags = request.flags;
    ofn.lpstrDefExt = request.defaultExt.IsEmpty() ? nullptr : request.defaultExt.GetString();
    ofn.lpfnHook = request.hook;
    ofn.lCustData = request.customData;
    ofn.lpTemplateName = request.templateId ? MAKEINTRESOURCEA(request.templateId) : nullptr;
    const BOOL ok = request.save ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
    if (!ok) return 0;
    choice.path = file;
    choice.fileTitle = title;
    return 1;
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

int RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice)
{
    g_bFileDialogOpen = TRUE;
    g_USBController.SuspendMessaging(1);
    // With no hook installed, the -2 sentinel leads to the real dialog, just as when a hook
    // declines.
    int result = Hook() ? Hook()(request, choice) : kRunRealFileDialog;
    if (result == kRunRealFileDialog) result = RunRealDialog(request, choice);
    g_USBController.SuspendMessaging(0);
    g_bFileDialogOpen = FALSE;
    return result == 1 ? 1 : 0;
}

CString CutToFolder(CString& path)
{
    const int slash = path.ReverseFind('\\');
    if (slash < 0) return CString();
    path = path.Left(slash);
    return path;
}

int BrowseFromFolder(CString& path, const char* defaultFolder, const CString& filter, bool save,
                     const char* defaultExt)
{
    FileDialogRequest request;
    request.save = save;
    request.owner = g_hMainWnd;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (save) request.initialName = path;
    // The proposed name was taken above, while path was still whole. The default folder is cut at
    // its last backslash too: "C:\Mixes\" gives "C:\Mixes", but "C:\Mixes" gives "C:".
    if (path.IsEmpty()) path = defaultFolder;
    request.initialFolder = CutToFolder(path);
    FileDialogChoice choice;
    if (!RunFileDialog(request, choice)) return 0;
    path = choice.path;
    return 1;
}
