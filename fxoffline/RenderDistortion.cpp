// Distortion: every sample through the engine's gain and clip.
#include "engine/DistortionEffect.h"
#include "fxoffline/FilterRenders.h"
#include "fxoffline/RenderPlans.h"

// drive and level go to the engine in that order, and its status alone decides whether the sink is
// cloned into *made.
WORD DistortionSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double drive, double level)
{
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) {
        return GainClipProcess(source, sink, static_cast<float>(drive), static_cast<float>(level));
    });
}

WORD CDSPRenderer::Distortion(CTrk* track, double overdrive, double gain)
{
    // No length change is asked for in the plan: nothing here rings on after the sample.
    return RenderTrack(track, SameSizePlan(track, 522), [&](CSample* sample, CSample** made) {
        return DistortionSample(*this, sample, made, overdrive, gain);
    });
}
