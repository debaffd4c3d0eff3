// The trigger part: state operations, settings, held notes and its record.
#include "model/DirectionTrack.h"

#include <cstring>

#include "mfc/Archive.h"

// Keeps the trigger part's state, settings and held notes. The key, latch and suspend operations
// change the state word and request a play state, which GetEvents acts on later. RecordNote
// collects notes, EmitHeldNotes sounds them again and builds the matching note-offs, and
// ReleaseHeldNotes hands those out. The settings are archived after the base track's record; the
// held notes and the state word are not.
IMPLEMENT_SERIAL(CDirectionTrack, CTrack, 9)

CDirectionTrack::CDirectionTrack()
{
    SetDefaults();
}

void CDirectionTrack::SetDefaults()
{
    m_heldNotes.Reset(0, 1, TICKS_PER_BEAT);
    m_releaseNotes.Reset(0, 1, TICKS_PER_BEAT);
    m_held = 0;
    m_chordStart = m_triggerTick = m_phrasePrevious = m_phraseStart = m_waitRemainder = 0;
    m_name = "username";
    m_reserved1 = m_reserved2 = m_reserved4 = 0;
    m_reserved3 = 0;
    m_directionMode = 1;
    m_partnerMode = 0;
    m_reattackWindow = 0;
    m_grid = 240;
    m_chordWindow = 120;
    m_phraseGap = 960;
    std::memset(m_reservedWords, 0, sizeof m_reservedWords);
    m_latch = m_recapture = m_waiting = m_noteOffsOwed = 0;
}

void CDirectionTrack::Trigger()
{
    m_state.SetPlaying();
    m_playState = TrackRunning;
}

void CDirectionTrack::Resume()
{
    m_state.SetPlaying();
    // Pending rather than running, so the next GetEvents call applies the direction mode's trigger
    // rules, such as waiting for the grid.
    m_playState = TrackTriggerPending;
}

void CDirectionTrack::Stop()
{
    m_state.ClearStateLowByte();
    m_playState = TrackStopPending;
    m_latch = 0;
}

void CDirectionTrack::PressKey()
{
    m_state.SetKeyHeld();
    // Pressing the key of a deck that already plays unsuspended just marks the key held; its notes
    // are not triggered again.
    if (!m_state.IsPlaying() || m_state.IsSuspended()) {
        m_state.SetPlaying();
        m_playState = TrackTriggerPending;
    }
}

void CDirectionTrack::ReleaseKey()
{
    m_state.ClearKeyHeld();
    // An unlatched deck stops with its key. A latched one plays on unless it is suspended; then it
    // falls silent but keeps its state bits, so EndSuspend can set it running again.
    if (!m_state.IsLatched()) {
        m_playState = TrackStopPending;
        m_state.ClearStateLowByte();
    } else if (m_state.IsSuspended()) {
        m_playState = TrackStopPending;
    }
}

void CDirectionTrack::Latch()
{
    if (!m_state.IsPlaying())
        return;
    m_state.SetLatched();
    m_latch = 1;
}

void CDirectionTrack::Unlatch()
{
    if (!m_state.IsPlaying())
        return;
    m_state.ClearLatched();
    m_latch = 0;
}

void CDirectionTrack::Suspend()
{
    if (!m_state.IsPlaying())
        return;
    m_state.SetSuspended();
    // With the key still held the deck sounds on, and ReleaseKey requests the stop instead.
    if (m_state.IsLatched() && !m_state.IsKeyHeld())
        m_playState = TrackStopPending;
}

void CDirectionTrack::EndSuspend()
{
    if (!m_state.IsPlaying())
        return;
    m_state.ClearSuspended();
    if (m_state.IsLatched())
        m_playState = TrackRunning;
}

void CDirectionTrack::MarkTransposed()
{
    m_state.SetTransposed();
}

void CDirectionTrack::CopySettings(const CDirectionTrack& other)
{
    // The held notes, the chord and phrase timing and the latch, waiting and owed flags stay this
    // track's own.
    CTrack::CopySettings(other);
    m_name = other.m_name;
    m_reserved1 = other.m_reserved1;
    m_directionMode = other.m_directionMode;
    m_reserved2 = other.m_reserved2;
    m_reserved4 = other.m_reserved4;
    m_partnerMode = other.m_partnerMode;
    m_reattackWindow = other.m_reattackWindow;
    m_grid = other.m_grid;
    m_chordWindow = other.m_chordWindow;
    m_phraseGap = other.m_phraseGap;
    std::memcpy(m_reservedWords, other.m_reservedWords, sizeof m_reservedWords);
    const CKorvelEvent& state = other.m_state;
    m_state.Set(state.GetTime(), state.GetType(), state.GetDeck(), state.GetState());
    m_state.SetValue(state.GetValue());
}

void CDirectionTrack::Restart(DWORD songTick)
{
    m_heldNotes.Reset(0, 1, TICKS_PER_BEAT);
    m_releaseNotes.Reset(0, 1, TICKS_PER_BEAT);
    m_held = 0;
    Start(songTick);
    if (!m_pattern)
        return;
    // Seeds the held notes with the pattern's first note, so a trigger that comes before any note
    // was recorded has something to attack. The zeroed status byte fails the note-on test if no
    // note is filled in.
    BYTE note[3] = {0, 0, 0};
    m_pattern->GetFirstNote(note[0], note[1], note[2]);
    if ((note[0] & 0xF0) != 0x90)
        return;
    note[0] = BYTE(0x90 | (m_channel & 0x0F));
    m_heldNotes.WriteEvent(0, note);
}

void CDirectionTrack::RecordNote(DWORD songTick)
{
    const BOOL chords = m_directionMode == 3 || m_directionMode == 4;
    if (!chords) {
        // Outside the chord modes each note replaces the last.
        m_heldNotes.Reset(0, 1, TICKS_PER_BEAT);
    } else if (songTick - m_chordStart > m_chordWindow) {
        // The window runs from the chord's first note, not its latest. With a window of 120 and a
        // chord begun at tick 1000, a note at 1120 still joins and one at 1121 starts a new chord.
        m_heldNotes.Reset(0, 1, TICKS_PER_BEAT);
        m_chordStart = songTick;
    }
    const BYTE note[3] = {BYTE((m_message[0] & 0xF0) | (m_channel & 0x0F)), m_message[1], m_message[2]};
    // EmitHeldNotes rewinds and reads this same file, so the position has to go back to the end
    // before a note is added.
    m_heldNotes.SeekToEnd();
    m_heldNotes.WriteEvent(0, note);
}

short CDirectionTrack::EmitHeldNotes(BYTE* buffer, short& outLength, int capacity)
{
    m_heldNotes.FinishTrack();
    // Rebuilt on each attack, so it holds note-offs for just the notes put out below; a note that
    // did not fit gets none.
    m_releaseNotes.Reset(0, 1, TICKS_PER_BEAT);
    short count = 0;
    DWORD tick = 0;
    BYTE note[3] = {0, 0, 0};
    if (m_heldNotes.Rewind() != 0)
        return 0;
    // A chord too large for the buffer re-attacks only the notes that fit.
    while (outLength + 3 <= capacity && m_heldNotes.ReadEventBytes(tick, note) == 0) {
        std::memcpy(buffer + outLength, note, 3);
        outLength = short(outLength + 3);
        ++count;
        // A note-on 0x93 gives the note-off 0x83 for the same key. Its last byte is the ringing
        // marker or the note's own velocity.
        const BYTE noteOff[3] = {BYTE(0x80 | (note[0] & 0x0F)), note[1],
                                 m_noteOffsRing == 1 ? kRingingNoteOff : note[2]};
        m_releaseNotes.WriteEvent(0, noteOff);
    }
    return count;
}

short CDirectionTrack::ReleaseHeldNotes(BYTE* buffer, short& outLength, int capacity)
{
    m_releaseNotes.FinishTrack();
    short count = 0;
    DWORD tick = 0;
    BYTE note[3] = {0, 0, 0};
    if (m_releaseNotes.Rewind() != 0)
        return 0;
    // Reading starts from the first note-off on every call, so a second call would repeat them;
    // AppendRelease clears m_held to prevent that.
    while (outLength + 3 <= capacity && m_releaseNotes.ReadEventBytes(tick, note) == 0) {
        std::memcpy(buffer + outLength, note, 3);
        outLength = short(outLength + 3);
        ++count;
    }
    return count;
}

DWORD CDirectionTrack::GetPoolBytes() const
{
    return (m_pattern ? m_pattern->GetBufferSize() : 0) + 768 + 236;
}

void CDirectionTrack::Serialize(CArchive& ar)
{
    CTrack::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_name;
        ar << m_reserved1 << m_directionMode << m_reserved2 << m_reserved4 << m_partnerMode;
        ar << m_reattackWindow << m_grid << m_chordWindow << m_phraseGap;
        ar.Write(m_reservedWords, sizeof m_reservedWords);
        return;
    }
    // The qualifier matters: this class's own IsLoaded hides the base one and tests the state word
    // instead. If the base record did not load, the settings keep their present values.
    if (!CTrack::IsLoaded())
        return;
    ar >> m_name;
    // The order must match the storing branch, since the fields carry no tags. The third reserved
    // field is not in the record.
    ar >> m_reserved1 >> m_directionMode >> m_reserved2 >> m_reserved4 >> m_partnerMode;
    ar >> m_reattackWindow >> m_grid >> m_chordWindow >> m_phraseGap;
    ar.EnsureRead(m_reservedWords, sizeof m_reservedWords);
}
