/*
 * Shows the shell's folder picker and fits paths into controls. BrowseForFolder leaves the start
 * folder in a file-level variable, from which the picker's callback builds the preselection once
 * the window is up. FitPathToControl supplies the control's width and a text measure in its own
 * font, and leaves the shortening to FitPathToWidth.
 */
#include "util/FolderPicker.h"

#include "app/MainWindow.h"
#include "mfc/BoxSeam.h"
#include "mfc/Wnd.h"
#include "util/FitPath.h"
#include "util/Registry.h"
#include "util/ResStrings.h"

#include <shlobj.h>

#include <string>

namespace {

// One value is shared by all pickers, so a second picker opened before the first has initialised
// would replace its start folder.
CString g_pickerStartFolder;

// The start folder as a shell item; null for an empty folder or on failure.
LPITEMIDLIST StartFolderItem() {
    if (g_pickerStartFolder.IsEmpty()) return nullptr;
    IShellFolder* desktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&desktop))) return nullptr;
    // A source length of -1 makes the count include the terminator, which ParseDisplayName needs
    // in the wide text.
    int length = ::MultiByteToWideChar(CP_ACP, 0, g_pickerStartFolder, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, g_pickerStartFolder, -1, &wide[0], length);
    LPITEMIDLIST item = nullptr;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &item, nullptr))) item = nullptr;
    desktop->Release();
    return item;
}

int CALLBACK PickerCallback(HWND picker, UINT msg, LPARAM, LPARAM) {
    if (msg != BFFM_INITIALIZED) return 0;
    // With wParam 0 the selection message takes an item list rather than a path string. The item
    // comes from the shell's task allocator and is freed here once the message has been handled.
    LPITEMIDLIST item = StartFolderItem();
    ::SendMessageA(picker, BFFM_SETSELECTIONA, 0, (LPARAM)item);
    if (item) ::CoTaskMemFree(item);
    CenterWindowOnScreen(picker);
    NotifyDialogDriver(kFolderPickerDialogId, picker);
    return 0;
}

}  // namespace

CString BrowseForFolder(HWND owner, const char* startFolder, UINT titleId) {
    ::OleInitialize(nullptr);
    // Has to be set before SHBrowseForFolderA, which runs the callback while it is still open.
    g_pickerStartFolder = startFolder;
    CString title = LoadResString(titleId);
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = PickerCallback;

    CString folder;
    LPITEMIDLIST chosen = ::SHBrowseForFolderA(&info);
    if (chosen) {
        char path[MAX_PATH] = "";
        // A chosen item without a file system path leaves folder empty, the same result as
        // cancelling.
        if (::SHGetPathFromIDListA(chosen, path)) folder = path;
        ::CoTaskMemFree(chosen);
    }
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += '\\';
    ::OleUninitialize();
    return folder;
}

CString FitPathToControl(const char* path, HWND control) {
    CString root = ReadProductRegistryString("Path", "", "");
    RECT client = {};
    ::GetClientRect(control, &client);
    HDC dc = ::GetDC(control);
    // A fresh device context holds the system font, so the control's own font is selected to make
    // the widths match what it draws. The old font goes back before the context is released.
    HGDIOBJ oldFont = ::SelectObject(dc, (HGDIOBJ)::SendMessageA(control, WM_GETFONT, 0, 0));
    auto measure = [dc](const CString& text) {
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
        return (int)size.cx;
    };
    CString result = FitPathToWidth(CString(path), root, client.right - client.left, measure);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(control, dc);
    ::SetWindowTextA(control, result);
    return result;
}

CString FitPathToControl(const char* path, CWnd* control) {
    return FitPathToControl(path, control ? control->GetSafeHwnd() : nullptr);
}
