// Volume sweep: a gain ramp over every sample, in place.
#include "fxoffline/DSPRenderer.h"

WORD CDSPRenderer::VolumeSweep(CTrk*, double, double, int) { return kRenderFailed; }
