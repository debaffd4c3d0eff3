// Golden renders: fixed scenes whose rendered samples are pinned by hash, so
// a change to the loops or the render cannot silently change the sound.
#include <cstdio>

#include "DirectVoice.h"
#include "EnvelopeVoice.h"
#include "mixer/EffectChain.h"

using namespace mixertest;

namespace {

class GoldenRenderTest : public MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        MixerDSPDisable();  // the effect chain is not part of these scenes
    }
    void TearDown() override
    {
        MixerDSPEnable();
        MixerTest::TearDown();
    }
};

struct SceneVoice {
    std::vector<SHORT> data;
    MixerPlayDescriptor descriptor;
    LONG track;
};

// Six voices on both buses: one-shots and loops, pitches from 0.61 to 3.3,
// pans and channel gains, all with constant levels.
std::vector<SceneVoice> ConstantScene()
{
    std::vector<SceneVoice> scene;
    auto add = [&](std::vector<SHORT> data, LONG track, DWORD step, LONG loopStart, LONG loopEnd,
                   SHORT pan, SHORT channelGain) {
        scene.push_back({std::move(data), {}, track});
        SceneVoice& v = scene.back();
        v.descriptor = loopEnd > loopStart ? Looped(v.data, loopStart, loopEnd, MIXER_LOOP_FOREVER, step)
                                           : OneShot(v.data, step);
        v.descriptor.pan = pan;
        v.descriptor.channelGain = channelGain;
    };
    add(Signal(3000, 1), 1, 65536, 0, 0, 0, -1024);
    add(Signal(5000, 2), 9, 40000, 1000, 2200, 700, 0);
    add(Signal(900, 3), 17, 216000, 100, 333, -1500, -300);
    add(Signal(2500, 4), 18, 98304, 0, 0, 2048, -2048);
    add(Signal(4100, 5), 6, 71234, 50, 4000, -300, -512);
    add(Constant(1500, 25000), 14, 65536, 0, 0, 0, 0);
    return scene;
}

// The render of the scene computed directly: each voice frame by frame
// (DirectVoice), summed and saturated per bus, then faders and master gain.
std::vector<SHORT> DirectRender(const std::vector<SceneVoice>& scene, int blocks, double faderA,
                                double faderB, double master)
{
    std::vector<std::vector<LONG>> busA, busB;
    for (const SceneVoice& v : scene) {
        const MixerPlayDescriptor& d = v.descriptor;
        const LONG left = MixerLevelToGain((d.channelGain + std::min<LONG>(d.pan, 0)) * 32);
        const LONG right = MixerLevelToGain((d.channelGain - std::max<LONG>(d.pan, 0)) * 32);
        auto voice = DirectVoice(v.data, d, blocks * 64, true, left, right);
        const bool onA = v.track == 17 || (v.track >= 9 && v.track <= 16);
        (onA ? busA : busB).push_back(std::move(voice));
    }
    const std::vector<SHORT> a = SaturatedSum(busA), b = SaturatedSum(busB);
    const LONG gainA = static_cast<LONG>(faderA * master * 256.0);
    const LONG gainB = static_cast<LONG>(faderB * master * 256.0);
    std::vector<SHORT> out(a.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<SHORT>(std::clamp<LONG>(((a[i] * gainA) >> 8) + ((b[i] * gainB) >> 8), -32768, 32767));
    return out;
}

// Checked against the direct computation above; the hash pins the result.
TEST_F(GoldenRenderTest, ConstantLevelSceneMatchesDirectComputationAndHash)
{
    const std::vector<SceneVoice> scene = ConstantScene();
    for (const SceneVoice& v : scene)
        MixerPlaySample(&v.descriptor, v.track);
    MixerForceSetFader(0.8, 0.6);
    MixerSetMasterGain(0.9);
    const std::vector<SHORT> out = Render(48);
    EXPECT_EQ(out, DirectRender(scene, 48, 0.8, 0.6, 0.9));
    EXPECT_EQ(Hash(out), 0xca044703c965490dull) << std::hex << Hash(out);
}

// Envelopes, a note-off with release, a pitch change and a gain change in the
// middle of the render, through both loop families: checked block by block
// against the voice model of EnvelopeVoice.h; the hash pins the result.
TEST_F(GoldenRenderTest, EnvelopeSceneHash)
{
    const std::vector<SceneVoice> scene = ConstantScene();
    std::vector<MixerVoiceHandle> handles;
    std::vector<EnvelopeVoice> model;
    for (size_t i = 0; i < scene.size(); ++i) {
        MixerPlayDescriptor d = scene[i].descriptor;
        d.startLevel = -8000;
        d.attackRate = WORD(9000 + 1000 * i);
        d.attackLevel = 0;
        d.decayRate = 3000;
        d.decayLevel = SHORT(-600 * LONG(i));
        d.releaseRate = WORD(20000 - 2000 * i);
        d.releaseLevel = -32768;
        handles.push_back(MixerPlaySample(&d, scene[i].track));
        model.emplace_back(scene[i].data, d);
    }
    std::vector<SHORT> out;
    for (bool interpolate : {false, true}) {
        for (int block = 0; block < 40; ++block) {
            if (block == 10) {
                MixerUpdateSamplePitch(handles[1], 0, 90000);
                model[1].SetPitch(90000);
            }
            if (block == 14) {
                MixerUpdateChannelGainExt(0, 6, -4000);
                for (size_t i = 0; i < model.size(); ++i)
                    if (scene[i % scene.size()].track == 6)
                        model[i].SetChannelGain(-4000);
            }
            if (block == 20) {
                MixerStopSample(0, 0);
                for (EnvelopeVoice& v : model)
                    v.Stop();
            }
            const std::vector<SHORT> b = Synthesize(1, interpolate);
            std::vector<LONG> acc(MIXER_BLOCK_SAMPLES, 0);
            for (EnvelopeVoice& v : model)
                if (v.Live())
                    v.AddBlock(acc, interpolate);
            std::vector<SHORT> expected(MIXER_BLOCK_SAMPLES);
            for (int i = 0; i < MIXER_BLOCK_SAMPLES; ++i)
                expected[i] = static_cast<SHORT>(std::clamp<LONG>(acc[i], -32768, 32767));
            ASSERT_EQ(b, expected) << (interpolate ? "interpolating" : "plain") << " block " << block;
            out.insert(out.end(), b.begin(), b.end());
        }
        for (size_t i = 0; i < scene.size(); ++i) {
            MixerPlaySample(&scene[i].descriptor, scene[i].track);
            model.emplace_back(scene[i].data, scene[i].descriptor);
        }
    }
    EXPECT_EQ(Hash(out), 0x0cbc550e54dd572dull) << std::hex << Hash(out);
}

}  // namespace
