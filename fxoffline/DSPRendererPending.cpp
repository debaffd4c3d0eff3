// Renders not built yet: each fails until its own file replaces it.
#include "fxoffline/DSPRenderer.h"

WORD CDSPRenderer::TimeAdapter(CTrk*, double, int, int, float) { return kRenderFailed; }
WORD CDSPRenderer::BeatTwister(CTrk*, int, double, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::Chopper(CTrk*, double, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::ChopperSweep(CTrk*, double, double, double, double, double, int) { return kRenderFailed; }
WORD CDSPRenderer::Reverse(CTrk*, int, int, int) { return kRenderFailed; }
WORD CDSPRenderer::MultiTrigger(CTrk*, int, double, int, int, int, int) { return kRenderFailed; }
