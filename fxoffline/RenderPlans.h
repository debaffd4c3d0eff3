#pragma once
// Plans of the renders whose samples keep their size, and the start of the
// note-timed renders (Flange, Wah Wah, Filter Sweep): their notes are split
// into samples before the pool estimate is taken, so the new pool is sized
// for the samples the render will really replace.
#include "fxoffline/DSPRenderer.h"

// A plan with the status text and an estimate of size(1.0) plus extra bytes.
RenderPlan SameSizePlan(CTrk* track, UINT statusId, DWORD extraBytes = 0);

// Splits the track's notes into samples unless they are kept or the track
// has none (a split would leave it without samples): 0, or 0xFFFF after the
// internal-error message when asked.
WORD SplitNotesForTiming(CTrk* track, BOOL keepSamples, bool messageOnFailure);

// Splits the track's notes into samples unless they are kept, then runs the
// note-timed frame with the status text at size(1.0) of the split track. A
// failed split shows the internal-error message when asked and fails.
WORD RenderNoteTimedAtOwnSize(CDSPRenderer& renderer, CTrk* track, UINT statusId, BOOL keepSamples,
                              bool messageOnFailure, const TimedSampleStep& step);
