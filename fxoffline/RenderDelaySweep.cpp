// Delay Sweep: the engine's real-time echo run over each sample a block at
// a time while its delay moves from the start to the end value, then its
// tail.
#include <cstring>
#include <memory>
#include <vector>

#include "engine/AudioPosition.h"
#include "engine/EchoEffect.h"
#include "fxoffline/DelayRenders.h"
#include "fxoffline/RenderPlans.h"
#include "fxoffline/ScaledSource.h"
#include "model/Sample.h"

namespace {

constexpr int kBlockFrames = 128;

struct EchoStateCloser {
    void operator()(EchoState* state) const { EchoStateFree(state); }
};

// Bytes of one value and values of one frame of the sample, as the
// renderer's objects read it.
struct FrameShape {
    size_t valueBytes;
    size_t channels;
    size_t Bytes() const { return valueBytes * channels; }
};

FrameShape ShapeOf(const CSample& sample)
{
    return {sample.GetBits() == 8 ? 1u : 2u, sample.GetChannels() == 1 ? 1u : 2u};
}

}  // namespace

WORD DelaySweepSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double startDelay,
                      double endDelay, double feedback)
{
    *made = nullptr;
    const double longest = startDelay > endDelay ? startDelay : endDelay;
    // The output stops where the plain echo of the longest delay would,
    // which the tail estimate holds.
    const int32_t limit = sample ? EchoOutputValues(renderer, sample, longest, feedback, kEchoTailSeconds) : -1;
    if (limit < 0 || renderer.OpenSourceOnly(sample) != kRenderOk) {
        renderer.CloseObjects();
        return kRenderFailed;
    }
    // Block objects of the sample's own format over scratch sized for its
    // frames (two channels, 8 or 16 bits).
    const FrameShape shape = ShapeOf(*sample);
    const size_t blockBytes = kBlockFrames * shape.Bytes();
    std::vector<BYTE> scratchIn(blockBytes), scratchOut(blockBytes);
    AudioObjectPtr in(AudioObjectFromBuffer(AudioObjectGetFormat(renderer.Source()),
                                            reinterpret_cast<int32_t*>(scratchIn.data()), kBlockFrames));
    renderer.CloseObjects();
    if (!in || AudioObjectGetError(in.get()) != AudioOk)
        return kRenderFailed;

    const size_t inputBytes = sample->GetDataSize() / shape.Bytes() * shape.Bytes();
    const size_t blocks = (inputBytes + blockBytes - 1) / blockBytes;
    const BYTE silence = shape.valueBytes == 1 ? 0x80 : 0x00;
    const size_t limitBytes = static_cast<size_t>(limit) * shape.valueBytes;
    std::vector<BYTE> output;
    std::vector<int32_t> work(kBlockFrames * shape.channels);
    EchoState* raw = nullptr;
    AudioError status = AudioOk;
    float delay = static_cast<float>(startDelay);
    const float step = blocks ? static_cast<float>((endDelay - startDelay) / blocks) : 0.0f;
    // Input blocks (the last one padded with silence), then tail blocks
    // until the echo has died away or the output is full.
    for (size_t b = 0; status == AudioOk && output.size() < limitBytes; ++b) {
        const bool tail = b >= blocks;
        if (tail && raw && b > blocks && !raw->tailActive)
            break;
        std::memset(scratchIn.data(), silence, blockBytes);
        if (!tail) {
            const size_t bytes = inputBytes - b * blockBytes < blockBytes ? inputBytes - b * blockBytes : blockBytes;
            std::memcpy(scratchIn.data(), sample->GetData() + b * blockBytes, bytes);
        }
        // A memory sink only appends: each block gets a new one over the scratch.
        AudioObjectPtr out(AudioObjectNewMemory(AudioObjectGetFormat(in.get()),
                                                reinterpret_cast<int32_t*>(scratchOut.data()), kBlockFrames));
        status = out ? AudioObjectGetError(out.get()) : AudioOutOfMemory;
        if (status == AudioOk)
            status = AudioObjectSeekFrame(in.get(), 0);
        if (status == AudioOk)
            status = EchoEffectProcess(&raw, in.get(), out.get(), 1.0f, static_cast<float>(feedback), tail ? 1 : 0,
                                       kEchoThreshold, static_cast<float>(kEchoTailSeconds), delay,
                                       static_cast<float>(longest), work.data());
        output.insert(output.end(), scratchOut.begin(), scratchOut.end());
        if (!tail)
            delay += step;
    }
    std::unique_ptr<EchoState, EchoStateCloser> state(raw);
    if (output.size() > limitBytes)
        output.resize(limitBytes);
    if (status != AudioOk)
        return kRenderFailed;
    *made = sample->Clone(output.data(), static_cast<DWORD>(output.size()), 0);
    return *made ? kRenderOk : kRenderFailed;
}

WORD CDSPRenderer::DelaySweep(CTrk* track, double startSeconds, double endSeconds, double feedback, int)
{
    // Sized for the longer of the two delays: the tail after the sweep rings
    // at the end delay.
    const double longest = startSeconds > endSeconds ? startSeconds : endSeconds;
    RenderPlan plan = SameSizePlan(track, 480, EchoTailBytes(*this, track, longest, feedback, kEchoTailSeconds));
    plan.finishLengthChange = true;
    return RenderTrack(track, plan, [&](CSample* sample, CSample** made) {
        return DelaySweepSample(*this, sample, made, startSeconds, endSeconds, feedback);
    });
}
