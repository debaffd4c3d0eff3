// Pitch shift and the two time stretches.
#include "fxoffline/DSPRenderer.h"

WORD CDSPRenderer::PitchShift(CTrk*, double) { return kRenderFailed; }
WORD CDSPRenderer::TimeStretch(CTrk*, double, int) { return kRenderFailed; }
WORD CDSPRenderer::TimeStretchFast(CTrk*, double, double, int) { return kRenderFailed; }
