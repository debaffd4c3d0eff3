// The one-track clipboard: a deep copy of a deck's track with the deck's
// five wave-track values, pasted as a fresh copy each time.
#include <cstring>

#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/DeckTracks.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomServices.h"
#include "util/MessageBoxes.h"

namespace {

constexpr int kWaveValues = 5;

CTrk* g_pClipboardTrack = nullptr;
LONG g_clipboardValues[kWaveValues] = {};

void SaveDeckValues(int deck)
{
    for (int v = 0; v < kWaveValues; ++v) g_clipboardValues[v] = g_pSong->m_perDeckDialogValues[v][deck];
}

void RestoreDeckValues(int deck)
{
    for (int v = 0; v < kWaveValues; ++v) g_pSong->m_perDeckDialogValues[v][deck] = g_clipboardValues[v];
}

// The values of a deck without a sound file: 0, 1, 1, 120.0 (a float) and 4.
void ResetDeckValues(int deck)
{
    const float tempo = 120.0f;
    LONG tempoBits = 0;
    std::memcpy(&tempoBits, &tempo, sizeof tempoBits);
    const LONG values[kWaveValues] = {0, 1, 1, tempoBits, 4};
    for (int v = 0; v < kWaveValues; ++v) g_pSong->m_perDeckDialogValues[v][deck] = values[v];
}

void MarkMixChanged()
{
    if (g_pSongUI) g_pSongUI->DrawMixName();
    g_pSong->m_modified = 1;
}

// The one selected deck holding a track, else -1 after the box of the case.
struct CopyMessages {
    UINT multiple, empty;
};
int DeckToCopy(const CopyMessages& messages)
{
    const int count = CountSelectedTracks();
    if (count == 0) {
        MessageBoxById(1);
        return -1;
    }
    if (count > 1) {
        MessageBoxById(messages.multiple);
        return -1;
    }
    const int deck = FirstSelectedTrack();
    if (g_pSong->IsDeckTrackEmpty(deck)) {
        MessageBoxById(messages.empty);
        return -1;
    }
    return deck;
}

// Takes the deck's track onto the clipboard; false when no copy can be made.
bool TakeOntoClipboard(int deck)
{
    FreeClipboardTrack();
    CTrk* copy = g_pSong->GetDeckTrack(deck)->Clone();
    if (!copy) return false;
    g_pClipboardTrack = copy;
    SaveDeckValues(deck);
    return true;
}

}  // namespace

CTrk* ClipboardTrack() { return g_pClipboardTrack; }

void FreeClipboardTrack()
{
    if (!g_pClipboardTrack) return;
    if (g_pSong)
        for (int deck = 0; deck < CSong::kDecks; ++deck)
            if (g_pSong->GetDeckTrack(deck) == g_pClipboardTrack) return;
    delete g_pClipboardTrack;
    g_pClipboardTrack = nullptr;
}

// Called by New Mix before the song's pool is given up.
void DropClipboardTrack()
{
    delete g_pClipboardTrack;
    g_pClipboardTrack = nullptr;
}

void CopyTrack()
{
    if (!g_bUIReady || !g_pSong) return;
    const int deck = DeckToCopy({15, 14});
    if (deck < 0) return;
    TakeOntoClipboard(deck);
    ClearTrackSelection();
}

void CutTrack()
{
    if (!g_bUIReady || !g_pSong) return;
    const int deck = DeckToCopy({2, 3});
    if (deck < 0) return;
    if (TakeOntoClipboard(deck)) {
        EmptyDeck(deck);
        ResetDeckValues(deck);
        MarkMixChanged();
    }
    ClearTrackSelection();
}

void PasteTrack()
{
    if (!g_bUIReady || !g_pSong) return;
    if (!g_pClipboardTrack) {
        MessageBoxById(4);
        return;
    }
    const int deck = FirstSelectedTrack();
    if (deck < 0) {
        MessageBoxById(5);
        return;
    }
    CTrk* copy = g_pClipboardTrack->Clone();
    if (!copy) return;
    if (PutTrackOnDeck(copy, deck) < 0) {
        delete copy;
        return;
    }
    if (copy->IsMadeFromWave()) RestoreDeckValues(deck);
    SelectTrack(deck);
    MarkMixChanged();
}
