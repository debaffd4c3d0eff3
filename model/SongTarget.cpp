// What the recorded performance reads from and dispatches into the song.
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/Song.h"
#include "model/SongOutput.h"
#include "model/Trk.h"
#include "render/SongUI.h"

// Deck numbers in these calls are masked to 0-15, so a larger one wraps: 17 reaches deck 1.
int CSong::GetDeckPan(int deck) const { return m_decks[deck & 15]->GetPan(); }
int CSong::GetDeckVolume(int deck) const { return m_decks[deck & 15]->GetLevel(); }
int CSong::GetDeckTranspose(int deck) const { return m_decks[deck & 15]->GetTranspose(); }
int CSong::GetDeckAutoPanStep(int deck) const { return m_decks[deck & 15]->GetAutoPanStep(); }
BOOL CSong::IsDeckPlaying(int deck) const { return m_decks[deck & 15]->IsPlaying(); }

// Reading the word can change the track: a transposed deck is marked first while transposition is
// enabled, so the mark is made before the word is read.
WORD CSong::GetDeckStateWord(int deck)
{
    CTrk* track = m_decks[deck & 15];
    if (track->GetTranspose() != 0 && m_transposeEnabled)
        track->MarkTransposed();
    return track->GetStateWord();
}

void CSong::TriggerDeck(int deck) { m_decks[deck & 15]->Trigger(); }
void CSong::StopDeck(int deck) { m_decks[deck & 15]->Stop(); }
void CSong::LatchDeck(int deck) { m_decks[deck & 15]->Latch(); }
void CSong::UnlatchDeck(int deck) { m_decks[deck & 15]->Unlatch(); }
void CSong::PressDeckKey(int deck) { m_decks[deck & 15]->PressKey(); }
void CSong::ReleaseDeckKey(int deck) { m_decks[deck & 15]->ReleaseKey(); }
void CSong::SuspendDeck(int deck) { m_decks[deck & 15]->Suspend(); }
void CSong::EndDeckSuspend(int deck) { m_decks[deck & 15]->EndSuspend(); }
void CSong::MarkDeckTransposed(int deck) { m_decks[deck & 15]->MarkTransposed(); }

// Decks 0-7 become platter A's track and decks 8-15 platter B's. The pointer is kept, not the deck
// number, so a later change of the deck's track is not followed until this is called again.
void CSong::SetPlatterTrack(int deck)
{
    deck &= 15;
    (deck < 8 ? m_platterATrack : m_platterBTrack) = m_decks[deck];
}

// Scratch deck 0 scratches platter B's track (decks 8-15), deck 1 platter A's.
void CSong::StartScratch(int scratchDeck, DWORD tick, WORD start)
{
    // Any number other than 1 selects platter B.
    CTrk* track = scratchDeck == 1 ? m_platterATrack : m_platterBTrack;
    // The start word is passed on as a signed value, so 0xFFFF arrives as -1.
    g_ScratchController.StartScratch(track, static_cast<SHORT>(scratchDeck), tick, static_cast<SHORT>(start));
}
// The calls after StartScratch carry no track; the scratch deck number alone tells the controller
// which scratch is meant.
void CSong::ReleaseScratch(int scratchDeck, DWORD tick)
{
    g_ScratchController.Release(static_cast<SHORT>(scratchDeck), tick);
}
void CSong::GrabScratch(int scratchDeck, DWORD tick) { g_ScratchController.Grab(static_cast<SHORT>(scratchDeck), tick); }
void CSong::MoveScratch(int scratchDeck, DWORD tick, double position)
{
    g_ScratchController.Move(static_cast<SHORT>(scratchDeck), tick, position);
}
void CSong::ScratchCutOn(int scratchDeck, DWORD tick) { g_ScratchController.CutOn(static_cast<SHORT>(scratchDeck), tick); }
void CSong::ScratchCutOff(int scratchDeck, DWORD tick)
{
    g_ScratchController.CutOff(static_cast<SHORT>(scratchDeck), tick);
}
void CSong::SetScratchSetting(int id, LONG value) { g_ScratchController.SetSetting(id, value); }
void CSong::SetScratchRealSetting(int id, double value) { g_ScratchController.SetRealSetting(id, value); }

void CSong::PumpOutputFull()
{
    if (m_synth)
        songoutput::PumpFull(m_synth);
}

void CSong::PumpOutput()
{
    if (m_synth)
        songoutput::Pump(m_synth);
}

// Without a user interface, as in a song that runs with no display, the request is dropped.
void CSong::ShowDeckInfo(int deck)
{
    if (m_songUI)
        m_songUI->ShowTrackInfo(m_decks[deck & 15]);
}
