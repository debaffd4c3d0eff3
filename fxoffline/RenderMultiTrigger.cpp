// Multi-Trigger (and MIDI Delay): the samples copied unchanged into the
// track's new pool, then echoes of every note written into its patterns.
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RenderPlans.h"
#include "fxoffline/RhythmRenders.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

constexpr UINT kMidiProcessingStatus = 736;
// The effect offers at most 20 echoes a note; a stored count far beyond
// that (a damaged or hostile file) would write billions of messages.
constexpr int kMostTriggers = 127;

}  // namespace

WORD CopySampleUnchanged(CSample* sample, CSample** made)
{
    if (!sample)
        return kRenderFailed;
    *made = sample->Clone(nullptr, 0, FALSE);
    return *made ? kRenderOk : kRenderFailed;
}

WORD CopySamplesToPool(CDSPRenderer& renderer, CTrk& track, DWORD extraBytes)
{
    return renderer.RenderTrack(&track, SameSizePlan(&track, kMidiProcessingStatus, extraBytes), CopySampleUnchanged);
}

WORD CDSPRenderer::MultiTrigger(CTrk* track, int delayTicks, double decay, int count, int tailMode,
                                int velocityMode, int timeMode)
{
    if (count < 0 || count > kMostTriggers)
        return kRenderFailed;
    const DWORD extra = EstimatePatternBytes(*track->GetAccompaniment(), count) +
                        EstimatePatternBytes(*track->GetTriggerPart(), count);
    // A refused pool stops here: the patterns are never rewritten in another pool.
    if (const WORD result = CopySamplesToPool(*this, *track, extra))
        return result;
    // The copy rebuilt the parts in the new pool.
    CTrack* accompaniment = track->GetAccompaniment();
    CTrack* trigger = track->GetTriggerPart();
    if (const WORD result = RewriteParts(*track, accompaniment, trigger, [&](CTrack& part) {
            return MultiTriggerPattern(part, delayTicks, decay, count, tailMode, velocityMode, timeMode);
        }))
        return result;
    if (tailMode == 1)
        trigger->SetLoopLengthFromPattern();
    accompaniment->SetNoteOffsRing(1);
    trigger->SetNoteOffsRing(1);
    track->SetNotesSplit(0);
    return kRenderOk;
}
