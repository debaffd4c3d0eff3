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
    std::vector<char> text(filter.GetString(), filter.GetString() + filter.GetLength() + 1);
    for (char& c : text)
        if (c == '|') c = 0;
    text.push_back(0);
    return text;
}

int RunRealDialog(const FileDialogSpec& spec, FileDialogChoice& choice)
{
    char file[MAX_PATH] = {};
    char title[MAX_PATH] = {};
    lstrcpynA(file, spec.initialName, sizeof file);
    const std::vector<char> filter = DialogFilter(spec.filter);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = spec.owner;
    ofn.hInstance = g_hInstance;
    ofn.lpstrFilter = filter.data();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = spec.initialFolder.IsEmpty() ? nullptr : spec.initialFolder.GetString();
    ofn.lpstrTitle = spec.title.IsEmpty() ? nullptr : spec.title.GetString();
    ofn.Flags = spec.flags;
    ofn.lpstrDefExt = spec.defaultExt.IsEmpty() ? nullptr : spec.defaultExt.GetString();
    ofn.lpfnHook = spec.hook;
    ofn.lpTemplateName = spec.templateId ? MAKEINTRESOURCEA(spec.templateId) : nullptr;
    const BOOL ok = spec.save ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
    if (!ok) return 0;
    choice.path = file;
    choice.fileTitle = title;
    return 1;
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

int RunFileDialog(const FileDialogSpec& spec, FileDialogChoice& choice)
{
    g_bFileDialogOpen = TRUE;
    g_USBController.SuspendMessaging(1);
    int result = Hook() ? Hook()(spec, choice) : kRunRealFileDialog;
    if (result == kRunRealFileDialog) result = RunRealDialog(spec, choice);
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
    FileDialogSpec spec;
    spec.save = save;
    spec.owner = g_hMainWnd;
    spec.filter = filter;
    spec.defaultExt = defaultExt;
    spec.flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (save) spec.initialName = path;
    if (path.IsEmpty()) path = defaultFolder;
    spec.initialFolder = CutToFolder(path);
    FileDialogChoice choice;
    if (!RunFileDialog(spec, choice)) return 0;
    path = choice.path;
    return 1;
}
