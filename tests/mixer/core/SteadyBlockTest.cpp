// Steady voices rendered a whole block at a time against the sub-block loop
// they shortcut, sample by sample: a busy scene of one-shots ending inside
// blocks, loops shorter and longer than a block, envelopes climbing, falling
// and holding, voices stopped, re-pitched, re-panned and re-gained between
// blocks and reading past either end of their data, through every synthesis
// entry point at both output rates.
#include <random>

#include "MixerTestSupport.h"

using namespace mixertest;

namespace {

enum class Entry { Nearest, Linear, TwoBus, TracksNearest, TracksLinear };

struct SceneRun {
    std::vector<SHORT> out;
    std::vector<LONG> positions;
};

class SteadyBlockTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_MixerState.wholeBlocks = 1;
        MixerDisableMMX();  // the mixer keeps the choice across a close
        MixerClose();
    }

    static MixerPlayDescriptor RandomVoice(std::mt19937& random, const std::vector<SHORT>& data)
    {
        const LONG size = static_cast<LONG>(data.size());
        MixerPlayDescriptor d{};
        d.data = data.data();
        d.kind = MIXER_SAMPLE_PCM16;
        d.loopMode = random() % 3 == 0 ? MIXER_LOOP_NONE : MIXER_LOOP_FOREVER;
        d.end = size - static_cast<LONG>(random() % 3000);
        d.start = static_cast<LONG>(random() % 4000) - 200;  // some before the data
        d.loopStart = static_cast<LONG>(random() % 2000);
        // Loops from a few samples (shorter than a block's travel) to long.
        d.loopEnd = d.loopStart + (random() % 4 == 0 ? 1 + static_cast<LONG>(random() % 40)
                                                     : 100 + static_cast<LONG>(random() % 20000));
        d.loopEnd = std::min(d.loopEnd, d.end);
        d.pitchStep = random() % 5 == 0 ? 65536 : 8192 + static_cast<DWORD>(random() % (65536 * 4));
        d.channelGain = static_cast<SHORT>(-static_cast<int>(random() % 4096));
        d.sampleGain = static_cast<SHORT>(-static_cast<int>(random() % 1024));
        d.pan = static_cast<SHORT>(static_cast<int>(random() % 4001) - 2000);
        if (random() % 2) {  // an envelope: attack, decay, then hold
            d.startLevel = static_cast<SHORT>(-static_cast<int>(random() % 8000));
            d.attackLevel = 0;
            d.attackRate = static_cast<WORD>(random() % 600);
            d.decayLevel = static_cast<SHORT>(-static_cast<int>(random() % 3000));
            d.decayRate = static_cast<WORD>(random() % 300);
            d.releaseLevel = -32000;
            d.releaseRate = static_cast<WORD>(1 + random() % 900);
        }
        return d;
    }

    static void RenderOne(Entry entry, SHORT* block)
    {
        switch (entry) {
        case Entry::Nearest:
            SynthesizeVoices(block, MIXER_BLOCK_BYTES, nullptr);
            break;
        case Entry::Linear:
            SynthesizeVoicesMMX(block, MIXER_BLOCK_BYTES, nullptr);
            break;
        case Entry::TwoBus:
            MixerSynthesizeBlock(block);
            break;
        case Entry::TracksNearest:
        case Entry::TracksLinear:
            if (entry == Entry::TracksLinear)
                MixerEnableMMX();
            else
                MixerDisableMMX();
            MixerSynthesize16Tracks(block, MIXER_BLOCK_SAMPLES / 16);
            break;
        }
    }

    // The same scripted scene, with or without the whole-block path.
    static SceneRun Run(Entry entry, LONG rate, bool wholeBlocks, const std::vector<SHORT>& data)
    {
        MixerClose();
        MixerForceSetFader(1.0, 0.75);
        MixerSetMasterGain(0.9);
        MixerOpen(64, rate);
        g_MixerState.wholeBlocks = wholeBlocks ? 1 : 0;
        std::mt19937 random(7 + rate);
        SceneRun run;
        for (int v = 0; v < 48; ++v) {
            const MixerPlayDescriptor d = RandomVoice(random, data);
            MixerPlaySample(&d, 1 + v % 18);
        }
        const int blocks = 160;
        run.out.resize(size_t(blocks) * MIXER_BLOCK_SAMPLES);
        for (int b = 0; b < blocks; ++b) {
            const LONG track = 1 + static_cast<LONG>(random() % 18);
            switch (random() % 8) {
            case 0:
                MixerStopSample(0, track);
                break;
            case 1:
                MixerUpdateSamplePitch(0, track, 4096 + static_cast<DWORD>(random() % (65536 * 3)));
                break;
            case 2:
                MixerUpdateSamplePanExt(0, track, static_cast<LONG>(random() % 4001) - 2000);
                break;
            case 3:
                MixerUpdateSampleGainExt(0, track, -static_cast<LONG>(random() % 2000));
                break;
            case 4: {
                const MixerPlayDescriptor d = RandomVoice(random, data);
                MixerPlaySample(&d, track);
                break;
            }
            default:
                break;
            }
            RenderOne(entry, run.out.data() + size_t(b) * MIXER_BLOCK_SAMPLES);
            for (LONG i = 0; i < g_MixerState.voiceCount; ++i)
                run.positions.push_back(g_MixerState.voices[i].position);
        }
        return run;
    }
};

TEST_F(SteadyBlockTest, WholeBlocksEqualTheSubBlockLoop)
{
    const std::vector<SHORT> data = Signal(40000, 3);
    for (LONG rate : {44100, 22050}) {
        for (Entry entry : {Entry::Nearest, Entry::Linear, Entry::TwoBus, Entry::TracksNearest, Entry::TracksLinear}) {
            const SceneRun reference = Run(entry, rate, false, data);
            const SceneRun whole = Run(entry, rate, true, data);
            MixerDisableMMX();
            SCOPED_TRACE(testing::Message() << "rate " << rate << ", entry " << static_cast<int>(entry));
            ASSERT_EQ(whole.out, reference.out);
            ASSERT_EQ(whole.positions, reference.positions);
        }
    }
}

}  // namespace
