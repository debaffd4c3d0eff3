#pragma once
// The rewrite every MIDI render does to a pattern part: read its messages as
// timed records, let the render change, drop or add records, then write them
// back sorted by time as a new pattern stream.
#include <functional>
#include <vector>

#include "fxoffline/TimedMidiMessage.h"

class CTrack;
class CTrk;

// Every message of the part's pattern in stream order; empty when the part
// has no pattern or the pattern holds no events.
std::vector<TimedMidiMessage> ReadPatternMessages(CTrack& part);

// By time, compared as unsigned numbers; equal times keep their order.
void SortMessagesByTime(std::vector<TimedMidiMessage>& records);

// Sorts the records and makes a new stream of them, from the current pool,
// the part's pattern. 0, or 0xFFFF with the old pattern kept when the new
// stream cannot be made.
WORD WritePatternMessages(CTrack& part, std::vector<TimedMidiMessage>& records);

// Runs a rewrite on two parts of the track in turn, with the track's own
// pool current (its patterns must never live in another pool); the first
// failure stops it and is returned.
WORD RewriteParts(CTrk& track, CTrack* first, CTrack* second, const std::function<WORD(CTrack& part)>& rewrite);

// Whether a record is a note-on, or a note-on or note-off (by status nibble).
inline bool IsNoteOnMessage(const TimedMidiMessage& m) { return (m.status & 0xF0) == 0x90; }
inline bool IsNoteMessage(const TimedMidiMessage& m)
{
    return (m.status & 0xF0) == 0x90 || (m.status & 0xF0) == 0x80;
}
