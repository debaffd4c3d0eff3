#include "app/SaveTracksServices.h"

#include <windows.h>

#include "model/Song.h"
#include "model/SongServices.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"

namespace {

TrackCopy& Copy()
{
    static TrackCopy copy;
    return copy;
}

bool CopyWhole(const char* from, const char* to)
{
    if (Copy()) return Copy()(from, to);
    return ::CopyFileA(from, to, FALSE) != FALSE;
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

void SetTrackCopy(TrackCopy copy) { Copy() = std::move(copy); }

unsigned long CopyTrackOver(const char* from, const char* to)
{
    const CString written = CString(to) + ".new";
    ClearFileAttributes(written);
    if (CopyWhole(from, written)) {
        // The copy keeps the source's attributes; a read-only previous copy
        // is replaced all the same.
        ClearFileAttributes(written);
        ClearFileAttributes(to);
        if (::MoveFileExA(written, to, MOVEFILE_REPLACE_EXISTING)) return 0;
    }
    // A failure that set no error still reads as one.
    const DWORD error = ::GetLastError() != 0 ? ::GetLastError() : ERROR_GEN_FAILURE;
    ClearFileAttributes(written);
    ::DeleteFileA(written);
    return error;
}

void InstallSaveTracksServices()
{
    g_SongServices.makeFolder = [](const CString& path) { return EnsureDirectory(path) ? 0 : -1; };
    g_SongServices.copyFile = [](const CString& from, const CString& to) -> DWORD { return CopyTrackOver(from, to); };
    g_SongServices.sameFile = SameFileOnDisk;
    g_SongServices.messageBox = [](UINT, const CString& text) { MessageBoxText(text); };
}
