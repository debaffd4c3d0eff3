// The voice banks that Chordinator and Comb Filter mix into each sample.
#include "engine/AudioMix.h"
#include "engine/AudioPosition.h"
#include "fxoffline/DelayRenders.h"
#include "fxoffline/ScaledSource.h"

// Makes what a voice wrote readable as an extra input, by putting an alias of the output in that
// input's place.
AudioError FeedOutputToInput(CDSPRenderer& renderer, int output, int input)
{
    AudioObject* written = static_cast<AudioObject*>(PtrListGet(renderer.ExtraOutputs(), output));
    AudioObject* replaced = static_cast<AudioObject*>(PtrListGet(renderer.ExtraInputs(), input));
    AudioObject* view = nullptr;
    AudioError status = AudioObjectAlias(written, &view);
    if (status == AudioOk)
        status = PtrListReplace(renderer.ExtraInputs(), replaced, view);
    // The list did not take the view, so it is closed here and the old input stays in place.
    if (status != AudioOk) {
        AudioObjectClose(view);
        return status;
    }
    // The old input is closed only after it has left the list, so the list never holds a closed
    // object.
    AudioObjectClose(replaced);
    return AudioOk;
}

// Runs the voices in turn over one scaled source, then mixes the extra inputs into the sink. The
// mix does not read the extra outputs, so a voice that writes there is heard only once
// FeedOutputToInput has moved its result over.
WORD RenderVoices(CDSPRenderer& renderer, CSample* sample, CSample** made, int count, int outputsPerVoice,
                  double inputGain, float mixGain, const VoiceStep& voice)
{
    *made = nullptr;
    if (!sample || count < 1 || renderer.OpenObjects(sample, count, outputsPerVoice * count) != kRenderOk) {
        renderer.CloseObjects();
        return kRenderFailed;
    }
    AudioObjectPtr source = ScaledSource(renderer.Source(), inputGain);
    AudioError status = source ? AudioOk : AudioOutOfMemory;
    for (int i = 0; i < count && status == AudioOk; ++i) {
        // The voices share the source, so each starts with a rewind; the first failure skips the
        // remaining voices and the mix.
        status = AudioObjectSeekFrame(source.get(), 0);
        if (status == AudioOk)
            status = voice(i, source.get());
    }
    if (status == AudioOk)
        status = AudioObjectMix(renderer.ExtraInputs(), renderer.Sink(), mixGain, nullptr, nullptr);
    WORD result = kRenderFailed;
    if (status == AudioOk)
        result = renderer.CloneFromSink(sample, made, true);
    renderer.CloseObjects();
    return result;
}
