// Chorus: every sample through the engine's chorus.
#include "fxoffline/FilterRenders.h"
#include "fxoffline/RenderPlans.h"

// ProcessSampleFaded opens the source and sink around the lambda and, only if it returns AudioOk,
// clones the sink into *made with a faded tail. The delay line is made from that source, so each
// sample starts with a fresh one. voices is cut to a whole number: 2.9 runs as 2.
WORD ChorusSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double voices, double lfoHz,
                  double variation, double delay, double feedback)
{
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) -> AudioError {
        DelayBuffer* line = ChorusBufferNew(source, static_cast<float>(delay));
        if (!line)
            return AudioOutOfMemory;
        const AudioError status =
            ChorusProcess(line, source, sink, static_cast<int>(voices), static_cast<float>(feedback),
                          static_cast<float>(delay), static_cast<float>(variation), static_cast<float>(lfoHz), 2, 1);
        // Freed before status is returned, so a failed ChorusProcess releases it too.
        ChorusBufferFree(line);
        return status;
    });
}

WORD CDSPRenderer::Chorus(CTrk* track, double voices, double lfoHz, double amplitude, double delay, double feedback)
{
    return RenderTrack(track, SameSizePlan(track, 538), [&](CSample* sample, CSample** made) {
        return ChorusSample(*this, sample, made, voices, lfoHz, amplitude, delay, feedback);
    });
}
