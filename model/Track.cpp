// The pattern player: starting, loading events, handing out messages and
// keeping the sounding notes.
#include "model/Track.h"

#include <algorithm>

// Plays one pattern as a stream of 3-byte messages, loaded one event ahead: NextEvent fetches a
// message and its song tick, and GetEvents hands it out once the song reaches that tick, then
// fetches the next. Start comes first, since it rewinds the pattern and clears the note slots.
// Messages handed out also pass through TrackNote, whose slots FlushNotes turns into note-offs on
// a stop. Running out of events, or reaching kEndedTick, marks the player ended.
IMPLEMENT_SERIAL(CTrack, CObject, 9)

namespace {

BOOL IsNoteOn(const BYTE message[3]) { return (message[0] & 0xF0) == 0x90; }
BOOL IsNoteOff(const BYTE message[3]) { return (message[0] & 0xF0) == 0x80; }

}  // namespace

CTrack::CTrack() : m_pattern(new CMemMidiFile)
{
    for (NoteSlot& slot : m_notes)
        slot = {kFreeSlot, 0};
    ForgetSwungNotes();
}

CTrack::~CTrack()
{
    delete m_pattern;
}

void CTrack::SetPattern(CMemMidiFile* pattern)
{
    if (pattern == m_pattern)
        return;
    delete m_pattern;
    m_pattern = pattern;
}

void CTrack::Start(DWORD songTick)
{
    m_loopStart = songTick;
    // The slots are emptied without writing note-offs, so notes still sounding have to be flushed
    // before a start.
    for (NoteSlot& slot : m_notes)
        slot.key = kFreeSlot;
    m_activeNotes = 0;
    ForgetSwungNotes();
    if (!m_pattern || m_pattern->Rewind() != 0) {
        m_loop = 0;
        m_ended = 1;
        return;
    }
    m_ended = 0;
    NextEvent();
}

void CTrack::Restart()
{
    Start(0);
    // The first message becomes due at once, whatever its tick in the pattern. If the start
    // failed, m_ended still keeps GetEvents from handing it out.
    m_nextTick = 0;
}

void CTrack::NextEvent()
{
    DWORD tick = 0;
    if (!m_pattern || m_pattern->ReadEventBytes(tick, m_message) != 0) {
        // A loop of length 0 would hand out the same pass forever: it ends
        // like a pattern that does not loop.
        const BOOL wraps = m_pattern && m_loop == 1 && m_loopLength > 0 && m_pattern->Rewind() == 0 &&
                           m_pattern->ReadEventBytes(tick, m_message) == 0;
        if (!wraps || !EndsBeforeEndedTick(m_loopStart, m_loopLength)) {
            EndPattern();
            return;
        }
        // The reads above already put the next pass's first event in tick and m_message. With a
        // loop start of 960 and a length of 480, an unswung event at 10 now comes at 1440 + 10 =
        // 1450.
        m_loopStart += m_loopLength;
    }
    // Song ticks stay below the ended tick: an event past it never comes,
    // and the sums below can then never wrap (a wrapped tick would be due
    // again and again, and a catch-up to it would never end).
    if (tick >= kEndedTick) {
        EndPattern();
        return;
    }
    const DWORD swung = IsNoteOn(m_message) ? ApplySwing(tick, m_swing) : tick;
    if (!EndsBeforeEndedTick(m_loopStart, swung)) {
        EndPattern();
        return;
    }
    m_nextTick = swung + m_loopStart;
    FinishMessage();
    if (IsNoteOn(m_message) && swung > tick) {
        m_lastSwungNoteOn = m_nextTick;
    } else if (IsNoteOff(m_message)) {
        KeepAfterSwungNoteOn(m_nextTick);
    }
}

BOOL CTrack::EndsBeforeEndedTick(DWORD start, DWORD length)
{
    return static_cast<unsigned long long>(start) + length < kEndedTick;
}

void CTrack::EndPattern()
{
    m_nextTick = kEndedTick;
    m_ended = 1;
}

void CTrack::FinishMessage()
{
    // The clamp has to run first: kRingingNoteOff is 128 and would be cut back to 127 if it were
    // set before.
    if (m_message[2] > 127)
        m_message[2] = 127;
    if (m_noteOffsRing == 1 && IsNoteOff(m_message))
        m_message[2] = kRingingNoteOff;
}

void CTrack::KeepAfterSwungNoteOn(DWORD& tick) const
{
    // A swung note-on at tick 60 pushes a note-off at 55 or 60 to 61, while one at 62 stays.
    if (m_lastSwungNoteOn != kNoSwungNoteOn && tick <= m_lastSwungNoteOn)
        tick = m_lastSwungNoteOn + 1;
}

BOOL CTrack::BeginCall(DWORD& songTick, short& outLength, short& answer, BOOL noteOffsOwed)
{
    outLength = 0;
    answer = 0;
    if (m_timeOffset < 0 && (long long)songTick < -(long long)m_timeOffset)
        return FALSE;
    // For a negative offset the unsigned sum wraps into a subtraction: 1000 with an offset of -200
    // gives 800. The check above keeps the result from passing below zero.
    songTick += DWORD(m_timeOffset);
    if (m_ended == 1 && m_playState != TrackStopPending && !noteOffsOwed) {
        m_playState = TrackIdle;
        answer = -1;
        return FALSE;
    }
    return TRUE;
}

void CTrack::ForceChannel()
{
    if (m_channelOverride == 1)
        m_message[0] = BYTE((m_message[0] & 0xF0) | (m_channel & 0x0F));
}

BOOL CTrack::AppendCurrent(BYTE* buffer, short maxBytes, short& outLength, short& count)
{
    // With a limit of 125 the 42nd message starts at byte 123 and still goes in; at 126 the next
    // is refused and stays loaded for a later call.
    if (outLength > maxBytes)
        return FALSE;
    ForceChannel();
    std::copy(m_message, m_message + 3, buffer + outLength);
    outLength = short(outLength + 3);
    ++count;
    TrackNote(m_message);
    return TRUE;
}

void CTrack::AdvanceSilently(DWORD songTick)
{
    while (m_nextTick <= songTick && m_ended != 1)
        NextEvent();
}

short CTrack::GetEvents(DWORD songTick, BYTE* buffer, short maxBytes, short& outLength)
{
    short answer = 0;
    if (!BeginCall(songTick, outLength, answer))
        return answer;
    short count = 0;
    if (m_playState == TrackStopPending) {
        m_playState = TrackIdle;
        count = FlushNotes(outLength, buffer, maxBytes + 3);
        if (m_stopLetsRing == 1) {
            for (short i = 2; i < outLength; i += 3)
                buffer[i] = kRingingNoteOff;
        }
        return ResultByCount(count);
    }
    while (m_nextTick <= songTick && m_ended != 1) {
        // An idle player drops the due messages but goes on loading, so it keeps its place in the
        // song.
        if (m_playState != TrackIdle && !AppendCurrent(buffer, maxBytes, outLength, count))
            break;
        NextEvent();
    }
    return ResultByCount(count);
}

DWORD CTrack::GetNextNoteTick()
{
    if (IsNoteOn(m_message))
        return m_nextTick;
    return (m_pattern ? m_pattern->GetFirstNoteTime() : 0) + m_loopStart;
}

void CTrack::TrackNote(const BYTE message[3])
{
    const BYTE key = message[1];
    if (key >= kFreeSlot)
        return;
    if (IsNoteOn(message)) {
        for (NoteSlot& slot : m_notes) {
            if (slot.key == kFreeSlot) {
                slot = {key, BYTE(message[0] & 0x0F)};
                ++m_activeNotes;
                return;
            }
        }
    } else if (IsNoteOff(message)) {
        for (NoteSlot& slot : m_notes) {
            if (slot.key == key) {
                slot.key = kFreeSlot;
                --m_activeNotes;
                return;
            }
        }
    }
}

short CTrack::FlushNotes(short& outLength, BYTE* buffer, int capacity)
{
    short count = 0;
    for (NoteSlot& slot : m_notes) {
        if (slot.key == kFreeSlot || outLength + 3 > capacity)
            continue;  // a note whose note-off does not fit stays tracked
        BYTE* out = buffer + outLength;
        out[0] = BYTE(0x80 | slot.channel);
        out[1] = slot.key;
        out[2] = 64;
        outLength = short(outLength + 3);
        ++count;
        slot.key = kFreeSlot;
        --m_activeNotes;
    }
    return count;
}

DWORD CTrack::ApplySwing(DWORD patternTick, WORD amount) const
{
    if (amount == 50 || amount == 0)
        return patternTick;
    const int beats = BarBeats();
    const DWORD bar = DWORD(beats) * TICKS_PER_BEAT;
    const long long p = patternTick % bar;
    const long long half = bar / (2 * beats);
    // With 96 ticks per beat, half is 48 and an amount of 75 gives 25 / 50 * 24 = 12. Note-ons
    // strictly between 24 and 72 of a beat move by that much, so one at 48 comes at 60; amounts
    // from 1 to 49 move them earlier.
    const long long shift = (long long)((amount - 50) / 50.0 * double(half / 2));
    for (int i = 0; i < beats; ++i) {
        const long long centre = half + (long long)i * TICKS_PER_BEAT;
        if (centre - half / 2 < p && p < centre + half / 2)
            return DWORD((long long)patternTick + shift);
    }
    return patternTick;
}
