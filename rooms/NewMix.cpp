// New Mix: the current song discarded (a modified one asks first) and an
// empty song made in the track pool, which is reset so that nothing of the
// old song survives; the clipboard and the track save commands' current
// track, which lived in that pool, are let go first.
#include <cctype>
#include <cstring>

#include "app/MainWnd.h"
#include "app/StudioGlobals.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/DeckTracks.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"

namespace {

constexpr int kStartDeck = 6;

// A song never touched since it was made: no tempo change, track or mix load.
bool IsPristine(const CSong& song) { return song.m_tempoIsDefault != 0; }

void ShowSelectedStart()
{
    if (g_pSongUI) g_pSongUI->DrawMixName();
    SelectTrackByKey(kStartDeck);
}

void DeleteSong()
{
    DropClipboardTrack();
    g_pCurrentTrack = nullptr;
    g_bTrackSelected = FALSE;
    delete g_pSong;
    g_pSong = nullptr;
    g_bHaveSong = FALSE;
    g_bUIReady = 0;
}

void ResetEffectBank()
{
    if (!g_pDSPPresets) return;
    g_pDSPPresets->ClearRecording();
    if (!g_pDSPPresets->ReloadSlots() && !IsExistingFolder(g_szSwevFolder)) g_bOfferSwevFolder = TRUE;
    g_pDSPPresets->SelectPreset(0);
}

// The track pool at its configured size, emptied; false when it cannot be had.
bool PrepareTrackPool()
{
    const DWORD size = g_nSongPoolSize;
    if (g_SongPool.GetNumBytes() != 0 && g_SongPool.GetNumBytes() != size) g_SongPool.FreeMemoryPool();
    if (g_SongPool.GetNumBytes() != 0) {
        g_SongPool.ResetPool();
        return true;
    }
    return g_SongPool.ReserveMemoryPool(size) != 0;
}

void FailForMemory()
{
    MessageBoxById(26);
    g_SongPool.FreeMemoryPool();
    PostCloseMainWindow();
}

CSong* MakeSong()
{
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_SongPool;
    CSong* song = new CSong;
    g_pCurrentPool = previous;
    if (!song) return nullptr;
    song->SetMainWindow(g_pMainWnd, g_hMainWnd);
    song->SetSongUI(g_pSongUI);
    song->SetSynth(g_pSynth);
    if (g_pPreferences) {
        g_pPreferences->RestoreLoopMixes();
        song->m_prefs.CopyFrom(*g_pPreferences);
    }
    return song;
}

void ShowEmptyTrackDisplays(const CSong& song)
{
    if (!g_pSongUI) return;
    const CString title = song.GetTitleWithSize();
    g_pSongUI->SetTrackInfoValues(64, 0, 75, song.GetTempo(), title, "");
}

void TakeMixFolder(const CSong& song)
{
    std::strncpy(g_szMixFolder, song.m_folder, sizeof g_szMixFolder - 1);
    g_szMixFolder[sizeof g_szMixFolder - 1] = '\0';
    const unsigned char letter = static_cast<unsigned char>(g_szMixFolder[0]);
    g_nMixDrive = g_szMixFolder[1] == ':' && std::isalpha(letter) ? std::toupper(letter) - 'A' + 1 : g_nStartDrive;
}

}  // namespace

namespace {
int g_songsMade = 0;
}  // namespace

int SongsMadeByNewMix() { return g_songsMade; }

int NewMix(int show)
{
    if (!g_bGraphicsLoaded) {
        MessageBoxById(25);
        return 0;
    }
    if (g_pSong) {
        if (IsPristine(*g_pSong)) {
            if (show) {
                if (g_pSongUI) g_pSongUI->ShowRemixRoom();
                ShowSelectedStart();
            }
            return 1;
        }
        // The song may be playing (the shell extension asks for a new mix at
        // any time): the take ends into the performance before the question,
        // and nothing goes on playing or recording into the song freed next.
        if (g_pSong->IsPlaying()) g_pSong->Stop();
        if (g_pSong->m_modified && PromptSaveChanges(0) == IDCANCEL) return 1;
        DeleteSong();
    }
    ResetEffectBank();
    if (!PrepareTrackPool()) {
        FailForMemory();
        return 0;
    }
    g_pSong = MakeSong();
    if (!g_pSong) {
        FailForMemory();
        return 0;
    }
    ++g_songsMade;
    g_bHaveSong = TRUE;
    if (show && g_pSongUI) g_pSongUI->ShowRemixRoom();
    ShowEmptyTrackDisplays(*g_pSong);
    TakeMixFolder(*g_pSong);
    g_bUIReady = 1;
    if (show) ShowSelectedStart();
    LoadDefaultScratchSettings();
    return 1;
}
