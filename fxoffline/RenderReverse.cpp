// Reverse: every sample played backwards, and the notes mirrored in the loop
// or moved so that each reversed sample ends where its note began.
#include "engine/ReverseEffect.h"
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RenderPlans.h"
#include "fxoffline/RhythmRenders.h"
#include "model/Trk.h"

namespace {

constexpr UINT kReverseStatus = 740;

}  // namespace

WORD CDSPRenderer::Reverse(CTrk* track, int reverseSamples, int mirrorNotes, int alignNotes)
{
    const WORD result = RenderTrack(track, SameSizePlan(track, kReverseStatus), [&](CSample* sample, CSample** made) -> WORD {
        if (!reverseSamples)
            return CopySampleUnchanged(sample, made);
        return ProcessSampleFaded(sample, made, ReverseProcess);
    });
    if (result != kRenderOk)
        return result;
    track->UpdateSampleLengths();
    CTrack* trigger = track->GetTriggerPart();
    CTrack* accompaniment = track->GetAccompaniment();
    if (mirrorNotes) {
        if (const WORD r = RewriteParts(*track, trigger, accompaniment,
                                        [track](CTrack& part) { return MirrorPattern(*track, part); }))
            return r;
    }
    if (alignNotes)
        return RewriteParts(*track, trigger, accompaniment,
                            [track](CTrack& part) { return AlignReversedNotes(*track, part); });
    return kRenderOk;
}
