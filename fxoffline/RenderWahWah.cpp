// Wah Wah: every sample through the engine's LFO filter sweep, its LFO
// starting where each note falls in time.
#include "fxoffline/FilterRenders.h"
#include "fxoffline/RenderPlans.h"

// The track method hands RenderNoteTimedAtOwnSize a callback, which turns a sample's note time
// into a start phase and passes it to WahWahSample. That wraps the engine's sweep in
// ProcessSampleFaded, which supplies the source and sink objects and takes made for the result.
// The phase travels by pointer down to the engine call.
WORD WahWahSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double centreHz, double resonance,
                  double gain, double lfoHz, double depthHz, int design, float* phase)
{
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) {
        return CurrentNoteTimedProcessors().lfoFilterSweep(
            source, sink, design, static_cast<float>(centreHz), static_cast<float>(resonance),
            static_cast<float>(gain), static_cast<float>(lfoHz), static_cast<float>(depthHz), phase, 0);
    });
}

WORD CDSPRenderer::WahWah(CTrk* track, double centreHz, double resonance, double gain, double lfoHz, double depthHz,
                          int filterType, int keepSamples)
{
    return RenderNoteTimedAtOwnSize(*this, track, 509, keepSamples, true,
                                    [&](CSample* sample, CSample** made, const std::optional<NoteTime>& note) {
                                        // A fresh phase for each callback call, so nothing the
                                        // sweep writes through the pointer can carry over into the
                                        // next sample.
                                        float phase = NoteStartPhase(note, lfoHz);
                                        return WahWahSample(*this, sample, made, centreHz, resonance, gain, lfoHz,
                                                            depthHz, filterType, &phase);
                                    });
}
