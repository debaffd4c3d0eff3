// Reverb: every sample through the engine's delay bank, ringing on after
// its note.
#include "engine/DelayBank.h"
#include "fxoffline/DelayRenders.h"
#include "fxoffline/RenderPlans.h"

// Builds a delay bank for this one source, runs it into the destination and frees it whether or
// not processing succeeded. Because the bank is new on each call, no ringing carries over from one
// sample to the next. A bank that cannot be made is reported as out of memory.
AudioError ReverbRender(AudioObject* source, AudioObject* destination, int count, double firstDelay,
                        double delayRatio, double wet, double lineGain, double gainRatio, double tailSeconds,
                        double dampingHz)
{
    DelayBank* bank =
        DelayBankNewGeometric(source, count, static_cast<float>(firstDelay), static_cast<float>(delayRatio));
    if (!bank)
        return AudioOutOfMemory;
    const AudioError status = DelayBankProcessGeometric(
        bank, source, destination, static_cast<float>(wet), static_cast<float>(lineGain),
        static_cast<float>(gainRatio), 1, kReverbThreshold, static_cast<float>(tailSeconds),
        static_cast<float>(dampingHz));
    DelayBankFree(bank);
    return status;
}

WORD ReverbSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int count, double firstDelay,
                  double delayRatio, double wet, double lineGain, double gainRatio, double tailSeconds,
                  double dampingHz)
{
    // The bank runs inside the renderer's faded frame, which supplies the source and the sink.
    return renderer.ProcessSampleFaded(sample, made, [&](AudioObject* source, AudioObject* sink) {
        return ReverbRender(source, sink, count, firstDelay, delayRatio, wet, lineGain, gainRatio, tailSeconds,
                            dampingHz);
    });
}

WORD CDSPRenderer::Reverb(CTrk* track, int count, double firstDelay, double delayRatio, double wet, double lineGain,
                          double gainRatio, double dampingHz, double tailSeconds)
{
    // The tail is measured with the same count, delays, gains and time limit as the render; wet
    // level and damping do not enter into it.
    const DWORD tail = ReverbTailBytes(*this, track, count, firstDelay, delayRatio, lineGain, gainRatio, tailSeconds);
    RenderPlan plan = SameSizePlan(track, 487, tail);
    plan.finishLengthChange = true;
    // A null track gives an estimate of 0 and stops here, before RenderTrack.
    if (plan.estimate == 0)
        return kRenderFailed;
    return RenderTrack(track, plan, [&](CSample* sample, CSample** made) {
        // Tail and damping change places here: this method takes dampingHz before tailSeconds,
        // ReverbSample the reverse. Both are doubles, so the compiler would not notice a swap.
        return ReverbSample(*this, sample, made, count, firstDelay, delayRatio, wet, lineGain, gainRatio,
                            tailSeconds, dampingHz);
    });
}
