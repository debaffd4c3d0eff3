// Voices ended by the data they read while another thread renders: once the
// kill and the wait for the pass end return, no block reads that data again
// (it is freed next), whatever handle the voices had.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"

namespace {

TEST(KillReadingTest, NoBlockReadsDataAfterItsVoicesAreKilled)
{
    MixerClose();
    MixerForceSetFader(1.0, 1.0);
    MixerSetMasterGain(1.0);
    MixerOpen(8, 44100);
    ASSERT_EQ(MixerError(), MIXER_OK);
    MixerDSPDisable();
    const LONG kLength = 1 << 16;
    std::vector<SHORT> other(kLength, 0);
    std::atomic<bool> stop{false};
    std::atomic<bool> freed{false};
    std::atomic<int> readAfterFree{0};
    std::thread render([&] {
        SHORT block[MIXER_BLOCK_SAMPLES];
        while (!stop.load(std::memory_order_acquire)) {
            const bool wasFreed = freed.load(std::memory_order_acquire);
            SynthesizeVoices(block, MIXER_BLOCK_BYTES, nullptr);
            // Any loud value is the poison written over freed data.
            if (wasFreed && std::any_of(block, block + MIXER_BLOCK_SAMPLES, [](SHORT s) { return std::abs(s) > 8000; }))
                readAfterFree.fetch_add(1);
        }
    });
    for (int round = 0; round < 300; ++round) {
        std::vector<SHORT> data(kLength, 50);
        MixerPlayDescriptor d{};
        d.data = data.data();
        d.kind = MIXER_SAMPLE_PCM16;
        d.loopMode = MIXER_LOOP_UNTIL_STOP;
        d.loopEnd = d.end = kLength;
        d.pitchStep = 65536;
        // Voices at several places of the data, and one of other data.
        for (int v = 0; v < 6; ++v) {
            d.start = v * 1000;
            MixerPlaySample(&d, 1 + v);
        }
        MixerPlayDescriptor keep = d;
        keep.data = other.data();
        keep.start = 0;
        MixerPlaySample(&keep, 7);
        MixerKillVoicesReading(data.data(), data.data() + kLength);
        MixerWaitForPassEnd();
        freed.store(true, std::memory_order_release);
        std::fill(data.begin(), data.end(), SHORT(30000));
        EXPECT_EQ(MixerActiveVoices(), 1) << round;  // the other data's voice plays on
        MixerKillSample(0, 7);
        MixerWaitForPassEnd();
        freed.store(false, std::memory_order_release);
    }
    stop.store(true, std::memory_order_release);
    render.join();
    MixerClose();
    EXPECT_EQ(readAfterFree.load(), 0);
}

}  // namespace
