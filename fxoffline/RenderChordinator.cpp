// Chordinator: a bank of echoes, each one period of a note long, so that
// with high feedback every voice rings at its pitch and the voices form a
// chord.
#include "fxoffline/DelayRenders.h"
#include "fxoffline/RenderPlans.h"

WORD ChordinatorSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int count,
                       const double* frequencies, double feedback, double gain)
{
    return RenderVoices(renderer, sample, made, count, 1, gain, 0.33f, [&](int i, AudioObject* source) -> AudioError {
        if (!IsPitch(frequencies[i]))
            return AudioOk;  // its extra input stays silent
        const float period = static_cast<float>(1.0 / frequencies[i]);
        AudioObject* voice = static_cast<AudioObject*>(PtrListGet(renderer.ExtraOutputs(), i));
        AudioError status = EchoRender(source, voice, period, gain, feedback, kEchoTailSeconds);
        if (status == AudioOk)
            status = FeedOutputToInput(renderer, i, i);
        return status;
    });
}

WORD CDSPRenderer::Chordinator(CTrk* track, int count, const double* frequencies, double feedback, double gain)
{
    if (!frequencies || count < 1)
        return kRenderFailed;
    double longest = 0.0;
    for (int i = 0; i < count; ++i)
        if (IsPitch(frequencies[i]) && 1.0 / frequencies[i] > longest)
            longest = 1.0 / frequencies[i];
    const float longestPeriod = static_cast<float>(longest);
    const RenderPlan plan =
        SameSizePlan(track, 742, EchoTailBytes(*this, track, longestPeriod, feedback, kEchoTailSeconds));
    return RenderTrack(track, plan, [&](CSample* sample, CSample** made) {
        return ChordinatorSample(*this, sample, made, count, frequencies, feedback, gain);
    });
}
