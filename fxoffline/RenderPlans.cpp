#include "fxoffline/RenderPlans.h"

#include "fxoffline/EffectText.h"
#include "model/Trk.h"

RenderPlan SameSizePlan(CTrk* track, UINT statusId, DWORD extraBytes)
{
    RenderPlan plan;
    plan.statusId = statusId;
    plan.estimate = track ? track->GetPoolSize(1.0) + extraBytes : 0;
    return plan;
}

WORD RenderNoteTimedAtOwnSize(CDSPRenderer& renderer, CTrk* track, UINT statusId, BOOL keepSamples,
                              bool messageOnFailure, const TimedSampleStep& step)
{
    if (!track)
        return kRenderFailed;
    if (!keepSamples && track->SplitNotesIntoSamples(0) != 0) {
        if (messageOnFailure)
            ShowEffectMessage(238);
        return kRenderFailed;
    }
    RenderPlan plan = SameSizePlan(track, statusId);
    plan.repairPairs = false;  // the note-timed frame re-pairs only what it walks plainly
    NoteTiming timing;
    timing.keepSamples = 1;  // split once, here
    return renderer.RenderTrackNoteTimed(track, plan, timing, step);
}
