#include "app/SaveTracksServices.h"

#include <windows.h>

#include "model/Song.h"
#include "model/SongServices.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"

namespace {

DWORD CopyOver(const CString& from, const CString& to)
{
    ClearFileAttributes(to);
    if (!::CopyFileA(from, to, FALSE)) return ::GetLastError();
    ClearFileAttributes(to);
    return 0;
}

// Whether two paths name one file, asked of the file system: a track named
// by its short name, another drive mapping or another spelling of its
// folder that already lies beside the mix is in place, not copied onto
// itself. Paths that cannot both be opened are compared by their full names.
CString FullName(const CString& path)
{
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path, sizeof full, full, nullptr);
    return length == 0 || length >= sizeof full ? path : CString(full);
}

bool SameFileOnDisk(const CString& a, const CString& b)
{
    auto identity = [](const CString& path, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE file = ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool known = ::GetFileInformationByHandle(file, &info) != FALSE;
        ::CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    if (!identity(a, first) || !identity(b, second)) return FullName(a).CompareNoCase(FullName(b)) == 0;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

void InstallSaveTracksServices()
{
    g_SongServices.makeFolder = [](const CString& path) { return EnsureDirectory(path) ? 0 : -1; };
    g_SongServices.copyFile = CopyOver;
    g_SongServices.sameFile = SameFileOnDisk;
    g_SongServices.messageBox = [](UINT, const CString& text) { MessageBoxText(text); };
}
