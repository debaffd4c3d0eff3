// Filter Sweep: every sample through the engine's exponential filter sweep;
// on a track whose notes are split, each note's sample sweeps its own part
// of the range, so that together they sweep once across the pattern.
#include "fxoffline/FilterRenders.h"
#include "fxoffline/RenderPlans.h"
#include "model/Sample.h"

WORD FilterSweepSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double fromHz, double toHz,
                       int designCode, double resonance, double gain)
{
    const int design = designCode == 0 ? 0 : designCode == 1 ? 1 : 2;
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) {
        return CurrentNoteTimedProcessors().expFilterSweep(source, sink, design, static_cast<float>(fromHz),
                                                           static_cast<float>(toHz), static_cast<float>(resonance),
                                                           static_cast<float>(gain));
    });
}

WORD CDSPRenderer::FilterSweep(CTrk* track, double startHz, double endHz, int filterType, double resonance,
                               double gain, int keepSamples)
{
    return RenderNoteTimedAtOwnSize(*this, track, 531, keepSamples, true,
                                    [&](CSample* sample, CSample** made, const std::optional<NoteTime>& note) {
                                        const double duration = sample ? sample->GetDuration() : 0.0;
                                        const SweepRange range = NoteSweepRange(note, duration, startHz, endHz);
                                        return FilterSweepSample(*this, sample, made, range.from, range.to,
                                                                 filterType, resonance, gain);
                                    });
}
