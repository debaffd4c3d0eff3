// Time Adapter: the track's patterns scaled in time by a factor, and its
// samples resampled or stretched to the new tempo.
#include <cmath>

#include "fxoffline/DSPRenderer.h"
#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RhythmRenders.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

constexpr UINT kTimeAdapterStatus = 745;

}  // namespace

WORD CDSPRenderer::TimeAdapter(CTrk* track, double factor, int pitchFlag, int stretchFlag, float tempo)
{
    if (!(factor > 0.0))
        return kRenderFailed;
    if (pitchFlag || stretchFlag) {
        // Without a tempo the track's own is meant, as applying an effect does.
        const double target = tempo > 0.0f ? tempo : track->GetTempo();
        const double f = factor * track->GetTempo() / target;
        if (!(f > 0.0) || !std::isfinite(f))
            return kRenderFailed;
        RenderPlan plan;
        plan.statusId = kTimeAdapterStatus;
        plan.estimate = PoolEstimate(track, f < 1.0 ? 1.0 / f : f, 1.2);
        const WORD result = RenderTrack(track, plan, [&](CSample* sample, CSample** made) -> WORD {
            const WORD step = pitchFlag ? PitchShiftSample(sample, made, f) : TimeStretchSample(sample, made, f, 1);
            if (step != kRenderOk)
                return kRenderFailed;
            (*made)->m_loopTicks = static_cast<DWORD>((*made)->m_loopTicks * f);
            (*made)->m_beatSync = 0;
            return kRenderOk;
        });
        if (result != kRenderOk)
            return result;
    } else if (GetShowProgress()) {
        ShowEffectStatus(kTimeAdapterStatus);
    }
    return RewriteParts(*track, track->GetAccompaniment(), track->GetTriggerPart(),
                        [factor](CTrack& part) { return TimeAdaptPattern(part, factor); });
}
