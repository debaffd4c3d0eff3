// Pitch shift (resampling) and the two time stretches (overlap-add with a
// correlation search, and the phase vocoder).
#include "engine/PhaseVocoder.h"
#include "engine/Resampler.h"
#include "engine/SolaStretch.h"
#include "fxoffline/DSPRenderer.h"
#include "model/Sample.h"

namespace {
constexpr UINT kPitchShiftStatus = 559;
constexpr UINT kTimeStretchStatus = 555;
constexpr int kVocoderWindow = 2;

RenderPlan Plan(UINT status, DWORD estimate, bool finishLengthChange)
{
    RenderPlan plan;
    plan.statusId = status;
    plan.estimate = estimate;
    plan.finishLengthChange = finishLengthChange;
    return plan;
}
}  // namespace

WORD CDSPRenderer::PitchShift(CTrk* track, double ratio)
{
    return RenderTrack(track, Plan(kPitchShiftStatus, PoolEstimate(track, ratio, 1.2), false),
                       [&](CSample* sample, CSample** made) { return PitchShiftSample(sample, made, ratio); });
}

WORD CDSPRenderer::TimeStretch(CTrk* track, double factor, int searchFlag)
{
    return RenderTrack(track, Plan(kTimeStretchStatus, PoolEstimate(track, factor, 1.2), true),
                       [&](CSample* sample, CSample** made) {
                           return TimeStretchSample(sample, made, factor, searchFlag);
                       });
}

WORD CDSPRenderer::TimeStretchFast(CTrk* track, double factor, double pitchFactor, int fftLength)
{
    return RenderTrack(track, Plan(kTimeStretchStatus, PoolEstimate(track, factor * pitchFactor, 1.2), true),
                       [&](CSample* sample, CSample** made) {
                           return TimeStretchFastSample(sample, made, factor, pitchFactor, fftLength);
                       });
}

// The new sample keeps the old one's rate: played at it, it sounds at
// 1 / ratio times the pitch and lasts ratio times as long.
WORD CDSPRenderer::PitchShiftSample(CSample* sample, CSample** made, double ratio)
{
    *made = nullptr;
    if (!sample)
        return kRenderFailed;
    const float rate = static_cast<float>(sample->GetRate() * ratio);
    return ProcessSample(sample, made, [rate](AudioObject* source, AudioObject* sink) {
        return AudioObjectResampleTo(source, sink, rate);
    });
}

WORD CDSPRenderer::TimeStretchSample(CSample* sample, CSample** made, double factor, int searchFlag)
{
    *made = nullptr;
    if (!sample)
        return kRenderFailed;
    return ProcessSample(sample, made, [&](AudioObject* source, AudioObject* sink) {
        return SolaTimeStretch(source, sink, static_cast<float>(factor), searchFlag);
    });
}

// The output length is fixed beforehand; what the vocoder does not reach
// stays silent, and what it makes beyond that length is dropped (the sink
// says so with AudioDroppedSamples, which is no failure here).
WORD CDSPRenderer::TimeStretchFastSample(CSample* sample, CSample** made, double factor, double pitchFactor,
                                         int fftLength)
{
    *made = nullptr;
    if (!sample)
        return kRenderFailed;
    const double wanted = sample->GetDataSize() * factor * pitchFactor + 0.5;
    if (!(wanted >= 0.0 && wanted < 2147483647.0))
        return kRenderFailed;
    const DWORD bytesOut = static_cast<DWORD>(wanted);
    const bool eightBit = sample->GetBits() == 8;
    const DWORD values = eightBit ? bytesOut : bytesOut / 2;
    int32_t* buffer = nullptr;
    WORD result = kRenderFailed;
    if (OpenObjectsSized(sample, &buffer, values) == kRenderOk) {
        const AudioError status =
            PhaseVocoder({m_source, m_sink, pitchFactor, factor, fftLength, kVocoderWindow});
        if (status == AudioOk || status == AudioEndOfFile || status == AudioDroppedSamples) {
            *made = sample->Clone(reinterpret_cast<BYTE*>(buffer), eightBit ? values : 2 * values, FALSE);
            result = *made ? kRenderOk : kRenderFailed;
        }
    }
    CloseObjects();
    AudioFree(buffer);
    return result;
}
