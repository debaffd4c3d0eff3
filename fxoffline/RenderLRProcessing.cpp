// LR processing: every stereo pair of a track becomes one mono sample.
#include "fxoffline/DSPRenderer.h"

WORD CDSPRenderer::LRProcessing(CTrk*, int) { return kRenderFailed; }
