// Flange: every sample, read at half level, through the engine's flanger,
// its LFO starting where each note falls in time.
#include "fxoffline/FilterRenders.h"
#include "fxoffline/RenderPlans.h"
#include "fxoffline/ScaledSource.h"
#include "model/Sample.h"

// phase is passed by pointer to the engine's flanger as its LFO position, so the caller must set
// it before the call and keep it alive throughout.
WORD FlangeSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double lfoHz, double depth,
                  double delay, double feedback, float* phase)
{
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) -> AudioError {
        // Halved so that the flanger's two voices together stay within range.
        AudioObjectPtr halved = ScaledSource(source, 0.5);
        if (!halved)
            return AudioOutOfMemory;
        // Built from the halved source, not the original. It is freed inside the lambda, before
        // halved goes out of scope and closes its object.
        DelayBuffer* line = DelayBufferNew(halved.get(), static_cast<float>(depth), static_cast<float>(delay));
        if (!line)
            return AudioOutOfMemory;
        // Fetched anew for every sample, so the flanger current at that moment is the one that
        // runs.
        const AudioError status = CurrentNoteTimedProcessors().flanger(
            line, halved.get(), sink, static_cast<float>(feedback), static_cast<float>(depth),
            static_cast<float>(delay), static_cast<float>(lfoHz), phase, 0, 1);
        DelayBufferFree(line);
        return status;
    });
}

WORD CDSPRenderer::Flange(CTrk* track, double lfoHz, double depth, double delay, double feedback, int keepSamples)
{
    return RenderNoteTimedAtOwnSize(*this, track, 547, keepSamples, false,
                                    [&](CSample* sample, CSample** made, const std::optional<NoteTime>& note) {
                                        // A fresh phase for each sample, worked out from its note
                                        // and the LFO rate; what the flanger leaves in it does not
                                        // carry into the next sample.
                                        float phase = NoteStartPhase(note, lfoHz);
                                        return FlangeSample(*this, sample, made, lfoHz, depth, delay, feedback,
                                                            &phase);
                                    });
}
