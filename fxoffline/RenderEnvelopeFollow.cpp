// Envelope Follow: every sample through the engine's envelope filter.
#include "fxoffline/FilterRenders.h"
#include "fxoffline/RenderPlans.h"

// The filter writes straight to the sink, and a status other than AudioOk leaves *made null, which
// makes RenderSamples give up the whole track.
WORD EnvelopeFollowSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int design, double baseHz,
                          double resonance, double gain, double rangeHz)
{
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) {
        return EnvelopeFilterProcess(source, sink, design, static_cast<float>(baseHz), static_cast<float>(resonance),
                                     static_cast<float>(gain), static_cast<float>(rangeHz));
    });
}

WORD CDSPRenderer::EnvelopeFollow(CTrk* track, double minHz, double resonance, double gain, double maxHz,
                                  int filterType)
{
    // The argument order changes on the way: filterType moves to the front as design, minHz goes
    // in as baseHz and maxHz, unchanged, as rangeHz.
    return RenderTrack(track, SameSizePlan(track, 552), [&](CSample* sample, CSample** made) {
        return EnvelopeFollowSample(*this, sample, made, filterType, minHz, resonance, gain, maxHz);
    });
}
