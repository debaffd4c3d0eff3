// Delete and load-track commands of the Remixing Studio on the selected decks.
#include "app/MainWindow.h"
#include "mfc/String.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/DeckTracks.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

namespace {

constexpr int kLoadAsksForRecorder = 4;

// The question for the selected decks; empty after the box that stops it.
CString DeleteQuestion(int count)
{
    CString question;
    // Several decks share one general question, and empty decks among them are not singled out.
    if (count > 1) return LoadResString(12);
    const int deck = FirstSelectedTrack();
    if (g_pSong->IsDeckTrackEmpty(deck)) {
        MessageBoxById(8);
        return question;
    }
    // The casts matter: Format takes variable arguments and needs plain character pointers. The
    // temporary strings live until the call is over.
    question.Format(static_cast<LPCTSTR>(LoadResString(2068)), static_cast<LPCTSTR>(g_pSong->GetDeckTrack(deck)->GetTitle()),
                    static_cast<LPCTSTR>(g_pSong->m_title));
    return question;
}

}  // namespace

void DeleteSelectedTracks()
{
    if (!g_bUIReady || !g_pSong) return;
    const int count = CountSelectedTracks();
    if (count == 0) {
        MessageBoxById(5);
        return;
    }
    const CString question = DeleteQuestion(count);
    // An empty question means DeleteQuestion has already shown its box.
    if (question.IsEmpty()) return;
    if (StudioMessageBox(g_hMainWnd, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    for (int deck = 0; deck < CSong::kDecks; ++deck) {
        CTrk* track = g_pSong->GetDeckTrack(deck);
        if (!track->IsSelected()) continue;
        // The samples are taken off the song's list while the deck still holds the track. After
        // EmptyDeck the old pointer is not used again; the deck is asked anew for its track.
        track->RemoveSamplesFromList(g_pSong->GetSamples());
        EmptyDeck(deck);
        g_pSong->GetDeckTrack(deck)->Deselect();
    }
    ClearTrackSelection();
}

void LoadTrackToSelectedDeck()
{
    if (!g_bUIReady || !g_pSong) return;
    const int count = CountSelectedTracks();
    if (count > 1) {
        MessageBoxById(7);
        return;
    }
    if (count == 0) {
        MessageBoxById(5);
        return;
    }
    const int deck = FirstSelectedTrack();
    // LoadTrackCommand in mode 0 finds its target deck through these globals, so they are set
    // before the call.
    g_pCurrentTrack = g_pSong->GetDeckTrack(deck);
    g_bTrackSelected = TRUE;
    g_nQuickBrowseDeck = deck;
    if (LoadTrackCommand(0) == kLoadAsksForRecorder) {
        if (g_pSongUI) g_pSongUI->ShowRecordingRoom();
        OpenRecorder();
        // Written after both calls, so neither can replace it.
        if (g_pSongUI) g_pSongUI->m_prevRoom = kRoomRemixFromRoomProc;
        return;
    }
    g_pCurrentTrack = nullptr;
    g_bTrackSelected = FALSE;
    // Fetches the deck's track afresh, since loading may have replaced it, and sets the two
    // globals again. If it returns early, they stay cleared.
    SelectTrack(deck);
    if (g_pSongUI) {
        g_pSongUI->DrawMixName();
        g_pSongUI->DrawTempo(g_pSong->GetTempo());
    }
}
