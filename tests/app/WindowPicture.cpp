/*
 * Takes a window's rectangle in screen coordinates, captures that part of the screen and writes it
 * as a PNG beside the running program; a separate search finds a dialog's control by its id.
 */
#include "tests/app/WindowPicture.h"

#include "tests/rooms/PngFile.h"
#include "tests/support/ScreenCapture.h"

std::string ArtefactFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // C:\t\a.exe becomes C:\t\artefacts.
    folder = folder.substr(0, folder.find_last_of('\\')) + "\\artefacts";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool KeepWindowPicture(HWND window, const std::string& name)
{
    RECT r;
    if (!::GetWindowRect(window, &r)) return false;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    return WritePng(ArtefactFolder() + "\\" + name, width, height,
                    testsupport::CaptureScreen(r.left, r.top, width, height));
}

HWND FindControl(HWND dialog, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (::GetDlgCtrlID(child) != s->id) return TRUE;
            s->found = child;
            // FALSE stops the search at the first match; EnumChildWindows also visits children of
            // children, which GetDlgItem does not.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
