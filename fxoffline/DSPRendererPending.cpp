// Renders not built yet: each fails until its own file replaces it.
#include "fxoffline/DSPRenderer.h"

WORD CDSPRenderer::Flange(CTrk*, double, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::Chorus(CTrk*, double, double, double, double, double) { return kRenderFailed; }
WORD CDSPRenderer::WahWah(CTrk*, double, double, double, double, double, int, int) { return kRenderFailed; }
WORD CDSPRenderer::Distortion(CTrk*, double, double) { return kRenderFailed; }
WORD CDSPRenderer::LowPass(CTrk*, double, double, double) { return kRenderFailed; }
WORD CDSPRenderer::HighPass(CTrk*, double, double, double) { return kRenderFailed; }
WORD CDSPRenderer::BandPass(CTrk*, double, double, double) { return kRenderFailed; }
WORD CDSPRenderer::Filter(CTrk*, int, double, double, double) { return kRenderFailed; }
WORD CDSPRenderer::FilterSweep(CTrk*, double, double, int, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::EnvelopeFollow(CTrk*, double, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::MultiFilterSweep(CTrk*, double, double, double, int, double, int) { return kRenderFailed; }
WORD CDSPRenderer::Delay(CTrk*, double, double, double) { return kRenderFailed; }
WORD CDSPRenderer::Reverb(CTrk*, int, double, double, double, double, double, double, double) { return kRenderFailed; }
WORD CDSPRenderer::Chordinator(CTrk*, int, const double*, double, double) { return kRenderFailed; }
WORD CDSPRenderer::CombFilter(CTrk*, int, const double*, double, double, double) { return kRenderFailed; }
WORD CDSPRenderer::PitchedDelay(CTrk*, double, double, int, const double*) { return kRenderFailed; }
WORD CDSPRenderer::DelaySweep(CTrk*, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::TimeAdapter(CTrk*, double, int, int, float) { return kRenderFailed; }
WORD CDSPRenderer::BeatTwister(CTrk*, int, double, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::Chopper(CTrk*, double, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::ChopperSweep(CTrk*, double, double, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::Reverse(CTrk*, int, int, int) { return kRenderFailed; }
WORD CDSPRenderer::MultiTrigger(CTrk*, int, double, int, int, int, int) { return kRenderFailed; }
