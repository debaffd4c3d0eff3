// Pitched Delay (also Pitch Sweep, Compressor and Tape Delay): a feedback
// delay whose successive echoes are pitched, in turn, to its notes.
#include <cmath>
#include <vector>

#include "engine/AudioPosition.h"
#include "engine/EffectTail.h"
#include "engine/Resampler.h"
#include "fxoffline/DelayRenders.h"
#include "fxoffline/RenderPlans.h"
#include "model/Sample.h"
#include "util/LevelMath.h"

namespace {

// Every value of a readable object, from its start.
AudioError ReadAll(AudioObject* readable, std::vector<int32_t>& values)
{
    AudioError status = AudioObjectSeekFrame(readable, 0);
    if (status != AudioOk)
        return status;
    values.assign(static_cast<size_t>(AudioObjectGetLength(readable)), 0);
    // A read may deliver fewer values than the length promised, so the vector is cut to what
    // arrived. Reaching the end of the data counts as success.
    int got = 0;
    status = AudioObjectRead(readable, values.data(), static_cast<int>(values.size()), &got);
    values.resize(static_cast<size_t>(got > 0 ? got : 0));
    return status == AudioEndOfFile ? AudioOk : status;
}

// Every value written into a memory object.
AudioError ReadWritten(AudioObject* written, std::vector<int32_t>& values)
{
    // The written object is read through an alias, which is closed again whether or not the read
    // succeeds.
    AudioObject* view = nullptr;
    AudioError status = AudioObjectAlias(written, &view);
    if (status == AudioOk)
        status = ReadAll(view, values);
    AudioObjectClose(view);
    return status;
}

// Adds the echoes of one voice: it sounds at echoes first, first + period,
// first + 2 x period, ... (all in values), at level, level x repeat, ...;
// a feedback comb over the voice, so the cost does not grow with the count
// of echoes.
void AddVoiceEchoes(std::vector<double>& out, const std::vector<int32_t>& voice, size_t first, size_t period,
                    double level, double repeat)
{
    // The comb covers only the output from first onward; a voice that would start past the end
    // adds nothing.
    std::vector<double> comb(out.size() > first ? out.size() - first : 0, 0.0);
    for (size_t t = 0; t < comb.size(); ++t) {
        // Each value takes up the comb's own output one period earlier. With period 4, repeat 0.5
        // and a voice of the single value 8, the comb holds 8, 4, 2 at 0, 4, 8. The period must be
        // at least 1, or the comb would read the value it is computing.
        comb[t] = (t < voice.size() ? voice[t] : 0.0) + (t >= period ? repeat * comb[t - period] : 0.0);
        out[first + t] += level * comb[t];
    }
}

}  // namespace

// Voice i sounds at echo i + 1 and then at every count-th echo after it. With three voices and
// feedback 0.5, the first sounds at echoes 1, 4, 7 with levels 0.5, 0.0625, 0.0078125.
WORD PitchedDelaySample(CDSPRenderer& renderer, CSample* sample, CSample** made, double delay, double feedback,
                        int count, const double* frequencies)
{
    *made = nullptr;
    // EchoOutputValues opens and closes the renderer's objects itself, so it has to finish before
    // OpenObjects below. A null sample or a count below 1 takes the same failure path as a failed
    // count.
    const int32_t total = sample && count > 0 ? EchoOutputValues(renderer, sample, delay, feedback, kEchoTailSeconds)
                                              : -1;
    if (total < 0 || renderer.OpenObjects(sample, 0, count) != kRenderOk) {
        renderer.CloseObjects();
        return kRenderFailed;
    }
    AudioObject* source = renderer.Source();
    const int channels = AudioObjectGetChannels(source) > 0 ? AudioObjectGetChannels(source) : 1;
    const float rate = AudioObjectGetRate(source);
    const int64_t delayFrames = SecondsToSamples(rate, static_cast<float>(delay));
    // The step counts interleaved values in whole frames, so an echo stays in its own channel:
    // 11025 frames of stereo make 22050 values. The minimum of one frame keeps the comb's period
    // above zero.
    const size_t step = static_cast<size_t>(delayFrames > 1 ? delayFrames : 1) * channels;
    const double root = NoteToFrequency(sample->m_rootKey);

    std::vector<int32_t> dry;
    AudioError status = ReadAll(source, dry);
    // The length is fixed by the echo count: dry values past it are dropped, and the room after
    // the dry sound starts silent for the tail.
    std::vector<double> out(static_cast<size_t>(total), 0.0);
    for (size_t t = 0; t < dry.size() && t < out.size(); ++t)
        out[t] = dry[t];
    for (int i = 0; i < count && status == AudioOk; ++i) {
        // This also keeps unusable frequencies out of the division below. A skipped voice still
        // holds its turn, so its echoes become gaps and the others do not move up.
        if (!IsPitch(frequencies[i]))
            continue;  // a voice without a pitch stays silent
        AudioObject* pitched = static_cast<AudioObject*>(PtrListGet(renderer.ExtraOutputs(), i));
        std::vector<int32_t> voice;
        // Each voice reads the same source, which the previous read left at its end.
        status = AudioObjectSeekFrame(source, 0);
        if (status == AudioOk)
            status = AudioObjectResampleTo(source, pitched, static_cast<float>(rate * root / frequencies[i]));
        // The voice is played at the old rate, so fewer values mean a higher pitch: at 44100 with
        // a root of 220, a note of 440 resamples to 22050 and sounds an octave up.
        if (status == AudioOk)
            status = ReadWritten(pitched, voice);
        if (status == AudioOk)
            AddVoiceEchoes(out, voice, step * (i + 1), step * count, std::pow(feedback, i + 1),
                           std::pow(feedback, count));
    }
    std::vector<int32_t> mixed(out.size());
    // Summed echoes can exceed 32 bits, and converting such a double to int32_t is undefined, so
    // the limit comes first.
    for (size_t t = 0; t < out.size(); ++t)
        mixed[t] = static_cast<int32_t>(out[t] > 2147483647.0 ? 2147483647.0 : out[t] < -2147483647.0 ? -2147483647.0
                                                                                                        : out[t]);
    int written = 0;
    if (status == AudioOk)
        status = AudioObjectWrite(renderer.Sink(), mixed.data(), static_cast<int>(mixed.size()), &written);
    WORD result = kRenderFailed;
    // The sink must be cloned before CloseObjects gives up the renderer's objects.
    if (status == AudioOk)
        result = renderer.CloneFromSink(sample, made, true);
    renderer.CloseObjects();
    return result;
}

WORD CDSPRenderer::PitchedDelay(CTrk* track, double seconds, double feedback, int count, const double* frequencies)
{
    if (!frequencies || count < 1)
        return kRenderFailed;
    // The extra bytes come from the same echo count and tail limit that set each sample's output
    // length in PitchedDelaySample. The frequencies array must hold count entries.
    RenderPlan plan = SameSizePlan(track, 743, EchoTailBytes(*this, track, seconds, feedback, kEchoTailSeconds));
    plan.finishLengthChange = true;
    return RenderTrack(track, plan, [&](CSample* sample, CSample** made) {
        return PitchedDelaySample(*this, sample, made, seconds, feedback, count, frequencies);
    });
}
