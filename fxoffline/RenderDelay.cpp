// Delay: every sample through the engine's feedback echo, ringing on after
// its note.
#include "engine/OfflineEcho.h"
#include "fxoffline/DelayRenders.h"
#include "fxoffline/RenderPlans.h"

// The echo line lives for this one call, so nothing rings over from one sample into the next. It
// is freed whether or not EchoProcess succeeds.
AudioError EchoRender(AudioObject* source, AudioObject* destination, double delay, double wet, double feedback,
                      double tailSeconds)
{
    EchoLine* line = EchoLineNew(source, static_cast<float>(delay));
    if (!line)
        return AudioOutOfMemory;
    const AudioError status = EchoProcess(line, source, destination, static_cast<float>(wet),
                                          static_cast<float>(feedback), 1, kEchoThreshold,
                                          static_cast<float>(tailSeconds));
    EchoLineFree(line);
    return status;
}

// The clone takes its length from what the echo wrote to the sink, so the tail becomes part of the
// new sample before its end is faded.
WORD DelaySample(CDSPRenderer& renderer, CSample* sample, CSample** made, double delay, double wet,
                 double feedback, double tailSeconds)
{
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) {
        return EchoRender(source, sink, delay, wet, feedback, tailSeconds);
    });
}

WORD CDSPRenderer::Delay(CTrk* track, double seconds, double wet, double feedback)
{
    // The pool estimate and the render below must use the same tail seconds, or the estimate no
    // longer matches what the samples grow to.
    RenderPlan plan = SameSizePlan(track, 480, EchoTailBytes(*this, track, seconds, feedback, kEchoTailSeconds));
    plan.finishLengthChange = true;
    return RenderTrack(track, plan, [&](CSample* sample, CSample** made) {
        return DelaySample(*this, sample, made, seconds, wet, feedback, kEchoTailSeconds);
    });
}
