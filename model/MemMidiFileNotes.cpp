// Pattern streams: searches over the notes of a pattern.
#include "model/MemMidiFile.h"

#include <algorithm>

namespace {

BOOL IsNoteOn(const BYTE message[3]) { return (message[0] & 0xF0) == 0x90; }
BOOL IsNoteOff(const BYTE message[3]) { return (message[0] & 0xF0) == 0x80; }

// A tick on a bar line stays there and a tick past it moves to the next one. The sum is done in 64
// bits so that it cannot wrap near the top of the DWORD range.
DWORD RoundUpToBar(DWORD tick)
{
    return DWORD((tick + (unsigned long long)TICKS_PER_BAR - 1) / TICKS_PER_BAR * TICKS_PER_BAR);
}

}  // namespace

// Moves the position past what it reads, so callers that must keep their place save and restore
// it. lastTick is the fallback when no event follows, and noteOn is written only on a match.
// Velocity is not looked at.
DWORD CMemMidiFile::FindNoteOn(DWORD lastTick, BYTE* noteOn)
{
    DWORD tick = 0;
    BYTE message[3] = {0, 0, 0};
    while (ReadEventBytes(tick, message) == 0) {
        lastTick = tick;
        if (IsNoteOn(message)) {
            if (noteOn)
                std::copy(message, message + 3, noteOn);
            return tick;
        }
    }
    return RoundUpToBar(lastTick);
}

DWORD CMemMidiFile::GetLength()
{
    DWORD last = 0;
    if (Rewind() != 0)
        return 0;
    DWORD tick = 0;
    BYTE message[3] = {0, 0, 0};
    while (ReadEventBytes(tick, message) == 0)
        last = tick;
    return last;
}

DWORD CMemMidiFile::GetFirstNoteTime()
{
    const DWORD saved = m_nPosition;
    const DWORD tick = FindNoteOn(0, nullptr);
    m_nPosition = saved;
    return tick;
}

DWORD CMemMidiFile::GetFirstNote(BYTE& status, BYTE& key, BYTE& velocity)
{
    const DWORD saved = m_nPosition;
    // Stays zero when no note-on is found, which gives the caller three zero bytes.
    BYTE message[3] = {0, 0, 0};
    Rewind();
    const DWORD tick = FindNoteOn(0, message);
    m_nPosition = saved;
    status = message[0];
    key = message[1];
    velocity = message[2];
    return tick;
}

WORD CMemMidiFile::CountNoteOns(DWORD untilTick)
{
    WORD count = 0;
    if (Rewind() != 0)
        return 0;
    DWORD tick = 0;
    BYTE message[3] = {0, 0, 0};
    while (ReadEventBytes(tick, message) == 0) {
        // A note exactly at untilTick still counts. Stopping at the first later event relies on
        // the events being in rising tick order.
        if (untilTick != 0 && tick > untilTick)
            break;
        if (IsNoteOn(message))
            ++count;
    }
    return count;
}

// Without matchNoteOff the length runs to the next note-on of any key: from 480 to 720 it is 240,
// and 0 for two notes on one tick. With it, the length runs to the first note-off of the same key,
// whatever its channel.
short CMemMidiFile::ReadNextNote(DWORD& tick, DWORD& length, BYTE& key, BOOL matchNoteOff)
{
    BYTE message[3] = {0, 0, 0};
    do {
        if (ReadEventBytes(tick, message) != 0)
            return kMidiEndOfEvents;
    } while (!IsNoteOn(message));
    key = message[1];
    const DWORD afterNoteOn = m_nPosition;
    if (!matchNoteOff) {
        // With nothing after it, the note lasts to the end of its bar.
        length = FindNoteOn(tick, nullptr) - tick;
        m_nPosition = afterNoteOn;
        return 0;
    }
    DWORD offTick = 0;
    while (ReadEventBytes(offTick, message) == 0) {
        if (IsNoteOff(message) && message[1] == key) {
            length = offTick - tick;
            // Goes back to just behind the note-on, so notes that begin before this one ends are
            // still found by the next call.
            m_nPosition = afterNoteOn;
            return 0;
        }
    }
    // No note-off was found, so the last event's tick ends the note. The added 1 gives a note that
    // is itself the last event a length of 1.
    length = GetLength() - tick + 1;
    return 0;
}

short CMemMidiFile::GetNoteOnTimes(CDWordArray& ticks, DWORD untilTick)
{
    // Counting moves the position, so a rewind must come before the second pass. Ticks are added
    // to what the array already holds.
    const WORD count = CountNoteOns(untilTick);
    Rewind();
    for (WORD i = 0; i < count; ++i) {
        DWORD tick = 0, length = 0;
        BYTE key = 0;
        if (ReadNextNote(tick, length, key, FALSE) != 0)
            return -1;
        ticks.Add(tick);
    }
    return 0;
}

double CMemMidiFile::GetVelocityGain()
{
    int highest = 0;
    if (Rewind() == 0) {
        DWORD tick = 0;
        BYTE message[3] = {0, 0, 0};
        // Stops early at 127, where the gain is 1.0 anyway. A highest velocity of 100 gives 1.27.
        while (highest < 127 && ReadEventBytes(tick, message) == 0) {
            if (IsNoteOn(message) && message[2] > highest)
                highest = message[2];
        }
    }
    return highest == 0 || highest == 127 ? 1.0 : 127.0 / highest;
}
