// Low Pass, High Pass and Band Pass: every sample through the engine's
// two-pole filter.
#include "fxoffline/FilterRenders.h"
#include "fxoffline/RenderPlans.h"

// design goes to the engine as it is: 0 is low pass, 1 band pass and 2 high pass, as the wrappers
// below pass it.
WORD FilterSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int design, double hz,
                  double resonance, double gain)
{
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) {
        return TwoPoleFilterProcess(source, sink, design, static_cast<float>(hz), static_cast<float>(resonance),
                                    static_cast<float>(gain));
    });
}

WORD CDSPRenderer::Filter(CTrk* track, int design, double hz, double resonance, double gain)
{
    // Picks the status text for the design; any value other than 0 or 1 gets the high pass text.
    const UINT status = design == 0 ? 524 : design == 1 ? 527 : 529;
    return RenderTrack(track, SameSizePlan(track, status), [&](CSample* sample, CSample** made) {
        return FilterSample(*this, sample, made, design, hz, resonance, gain);
    });
}

WORD CDSPRenderer::LowPass(CTrk* track, double hz, double resonance, double gain)
{
    return Filter(track, 0, hz, resonance, gain);
}

// High pass is design 2, not 1. The comb filter passes the same 2 for its second stage, so the
// numbers must stay in step.
WORD CDSPRenderer::HighPass(CTrk* track, double hz, double resonance, double gain)
{
    return Filter(track, 2, hz, resonance, gain);
}

WORD CDSPRenderer::BandPass(CTrk* track, double hz, double resonance, double gain)
{
    return Filter(track, 1, hz, resonance, gain);
}
