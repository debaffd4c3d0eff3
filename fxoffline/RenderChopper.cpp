// Chopper and Chopper Sweep: a repeating volume gate over every sample. The
// chopper's gate follows each note's start when the notes are split, so
// every note is chopped in time with the pattern.
#include <cmath>

#include "engine/GateEffect.h"
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/RenderPlans.h"
#include "model/Trk.h"

namespace {

constexpr UINT kChopperStatus = 738;
constexpr UINT kChopperSweepStatus = 739;

}  // namespace

WORD CDSPRenderer::Chopper(CTrk* track, double ramp, double hold, double silence, double level, int keepSamples)
{
    const double period = 2.0 * ramp + hold + silence;
    return RenderNoteTimedAtOwnSize(
        *this, track, kChopperStatus, keepSamples, false,
        [&](CSample* sample, CSample** made, const std::optional<NoteTime>& note) {
            // Where in its cycle the gate stands when the note starts.
            double offset = 0.0;
            if (note && period > 0.0) {
                const double cycles = note->seconds / period;
                offset = period * (cycles - std::floor(cycles));
            }
            return ProcessSampleFaded(sample, made, [&](AudioObject* src, AudioObject* dst) {
                return GateProcess(src, dst, float(level), float(ramp), float(hold), float(ramp), float(silence),
                                   float(offset));
            });
        });
}

WORD CDSPRenderer::ChopperSweep(CTrk* track, double startPeriod, double endPeriod, double rampFraction,
                                double silenceFraction, double level, int)
{
    return RenderTrack(track, SameSizePlan(track, kChopperSweepStatus), [&](CSample* sample, CSample** made) {
        return ProcessSampleFaded(sample, made, [&](AudioObject* src, AudioObject* dst) {
            return GateSweepProcess(src, dst, float(level), float(startPeriod), float(endPeriod),
                                    float(rampFraction), float(silenceFraction));
        });
    });
}
