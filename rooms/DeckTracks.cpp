/*
 * Replaces a deck's track and, when the load succeeds, drops the current track and its selection
 * if they pointed at the one displaced.
 */
#include "rooms/DeckTracks.h"

#include "model/Song.h"
#include "rooms/ShellServices.h"

int PutTrackOnDeck(CTrk* track, int deck)
{
    // Read before the load, which puts another track there.
    CTrk* old = g_pSong->GetDeckTrack(deck);
    const int result = g_pSong->LoadTrackOnDeck(track, deck, 1);
    if (result >= 0 && old != track && g_pCurrentTrack == old) {
        g_pCurrentTrack = nullptr;
        g_bTrackSelected = FALSE;
    }
    return result;
}

void EmptyDeck(int deck) { PutTrackOnDeck(g_pSong->m_emptyTracks[deck], deck); }
