#include "fxoffline/RenderPlans.h"

#include "fxoffline/EffectText.h"
#include "model/MemMidiFile.h"
#include "model/Trk.h"

RenderPlan SameSizePlan(CTrk* track, UINT statusId, DWORD extraBytes)
{
    RenderPlan plan;
    plan.statusId = statusId;
    plan.estimate = track ? track->GetPoolSize(1.0) + extraBytes : 0;
    return plan;
}

namespace {
// Note-ons of both pattern parts: a split of a track without any would
// leave it without samples.
bool HasNotes(CTrk& track)
{
    for (CTrack* part : {static_cast<CTrack*>(track.GetTriggerPart()), track.GetAccompaniment()})
        if (part && part->GetPattern() && part->GetPattern()->CountNoteOns(0) > 0)
            return true;
    return false;
}
}  // namespace

WORD SplitNotesForTiming(CTrk* track, BOOL keepSamples, bool messageOnFailure)
{
    if (!track)
        return kRenderFailed;
    if (keepSamples || !HasNotes(*track) || track->SplitNotesIntoSamples(0) == 0)
        return kRenderOk;
    if (messageOnFailure)
        ShowEffectMessage(238);
    return kRenderFailed;
}

WORD RenderNoteTimedAtOwnSize(CDSPRenderer& renderer, CTrk* track, UINT statusId, BOOL keepSamples,
                              bool messageOnFailure, const TimedSampleStep& step)
{
    if (SplitNotesForTiming(track, keepSamples, messageOnFailure) != kRenderOk)
        return kRenderFailed;
    RenderPlan plan = SameSizePlan(track, statusId);
    plan.repairPairs = false;  // the note-timed frame re-pairs only what it walks plainly
    NoteTiming timing;
    timing.keepSamples = 1;  // split once, here
    return renderer.RenderTrackNoteTimed(track, plan, timing, step);
}
