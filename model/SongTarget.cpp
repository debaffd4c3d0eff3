// What the recorded performance reads from and dispatches into the song.
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/Song.h"
#include "model/SongOutput.h"
#include "model/Trk.h"
#include "render/SongUI.h"

int CSong::GetDeckPan(int deck) const { return m_decks[deck & 15]->GetPan(); }
int CSong::GetDeckVolume(int deck) const { return m_decks[deck & 15]->GetLevel(); }
int CSong::GetDeckTranspose(int deck) const { return m_decks[deck & 15]->GetTranspose(); }
int CSong::GetDeckAutoPanStep(int deck) const { return m_decks[deck & 15]->GetAutoPanStep(); }
BOOL CSong::IsDeckPlaying(int deck) const { return m_decks[deck & 15]->IsPlaying(); }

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

void CSong::SetPlatterTrack(int deck)
{
    deck &= 15;
    (deck < 8 ? m_platterATrack : m_platterBTrack) = m_decks[deck];
}

void CSong::StartScratch(int scratchDeck, DWORD, WORD) { g_ScratchController.SetScratching(scratchDeck, 1); }
void CSong::ReleaseScratch(int scratchDeck, DWORD tick) { g_ScratchController.Release(scratchDeck, tick); }
void CSong::GrabScratch(int scratchDeck, DWORD) { g_ScratchController.SetScratchSpeed(scratchDeck, 0.0); }
void CSong::MoveScratch(int scratchDeck, DWORD, double speed)
{
    g_ScratchController.SetScratchSpeed(scratchDeck, speed);
}
void CSong::ScratchCutOn(int, DWORD) {}
void CSong::ScratchCutOff(int, DWORD) {}
void CSong::SetScratchSetting(int id, LONG value)
{
    if (id == 13)
        g_ScratchController.m_muteTracksOnScratch = value;
}
void CSong::SetScratchRealSetting(int, double) {}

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

void CSong::ShowDeckInfo(int deck)
{
    if (m_songUI)
        m_songUI->ShowTrackInfo(m_decks[deck & 15]);
}
