// Multi Filter Sweep: four band-pass sweeps over copies of the track,
// summed, then mixed with the track by the wet/dry mix.
#include <cmath>
#include <cstring>
#include <memory>

#include "fxoffline/FilterRenders.h"
#include "fxoffline/RenderPlans.h"
#include "fxoffline/ScaledSource.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

// The start and end frequency of the four band-pass sweeps. Slot 0 goes to the copy that collects
// the sum, slots 1 to 3 to copies added to it.
struct Sweeps {
    SweepRange range[4];
};

// With a = 100 and b = 8000, spread 0 gives four adjoining upward bands: 100 to 2000, 2000 to
// 4000, 4000 to 6000, 6000 to 8000. Spread 1 crosses an upward and a downward sweep in 100 to 2000
// and again in 2000 to 8000. Any other value does the same with the downward sweeps 1.25 times
// higher: 2500 to 125 and 10000 to 2500.
Sweeps SweepsForSpread(int spread, double a, double b)
{
    switch (spread) {
    case 0:
        return {{{a, b * 0.25}, {b * 0.25, b * 0.5}, {b * 0.5, b * 0.75}, {b * 0.75, b}}};
    case 1:
        return {{{a, b * 0.25}, {b * 0.25, a}, {b * 0.25, b}, {b, b * 0.25}}};
    default:
        return {{{a, b * 0.25}, {b * 0.3125, a * 1.25}, {b * 0.25, b}, {b * 1.25, b * 0.3125}}};
    }
}

using TrkPtr = std::unique_ptr<CTrk>;

// A copy that holds every sample of the track, or none.
TrkPtr WholeCopy(CTrk* track)
{
    TrkPtr copy(track->Clone());
    // MixTracks pairs samples by index and takes the count from its target, so a copy with fewer
    // samples cannot be used.
    if (copy && copy->GetSampleCount() != track->GetSampleCount())
        copy.reset();
    return copy;
}

}  // namespace

// Mixes b into a in place; b is only read. Samples without data or of different bit depths are
// skipped, and values of a beyond the shorter length keep their level.
void MixSamples(CSample* a, CSample* b, double weight)
{
    if (!a || !b || !a->GetData() || !b->GetData() || a->GetBits() != b->GetBits())
        return;
    // The louder side stays at full gain and only the other is lowered: weight 0.5 gives 1 and 1,
    // 0.75 gives 1 and 0.5, 0.25 gives 0.5 and 1.
    const double own = weight >= 0.5 ? 1.0 : 2.0 * weight;
    const double other = weight >= 0.5 ? 2.0 - 2.0 * weight : 1.0;
    const DWORD count = a->GetSampleCount() < b->GetSampleCount() ? a->GetSampleCount() : b->GetSampleCount();
    if (a->GetBits() == 16) {
        for (DWORD i = 0; i < count; ++i) {
            short x, y;
            std::memcpy(&x, a->GetData() + 2 * i, 2);
            std::memcpy(&y, b->GetData() + 2 * i, 2);
            x = static_cast<short>(ClampToBits(x * own + y * other, 16));
            std::memcpy(a->GetData() + 2 * i, &x, 2);
        }
    } else {
        for (DWORD i = 0; i < count; ++i) {
            // 8-bit values are unsigned around 128, so the midpoint comes off before scaling and
            // goes back after the clamp.
            const double sum = (a->GetData()[i] - 128) * own + (b->GetData()[i] - 128) * other;
            a->GetData()[i] = static_cast<BYTE>(ClampToBits(sum, 8) + 128);
        }
    }
}

WORD MixTracks(CTrk* target, CTrk* other, double weight)
{
    const int count = target->GetSampleCount();
    for (int i = 0; i < count; ++i)
        MixSamples(target->GetSample(i), other->GetSample(i), weight);
    CDSPRenderer::RepairStereoPairs(target, count);
    return kRenderOk;
}

WORD CDSPRenderer::MultiFilterSweep(CTrk* track, double startHz, double endHz, double resonance, int spread,
                                    double mix, int keepSamples)
{
    if (!track)
        return kRenderFailed;
    const Sweeps sweeps = SweepsForSpread(spread, startHz, endHz);
    // The split must come before the copies are made, so that all of them share the track's sample
    // list.
    if (SplitNotesForTiming(track, keepSamples, true) != kRenderOk)
        return kRenderFailed;
    // The track is split now (or kept as it is): the copies keep their samples.
    TrkPtr summed = WholeCopy(track);
    if (!summed || FilterSweep(summed.get(), sweeps.range[0].from, sweeps.range[0].to, 1, resonance, 0.5, 1))
        return kRenderFailed;
    for (int k = 1; k < 4; ++k) {
        TrkPtr next = WholeCopy(track);
        if (!next || FilterSweep(next.get(), sweeps.range[k].from, sweeps.range[k].to, 1, resonance, 0.5, 1))
            return kRenderFailed;
        // Weight 0.5 is a plain sum at full gain, clamped after each addition.
        MixTracks(summed.get(), next.get(), 0.5);
    }
    // The track's samples change only here, after all four sweeps succeeded. A mix of 0.25 gives
    // weight 0.75: the track at full level, the sweeps at half.
    return MixTracks(track, summed.get(), 1.0 - mix);
}
