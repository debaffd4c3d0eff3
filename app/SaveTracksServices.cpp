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
    g_SongServices.messageBox = [](UINT, const CString& text) { MessageBoxText(text); };
    g_SongServices.saveTracksProgress = AdvanceProgress;
}

void CloseSaveTracksWindow()
{
    if (g_progressWindow) CloseSaveTracksProgress(&g_progressWindow, &g_progressBar, &g_progressText);
}
