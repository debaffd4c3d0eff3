// Volume sweep: a gain ramp over every sample, in place.
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/RenderFeedback.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {
// The gain at g (0..1) of the way: shape 1 reaches the end at half way and
// holds it, shape 2 goes to the end and back, any other is a straight ramp.
double SweepGain(double a, double b, int shape, double g)
{
    switch (shape) {
    case 1: return g < 0.5 ? a + (b - a) * 2.0 * g : b;
    case 2: return g < 0.5 ? a + (b - a) * 2.0 * g : a + (b - a) * 2.0 * (1.0 - g);
    default: return a + (b - a) * g;
    }
}
}  // namespace

WORD CDSPRenderer::VolumeSweep(CTrk* track, double startGain, double endGain, int shape)
{
    RenderWaitCursor cursor;
    for (int i = 0; i < track->GetSampleCount(); ++i)
        VolumeSweepSample(track->GetSample(i), startGain, endGain, shape);
    RepairStereoPairs(track, track->GetSampleCount());
    return kRenderOk;
}

void CDSPRenderer::VolumeSweepSample(CSample* sample, double startGain, double endGain, int shape)
{
    if (!sample || !sample->GetData())
        return;
    auto* values = reinterpret_cast<short*>(sample->GetData());
    const DWORD n = sample->GetDataSize() / 2;
    for (DWORD i = 0; i < n; ++i)
        values[i] = ScaleClamp16(values[i], SweepGain(startGain, endGain, shape, static_cast<double>(i) / n));
}
