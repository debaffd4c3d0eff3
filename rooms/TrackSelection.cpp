// Which decks are selected: the selected bit of each deck's track, set and
// cleared through the renderer's track lights, which redraw them.
#include "app/MainWindow.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "util/MessageBoxes.h"

namespace {

// Needs a song; a deck without a track counts as not selected.
bool IsDeckSelected(int deck)
{
    const CTrk* track = g_pSong->GetDeckTrack(deck);
    return track && track->IsSelected();
}

}  // namespace

// Makes deck the only selected one and brings the current track, the song's current deck, the
// track info and the quick-browse deck into line with it. Outside the Remixing Studio, or for a
// deck out of range, nothing changes.
void SelectTrack(int deck)
{
    if (!g_bUIReady || !g_pSong || !g_pSongUI || g_pSongUI->m_room != kRoomRemixingStudio) return;
    if (deck < 0 || deck >= CSong::kDecks) return;
    g_pSongUI->DeselectAllTrackLights(g_pSong);
    g_pSongUI->SelectTrackLight(deck, g_pSong);
    CTrk* track = g_pSong->GetDeckTrack(deck);
    g_pCurrentTrack = track;
    g_bTrackSelected = TRUE;
    g_pSong->SetCurrentDeck(deck);
    g_pSongUI->ShowTrackInfo(track);
    g_nQuickBrowseDeck = deck;
}

void SelectTrackByKey(int code) { SelectTrack(CSong::InputToDeck(code)); }

// Only the selection goes; g_pCurrentTrack and g_bTrackSelected keep their values.
void ClearTrackSelection()
{
    if (!g_bUIReady || !g_pSongUI) return;
    g_pSongUI->DeselectAllTrackLights(g_pSong);
}

void SelectAllTracks()
{
    if (!g_bUIReady || !g_pSongUI) return;
    // Works as a toggle: with a single deck still unselected it selects all, and only a full
    // selection is cleared.
    if (CountSelectedTracks() == CSong::kDecks)
        ClearTrackSelection();
    else
        g_pSongUI->SelectAllTrackLights(g_pSong);
}

int CountSelectedTracks()
{
    if (!g_bUIReady || !g_pSong) return 0;
    int count = 0;
    for (int deck = 0; deck < CSong::kDecks; ++deck) count += IsDeckSelected(deck) ? 1 : 0;
    return count;
}

// The lowest selected deck, or -1. It does not check for a song itself.
int FirstSelectedTrack()
{
    for (int deck = 0; deck < CSong::kDecks; ++deck)
        if (IsDeckSelected(deck)) return deck;
    return -1;
}

int GetSingleSelectedTrack()
{
    // The count is 0 without a song, so FirstSelectedTrack is not reached then.
    if (CountSelectedTracks() == 1) return FirstSelectedTrack();
    MessageBoxById(13);
    return -1;
}

// Fills tracks from the front: with decks 2 and 5 selected, entries 0 and 1 are written and count
// is 2. Later entries are left untouched.
void GetSelectedTracks(CTrk* tracks[16], int& count)
{
    count = 0;
    for (int deck = 0; deck < CSong::kDecks; ++deck)
        if (IsDeckSelected(deck)) tracks[count++] = g_pSong->GetDeckTrack(deck);
}

int IsTrackKey(UINT virtualKey)
{
    switch (virtualKey) {
    case 'C': case 'E': case 'F': case 'I': case 'J': case 'L': case 'M': case 'O':
    case 'R': case 'S': case 'U': case 'V': case 'W': case 'X': case VK_OEM_COMMA: case VK_OEM_PERIOD:
        return 1;
    default:
        return 0;
    }
}
