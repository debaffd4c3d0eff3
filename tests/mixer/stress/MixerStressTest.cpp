// The user-interface thread and the rendering thread on the mixer at once,
// as with waveOut output: every start, stop, steal and effect preset switch
// meets a render in progress. Checked here for what the renderer must never
// do (render a voice half set up, write an old voice's state over a new
// one); data races and freed state in use are ThreadSanitizer's and
// AddressSanitizer's part.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"

namespace {

// Renders until told to stop, counting the voice passes it has made (each
// moves every voice by one block).
class RenderThread {
public:
    RenderThread()
        : m_thread([this] {
              std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
              while (!m_stop.load(std::memory_order_acquire)) {
                  MixerSynthesizeBlock(block.data());  // buses, faders and the effect chain
                  m_passes.fetch_add(1, std::memory_order_acq_rel);
                  SynthesizeBlock(block.data(), MIXER_BLOCK_BYTES, nullptr);
                  MixerProcessBuffer(block.data());
                  m_passes.fetch_add(1, std::memory_order_acq_rel);
              }
          })
    {
    }
    ~RenderThread()
    {
        m_stop.store(true, std::memory_order_release);
        m_thread.join();
    }
    long Passes() const { return m_passes.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_passes{0};
    std::thread m_thread;
};

class MixerStressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MixerClose();
        MixerOpen(32, 44100);
        ASSERT_EQ(MixerError(), MIXER_OK);
        MixerEnableMMX();
        MixerInitRealTimeDSP();
        MixerSetDSPOn();
    }
    void TearDown() override
    {
        MixerSetDSPOff();
        MixerDestroyAll();
        MixerClose();
    }
};

// Far apart starts, so a voice that kept its predecessor's position is
// caught: a new voice is never further from its start than the passes made
// since it was started allow.
TEST_F(MixerStressTest, StartsStopsAndStealsNeverInheritTheOldVoice)
{
    const LONG kLength = 1 << 20;
    std::vector<SHORT> data(kLength, 100);
    const LONG starts[2] = {0, kLength / 2};
    int wrong = 0;
    {
        RenderThread render;
        for (int i = 0; i < 20000; ++i) {
            MixerPlayDescriptor d{};
            d.data = data.data();
            d.kind = MIXER_SAMPLE_PCM16;
            d.loopMode = i % 3 == 0 ? MIXER_LOOP_UNTIL_STOP : MIXER_LOOP_NONE;
            d.start = starts[i & 1];
            d.loopStart = d.start;
            d.loopEnd = d.start + 4096;
            d.end = kLength;
            d.pitchStep = 65536;
            d.releaseRate = 1000;
            d.releaseLevel = -32768;
            const long before = render.Passes();
            const MixerVoiceHandle h = MixerPlaySample(&d, 1 + i % 18);
            const LONG remaining = MixerStopSample(h, 0);  // stopped at once: the table stays full
            const long passes = render.Passes() - before + 1;
            const LONG position = kLength - remaining;
            if (position < d.start || position > d.start + passes * MIXER_BLOCK_FRAMES)
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Runs step(i) for i = 0 .. count - 1 while another thread renders, with a
// voice started after each step, then lets a few more blocks run.
template <typename Step>
void WhileTheChainRuns(int count, Step step)
{
    std::vector<SHORT> data(1 << 16, 3000);
    RenderThread render;
    for (int i = 0; i < count; ++i) {
        step(i);
        MixerPlayDescriptor d{};
        d.data = data.data();
        d.kind = MIXER_SAMPLE_PCM16;
        d.end = static_cast<LONG>(data.size());
        d.loopEnd = d.end;
        d.pitchStep = 65536 + i;
        MixerPlaySample(&d, 1 + i % 16);
    }
    const long before = render.Passes();
    while (render.Passes() < before + 4) std::this_thread::yield();
}

// The effect chain's preset switches, hand-overs and rebuilds while blocks
// run through it: no block may run on state being reset or freed.
TEST_F(MixerStressTest, PresetSwitchesWhileTheChainRuns)
{
    const short kinds[] = {kEffectDelay, kEffectFlange, kEffectReverb, kEffectLowPass, kEffectDistortion};
    for (short slot = 0; slot < kFxSlotCount; ++slot) {
        MixerSetRealTimeDSPAlgorithm(slot, kinds[slot]);
        MixerSetRealTimeDSP(slot, 0.01f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    }
    WhileTheChainRuns(500, [&](int i) {
        const short preset = static_cast<short>(i % 4);
        switch (i % 5) {
        case 0: MixerSetPreset(preset); break;
        case 1: MixerInitPreset(preset); break;
        case 2: MixerInitPresetLocked(preset); break;
        case 3: MixerSetRealTimeDSPAlgorithm(static_cast<short>(i % kFxSlotCount), kinds[(i / 5) % 5]); break;
        case 4: MixerSetProcessingGeometry(static_cast<short>(i % 6)); break;
        }
    });
    for (short preset = 0; preset < 4; ++preset) MixerInitPresetLocked(preset);
}

// An export's restart reaches every preset's state from the block path,
// not only the current one's: asked for again and again while blocks run,
// while a preset switch is pending and while other presets' states are
// freed and made again, no block may run on (or restart) freed state.
TEST_F(MixerStressTest, EffectRestartsWhilePresetsChange)
{
    const short kinds[] = {kEffectDelay, kEffectFlange, kEffectReverb, kEffectLowPass, kEffectBandPass};
    for (short slot = 0; slot < kFxSlotCount; ++slot) {
        MixerSetRealTimeDSPAlgorithm(slot, kinds[slot]);
        MixerSetRealTimeDSP(slot, 0.01f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    }
    for (short preset = 0; preset < 4; ++preset) MixerInitPreset(preset);
    MixerSetDSPOn();
    WhileTheChainRuns(2000, [](int i) {
        const short preset = static_cast<short>(i % 4);
        switch (i % 6) {
        case 0: MixerRestartEffects(); break;
        case 1: MixerSetPreset(preset); MixerRestartEffects(); break;
        case 2: MixerRestartEffects(); MixerRestartEffects(); break;
        case 3: MixerInitPresetLocked(static_cast<short>((preset + 1) % 4)); break;
        case 4: MixerInitPreset(preset); MixerRestartEffects(); break;
        case 5: MixerSetDSPOff(); MixerRestartEffects(); MixerSetDSPOn(); break;
        }
    });
    for (short preset = 0; preset < 4; ++preset) MixerInitPresetLocked(preset);
}

}  // namespace

namespace {

// Two user-interface threads start and kill voices at once while a third
// renders: with free voices in the table no start may take a live voice, and
// every handle names the voice it was given. The voices loop short of their
// end, so none ends by itself however long a busy machine holds a starter
// back between its start and its kill: a kill that answers 0 found no voice.
TEST_F(MixerStressTest, TwoStartersNeverTakeEachOthersVoice)
{
    std::vector<SHORT> data(1 << 16, 100);
    std::atomic<int> lost{0};
    {
        RenderThread render;
        auto starter = [&](LONG track) {
            for (int i = 0; i < 200000; ++i) {
                MixerPlayDescriptor d{};
                d.data = data.data();
                d.kind = MIXER_SAMPLE_PCM16;
                d.loopMode = MIXER_LOOP_FOREVER;
                d.end = static_cast<LONG>(data.size());
                d.loopEnd = d.end / 2;
                d.pitchStep = 65536;
                const MixerVoiceHandle h = MixerPlaySample(&d, track);
                if (MixerKillSample(h, track) == 0) ++lost;  // no voice had the handle any more
            }
        };
        std::thread other(starter, 2);
        starter(1);
        other.join();
    }
    EXPECT_EQ(lost.load(), 0);
}

}  // namespace
