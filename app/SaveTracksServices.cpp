#include "app/SaveTracksServices.h"

#include <windows.h>

#include "model/Song.h"
#include "model/SongServices.h"
#include "model/Trk.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/SaveTracksProgress.h"

namespace {

HWND g_progressWindow = nullptr;
HWND g_progressBar = nullptr;
HWND g_progressText = nullptr;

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

// Advanced for each deck; false once the user closed the window. It opens
// with the first deck.
bool AdvanceProgress(int deck)
{
    if (deck == 0 && !g_progressWindow) g_progressWindow = OpenSaveTracksProgress(&g_progressBar, &g_progressText);
    if (!g_progressWindow) return true;  // no window to show: the copy goes on
    if (!::IsWindow(g_progressWindow) || !::IsWindowVisible(g_progressWindow)) return false;
    SetSaveTracksProgress(g_progressBar, (deck + 1) * 100 / CSong::kDecks);
    const CTrk* track = g_pSong && !g_pSong->IsDeckTrackEmpty(deck) ? g_pSong->GetDeckTrack(deck) : nullptr;
    SetSaveTracksText(g_progressText, track ? track->GetFileName().GetString() : "");
    return ::IsWindowVisible(g_progressWindow) != FALSE;
}

}  // namespace

void InstallSaveTracksServices()
{
    g_SongServices.makeFolder = [](const CString& path) { return EnsureDirectory(path) ? 0 : -1; };
    g_SongServices.copyFile = CopyOver;
    g_SongServices.sameFile = SameFileOnDisk;
    g_SongServices.messageBox = [](UINT, const CString& text) { MessageBoxText(text); };
    g_SongServices.saveTracksProgress = AdvanceProgress;
}

void CloseSaveTracksWindow()
{
    if (g_progressWindow) CloseSaveTracksProgress(&g_progressWindow, &g_progressBar, &g_progressText);
}
