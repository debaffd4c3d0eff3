// The command line, its document, and the requests from other programs.
#include "app/Requests.h"

#include <algorithm>
#include <cstring>

#include "app/CommandLine.h"
#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "common/WindowFront.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/RoomServices.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/USBController.h"

namespace {

UINT g_loadMixMessage = 0;
UINT g_newMixMessage = 0;
UINT g_optionsMessage = 0;

// A path whose long form cannot be had (a missing file) is kept as given, so
// that its failure to load can still be reported.
std::string LongPathOf(const std::string& path)
{
    const CString longPath = GetLongPath(path.c_str());
    return longPath.IsEmpty() ? path : std::string(longPath.GetString());
}

void CopyPath(char (&target)[260], const std::string& text)
{
    std::strncpy(target, text.c_str(), sizeof target - 1);
    target[sizeof target - 1] = 0;
}

void ShowRemixRoom()
{
    if (g_pSongUI && g_bGraphicsLoaded) g_pSongUI->ShowRemixRoom();
}

// NewMix keeps a song with unsaved changes when the user cancels its save
// question; a fresh song has none.
bool NewMixReplacedSong()
{
    NewMix(0);
    return !(g_bHaveSong && g_pSong && g_pSong->m_modified);
}

void OpenMix(const char* path)
{
    if (!NewMixReplacedSong()) return;  // Cancel: the current mix and its changes stay
    ShowRemixRoom();
    if (g_pSongUI && g_bGraphicsLoaded) g_pSongUI->DrawMixName();
    if (!LoadMixFile(path)) {
        NewMix(0);
        ShowRemixRoom();
    }
}

void OpenTrack(const char* path)
{
    if (!g_bHaveSong) {
        NewMix(0);
        ShowRemixRoom();
    }
    CTrk* track = LoadTrack(path);
    if (!track) {
        ReportTrackLoadFailure(path);
        return;
    }
    if (!g_pSong) {
        delete track;
        return;
    }
    for (int deck = 0; deck < CSong::kDecks; ++deck) {
        if (!g_pSong->IsDeckTrackEmpty(deck)) continue;
        g_pSong->LoadTrackOnDeck(track, deck, 1);
        SelectTrack(deck);
        return;
    }
    delete track;
    MessageBoxById(701);
}

void OnLoadMixRequest(LPARAM textWindow)
{
    BringWindowToFront(g_hMainWnd);
    ShowRemixRoom();
    char text[4096] = {};
    ::GetWindowTextA((HWND)textWindow, text, sizeof text - 1);
    // The text is a path of its own, not a quoted command line.
    const CommandLineDocuments docs = ClassifyDocumentPath(std::string(text, std::min<size_t>(strlen(text), 259)));
    CopyPath(g_szCmdLineMix, docs.mix);
    CopyPath(g_szCmdLineTrack, docs.mix.empty() ? docs.track : std::string());
    OpenCommandLineDocument();
}

}  // namespace

void RegisterStudioRequests()
{
    g_loadMixMessage = ::RegisterWindowMessageA(kLoadMixRequest);
    g_newMixMessage = ::RegisterWindowMessageA(kNewMixRequest);
    g_optionsMessage = ::RegisterWindowMessageA(kOptionsRequest);
}

void HandleStudioRequest(UINT message, LPARAM lParam)
{
    if (!message) return;
    if (message == g_loadMixMessage) {
        OnLoadMixRequest(lParam);
    } else if (message == g_newMixMessage) {
        NewMix(1);
        ShowRemixRoom();
    } else if (message == g_optionsMessage) {
        // A start-up box pumps messages: the options need the preferences
        // and a room to return to.
        if (!g_bRoomsReady || !g_pPreferences) return;
        ShowRemixRoom();
        ShowOptions();
    }
}

void ParseCommandLine(const char* line)
{
    g_MessageMask = 0xFFFF;
    const CommandLineDocuments docs = ParseCommandLineText(line, LongPathOf);
    CopyPath(g_szCmdLineMix, docs.mix);
    CopyPath(g_szCmdLineTrack, docs.track);
}

int OpenCommandLineDocument()
{
    g_USBController.SuspendMessaging(1);
    ::SetCurrentDirectoryA(g_szStartFolder);
    int result = 0;
    if (g_szCmdLineMix[0]) {
        OpenMix(g_szCmdLineMix);
        result = 1;
    } else if (g_szCmdLineTrack[0]) {
        OpenTrack(g_szCmdLineTrack);
        result = 1;
    }
    // Each named document is opened once.
    g_szCmdLineMix[0] = g_szCmdLineTrack[0] = 0;
    g_USBController.SuspendMessaging(0);
    return result;
}
