// Starting values of the note-timed renders, and the processors they call.
#include <cmath>

#include "fxoffline/FilterRenders.h"

NoteTimedProcessors& CurrentNoteTimedProcessors()
{
    static NoteTimedProcessors processors;
    return processors;
}

float NoteStartPhase(const std::optional<NoteTime>& note, double lfoHz)
{
    if (!note)
        return 1.570796327f;
    // Only the fraction of a turn counts: at 2 Hz a note at 0.75 s is 1.5 turns in, so the phase
    // is half a turn, about 3.14.
    const double turns = note->seconds * lfoHz;
    return static_cast<float>(6.283185307 * (turns - std::floor(turns)));
}

SweepRange NoteSweepRange(const std::optional<NoteTime>& note, double durationSeconds, double startHz,
                          double endHz)
{
    if (!note)
        return {startHz, endHz};
    // A pattern length of 0 counts as one second, which avoids dividing by zero. From 100 to 1100
    // Hz over 4 s, a 0.5 s sample at 1 s covers 350 to 475 Hz.
    const double length = note->patternSeconds != 0.0 ? note->patternSeconds : 1.0;
    const double span = endHz - startHz;
    return {startHz + span * note->seconds / length, startHz + span * (note->seconds + durationSeconds) / length};
}
