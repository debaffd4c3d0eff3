#pragma once
// What the recorded-performance code needs from the song: the values the
// recorder captures each tick, the deck states the editing passes start
// from, and the operations playback dispatches events to. The song
// implements it; decks are numbered 0-15 and stand for the song's deck tracks.
#include "mfc/WinTypes.h"

class CSessionEventTarget {
public:
    virtual ~CSessionEventTarget() = default;

    // Captured by the recorder.
    virtual float GetTempo() const = 0;
    virtual int GetCrossfader() const = 0;
    virtual int GetLeftTransformer() const = 0;
    virtual int GetRightTransformer() const = 0;
    virtual BOOL IsStopRequested() const = 0;
    virtual int GetDeckPan(int deck) const = 0;
    virtual int GetDeckVolume(int deck) const = 0;
    virtual int GetDeckTranspose(int deck) const = 0;
    // The deck's state word with the transposed bit brought up to date.
    virtual WORD GetDeckStateWord(int deck) = 0;
    virtual int GetDeckAutoPanStep(int deck) const = 0;
    virtual BOOL IsDeckPlaying(int deck) const = 0;
    virtual BOOL IsDeckEmpty(int deck) const = 0;

    // Deck operations of playback and seeking.
    virtual void TriggerDeck(int deck) = 0;
    virtual void StopDeck(int deck) = 0;
    virtual void LatchDeck(int deck) = 0;
    virtual void UnlatchDeck(int deck) = 0;
    virtual void PressDeckKey(int deck) = 0;
    virtual void ReleaseDeckKey(int deck) = 0;
    virtual void SuspendDeck(int deck) = 0;
    virtual void EndDeckSuspend(int deck) = 0;
    virtual void MarkDeckTransposed(int deck) = 0;
    // The deck's track becomes platter A's (decks 0-7) or platter B's (8-15).
    virtual void SetPlatterTrack(int deck) = 0;

    // Song operations of playback.
    virtual void SetTempo(float bpm) = 0;
    virtual void OnSessionEnd(DWORD tick) = 0;
    virtual void SetCurrentDeck(int deck) = 0;
    virtual void SetPan(int pan) = 0;              // on the current deck
    virtual void SetVolume(int deck, int volume) = 0;
    virtual void SetTranspose(int semitones) = 0;  // on the current deck
    virtual void TransformerOn(int side) = 0;
    virtual void TransformerOff(int side) = 0;
    // A position from the performance: already scaled when it was taken,
    // so it is applied as it stands.
    virtual void SetCrossfaderPosition(int position) = 0;
    virtual void ApplyCrossfaderNow() = 0;
    virtual void SetMasterGain(double gain) = 0;

    // The scratch controller, with the platter track the song picks for a
    // scratch deck (platter B's for 0, platter A's for 1).
    virtual void StartScratch(int scratchDeck, DWORD tick, WORD start) = 0;
    virtual void ReleaseScratch(int scratchDeck, DWORD tick) = 0;
    virtual void GrabScratch(int scratchDeck, DWORD tick) = 0;
    virtual void MoveScratch(int scratchDeck, DWORD tick, double speed) = 0;
    virtual void ScratchCutOn(int scratchDeck, DWORD tick) = 0;
    virtual void ScratchCutOff(int scratchDeck, DWORD tick) = 0;
    virtual void SetScratchSetting(int id, LONG value) = 0;
    virtual void SetScratchRealSetting(int id, double value) = 0;

    // Output and screen upkeep while events are dispatched.
    virtual void PumpOutputFull() = 0;
    virtual void PumpOutput() = 0;
    virtual void ShowDeckInfo(int deck) = 0;
};
