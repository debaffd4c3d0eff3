// Beat Twister: every sample shifted by a random number of semitones (and
// stretched back to its length when asked), then the notes twisted.
#include <algorithm>
#include <cmath>

#include "fxoffline/DSPRenderer.h"
#include "fxoffline/EffectRandom.h"
#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RhythmRenders.h"
#include "model/Sample.h"
#include "model/Trk.h"
#include "util/LevelMath.h"

namespace {

constexpr UINT kBeatTwisterStatus = 744;

}  // namespace

WORD CDSPRenderer::BeatTwister(CTrk* track, int shuffle, double timeRange, double pitchUp, double pitchDown,
                               double volumeFloor, int stretchFlag)
{
    if (pitchUp > 0.0 || pitchDown > 0.0) {
        const double widest = SemitonesToRatio(static_cast<float>(std::max(pitchUp, pitchDown)));
        RenderPlan plan;
        plan.statusId = kBeatTwisterStatus;
        plan.estimate = PoolEstimate(track, widest, stretchFlag ? 2.0 : 1.2);
        // Each half of a stereo pair gets its own shift, so the pairs are not bound again.
        plan.repairPairs = false;
        const WORD result = RenderTrack(track, plan, [&](CSample* sample, CSample** made) -> WORD {
            const double semitones = std::trunc((pitchUp + pitchDown) * EffectRandomUnit() - pitchDown);
            const double ratio = SemitonesToRatio(static_cast<float>(semitones));
            CSample* shifted = nullptr;
            if (PitchShiftSample(sample, &shifted, 1.0 / ratio) != kRenderOk)
                return kRenderFailed;
            if (!stretchFlag) {
                *made = shifted;
                return kRenderOk;
            }
            // Stretched back by the same ratio, the sample keeps its length.
            const WORD stretched = TimeStretchSample(shifted, made, ratio, 1);
            delete shifted;
            return stretched;
        });
        if (result != kRenderOk)
            return result;
    }
    CTrack* accompaniment = track->GetAccompaniment();
    CTrack* trigger = track->GetTriggerPart();
    if (const WORD result = RewriteParts(*track, accompaniment, trigger, [&](CTrack& part) {
            return BeatTwistPattern(part, shuffle, timeRange, volumeFloor);
        }))
        return result;
    accompaniment->SetNoteOffsRing(1);
    trigger->SetNoteOffsRing(1);
    track->SetNotesSplit(0);
    return kRenderOk;
}
