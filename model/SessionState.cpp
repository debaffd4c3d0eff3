/*
 * Turns the live state of a song into recorded events by comparing snapshots. Capture reads the
 * controls through CSessionEventTarget, and RecordChanges captures anew and appends an event for
 * what differs from the snapshot it is given. Those events are what CSessionList::Dispatch later
 * plays back.
 */
#include "model/SessionState.h"

#include "model/SessionEventTarget.h"
#include "model/SessionList.h"

using namespace SessionEvents;

IMPLEMENT_SERIAL(CSessionState, CObject, 1)

namespace {

// Captured pans and volumes are masked to 0..255, so they can never equal this.
const SHORT kNeverCaptured = -999;
const DWORD kAutoPanLead = 15;  // auto-panned decks move their pan this many ticks early

}  // namespace

void CSessionState::Reset() {
    m_tempo = 0.0f;
    for (int d = 0; d < 16; ++d) {
        m_deckState[d] = 0;
        m_deckPan[d] = m_deckVolume[d] = m_deckTranspose[d] = kNeverCaptured;
    }
    m_crossfader = -1;
    m_leftTransformer = m_rightTransformer = 99;
}

void CSessionState::Capture(CSessionEventTarget& song) {
    m_tempo = song.GetTempo();
    for (int d = 0; d < 16; ++d) {
        m_deckPan[d] = SHORT(song.GetDeckPan(d) & 0xFF);
        m_deckVolume[d] = SHORT(song.GetDeckVolume(d) & 0xFF);
        m_deckTranspose[d] = SHORT(song.GetDeckTranspose(d));
        m_deckState[d] = song.GetDeckStateWord(d);
    }
    m_crossfader = SHORT(song.GetCrossfader());
    m_leftTransformer = song.GetLeftTransformer();
    m_rightTransformer = song.GetRightTransformer();
}

// A new field has to be added here as well as in Reset, Capture and RecordChanges, or its changes
// are lost or recorded again.
void CSessionState::CopyFrom(const CSessionState& other) {
    m_tempo = other.m_tempo;
    for (int d = 0; d < 16; ++d) {
        m_deckState[d] = other.m_deckState[d];
        m_deckPan[d] = other.m_deckPan[d];
        m_deckVolume[d] = other.m_deckVolume[d];
        m_deckTranspose[d] = other.m_deckTranspose[d];
    }
    m_crossfader = other.m_crossfader;
    m_leftTransformer = other.m_leftTransformer;
    m_rightTransformer = other.m_rightTransformer;
}

void CSessionState::RecordChanges(DWORD tick, CSessionEventTarget& song, const CSessionState& previous,
                                  CSessionList& list) {
    auto append = [&](DWORD t, WORD type, int deck, WORD state) {
        list.AddTail(new CKorvelEvent(t, type, WORD(deck), state));
        list.SetModified(1);
    };
    Capture(song);
    if (m_tempo != previous.m_tempo) {
        list.AddTail(new CKorvelEvent(tick, Tempo, double(m_tempo)));
        list.SetModified(1);
    }
    for (int d = 0; d < 16; ++d) {
        const WORD word = m_deckState[d];
        // At tick 0 a deck that is loaded but has no bit set in the low byte is left out, so a
        // take does not open with a state event for each idle deck.
        const bool loadedIdle = (word & DeckLoaded) && !(word & 0xFF);
        if (word != previous.m_deckState[d] && !(tick == 0 && loadedIdle)) append(tick, DeckState, d, word);
        if (m_deckPan[d] != previous.m_deckPan[d]) {
            // With auto-pan active, a change at tick 100 is stored at 85. At ticks up to 15 it
            // goes to 0, since the unsigned subtraction would wrap.
            const bool early = song.GetDeckAutoPanStep(d) != 0;
            append(early ? (tick > kAutoPanLead ? tick - kAutoPanLead : 0) : tick, Pan, d, WORD(m_deckPan[d]));
        }
        if (m_deckVolume[d] != previous.m_deckVolume[d]) append(tick, Volume, d, WORD(m_deckVolume[d]));
        if (m_deckTranspose[d] != previous.m_deckTranspose[d]) append(tick, Transpose, d, WORD(m_deckTranspose[d]));
    }
    // Decks still playing at the stop get a word with only the loaded bit, which makes
    // DispatchDeckState stop them on playback.
    const bool stopping = song.IsStopRequested() != 0;
    if (stopping)
        for (int d = 0; d < 16; ++d)
            if (song.IsDeckPlaying(d)) append(tick, DeckState, d, DeckLoaded);
    if (m_crossfader != previous.m_crossfader) append(tick, Crossfader, 0, WORD(m_crossfader));
    // The deck field holds the side, 0 for left and 1 for right; on playback any nonzero word
    // switches the transformer on.
    if (m_leftTransformer != previous.m_leftTransformer) append(tick, Transformer, 0, WORD(m_leftTransformer));
    if (m_rightTransformer != previous.m_rightTransformer) append(tick, Transformer, 1, WORD(m_rightTransformer));
    // The end marker comes last, behind the crossfader and transformer
    // changes of the stopping tick, so the performance ends with it.
    if (stopping) list.AddTail(new CKorvelEvent(tick + CSessionList::kEndMarkerGap, Tempo, 0.0));
}
