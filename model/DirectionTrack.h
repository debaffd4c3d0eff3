#pragma once
// The trigger part of a track: a pattern player driven by a state machine
// that reacts to the deck's key. It decides when the deck sounds (at once or
// on the next grid point), re-attacks the last notes on a new trigger,
// drives the accompaniment as its partner and, in the phrase modes, cuts its
// pattern into phrases that a second player loops. It holds the deck's state
// word (DeckStateFlags).
//
// GetEvents answers 0 nothing, 1 one message, 2 several, 3 the phrase player
// was started or stopped, -1 ended. Nothing is ever written past
// maxBytes + 3 bytes of the buffer.
#include "mfc/String.h"
#include "model/KorvelEvent.h"
#include "model/Track.h"

class CDirectionTrack : public CTrack {
    DECLARE_SERIAL(CDirectionTrack)
public:
    DECLARE_POOL_BLOCK_OPERATORS()

    // Direction modes: 1 at once, 2 on the grid, 3 chord at once, 4 chord on
    // the grid, 5-8 phrases (6 and 8 on the grid, 7 and 8 toggle); 0 and
    // above 8 play straight through. Partner modes 0-5.
    CDirectionTrack();
    ~CDirectionTrack() override = default;

    // State operations on the deck's state word.
    void Trigger();
    void Resume();
    void Stop();
    void PressKey();
    void ReleaseKey();
    void Latch();
    void Unlatch();
    void Suspend();
    void EndSuspend();
    void MarkTransposed();
    BOOL IsPlaying() const { return m_state.IsPlaying(); }
    BOOL IsLatched() const { return m_state.IsLatched(); }
    BOOL IsSuspended() const { return m_state.IsSuspended(); }
    BOOL IsTransposed() const { return m_state.IsTransposed(); }
    BOOL IsLoaded() const { return m_state.IsLoaded(); }
    BOOL IsSelected() const { return m_state.IsSelected(); }
    BOOL IsKeyHeld() const { return m_state.IsKeyHeld(); }
    CKorvelEvent& GetState() { return m_state; }
    const CKorvelEvent& GetState() const { return m_state; }

    void SetDefaults();
    void CopySettings(const CDirectionTrack& other);
    void Restart(DWORD songTick);
    // Remembers the current message as a held note (the chord rule of modes 3 and 4).
    void RecordNote(DWORD songTick);
    short EmitHeldNotes(BYTE* buffer, short& outLength, int capacity = kMessageBufferBytes);
    short ReleaseHeldNotes(BYTE* buffer, short& outLength, int capacity = kMessageBufferBytes);
    short GetEvents(DWORD songTick, BYTE* buffer, short maxBytes, short& outLength, CTrack* partner,
                    CTrack* phrase);
    DWORD GetPoolBytes() const;

    // Record after the player's: counted string name, WORD reserved 1, WORD
    // direction mode, WORD reserved 2, WORD reserved 4, WORD partner mode,
    // DWORD re-attack window, grid, chord window and phrase gap, 32 raw bytes.
    void Serialize(CArchive& ar) override;

    WORD GetDirectionMode() const { return m_directionMode; }
    void SetDirectionMode(WORD mode) { m_directionMode = mode; }
    WORD GetPartnerMode() const { return m_partnerMode; }
    void SetPartnerMode(WORD mode) { m_partnerMode = mode; }
    DWORD GetReattackWindow() const { return m_reattackWindow; }
    void SetReattackWindow(DWORD ticks) { m_reattackWindow = ticks; }
    DWORD GetGrid() const { return m_grid; }
    void SetGrid(DWORD ticks) { m_grid = ticks; }
    DWORD GetChordWindow() const { return m_chordWindow; }
    void SetChordWindow(DWORD ticks) { m_chordWindow = ticks; }
    DWORD GetPhraseGap() const { return m_phraseGap; }
    void SetPhraseGap(DWORD ticks) { m_phraseGap = ticks; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    BOOL IsHeld() const { return m_held; }
    BOOL IsWaiting() const { return m_waiting; }
    void SetWaiting(BOOL on) { m_waiting = on ? 1 : 0; }
    BOOL GetLatchFlag() const { return m_latch; }
    void SetLatchFlag(BOOL on) { m_latch = on ? 1 : 0; }
    WORD GetReservedWord(int i) const { return m_reservedWords[i & 15]; }
    void SetReservedWord(int i, WORD value) { m_reservedWords[i & 15] = value; }
    DWORD GetWaitRemainder() const { return m_waitRemainder; }
    DWORD GetChordStart() const { return m_chordStart; }
    // Set from outside to cut a new phrase at the next call.
    void SetRecapture(BOOL on) { m_recapture = on ? 1 : 0; }
    CMemMidiFile& GetHeldNotes() { return m_heldNotes; }
    CMemMidiFile& GetReleaseNotes() { return m_releaseNotes; }

private:
    struct Output;
    void ForceTrackChannel();
    void AppendOwn(Output& out);
    void PlayOwnEvents(DWORD songTick, Output& out, BOOL recording);
    BOOL HeldHandling(DWORD songTick, Output& out);
    void AdvanceRecording(DWORD songTick);
    void PartnerSilent(CTrack* partner);
    short PartnerAudible(CTrack* partner, Output& out, BOOL heldHandling, BOOL* fitted);
    void AppendRelease(Output& out);
    short StopNow(Output& out, CTrack* partner, CTrack* phrase);
    void EndTrackedNotes(Output& out, CTrack* partner);
    void GiveStopVelocity(Output& out, short first) const;
    short NoteModes(DWORD songTick, Output& out, CTrack* partner);
    short FireTrigger(DWORD songTick, Output& out);
    void LatchedPartnerOrOwn(DWORD songTick, Output& out, CTrack* partner);
    void PartnerInFront(DWORD songTick, Output& out, CTrack* partner);
    short PhraseModes(DWORD songTick, Output& out, CTrack* partner, CTrack* phrase);
    void CapturePhrase(DWORD songTick, CTrack& phrase);
    short StraightModes(DWORD songTick, Output& out, CTrack* partner);
    void PlayStraight(DWORD songTick, Output& out, CTrack* partner);
    void StraightPartner(Output& out, CTrack* partner);

    CMemMidiFile m_heldNotes;
    CMemMidiFile m_releaseNotes;
    BYTE m_held = 0;
    DWORD m_chordStart = 0;
    DWORD m_triggerTick = 0;
    DWORD m_phrasePrevious = 0;
    DWORD m_phraseStart = 0;
    DWORD m_waitRemainder = 0;
    CString m_name;
    WORD m_reserved1 = 0;
    WORD m_directionMode = 1;
    WORD m_reserved2 = 0;
    WORD m_partnerMode = 0;
    DWORD m_reserved3 = 0;
    WORD m_reserved4 = 0;
    DWORD m_reattackWindow = 0;
    DWORD m_grid = 240;
    DWORD m_chordWindow = 120;
    DWORD m_phraseGap = 960;
    WORD m_reservedWords[16] = {};
    BOOL m_latch = 0;
    BOOL m_recapture = 0;
    BOOL m_waiting = 0;
    // A stop's note-offs that did not fit its call: they come at the next.
    BOOL m_noteOffsOwed = 0;
    // The tick of the current GetEvents call before this part's offset.
    DWORD m_partnerTick = 0;
    CKorvelEvent m_state;
};
