// A steal of the only voice while the renderer runs: a long loop plays, a
// one-shot takes its voice, and two blocks later the one-shot must be near
// its own start. A render pass that still worked on the loop while the steal
// rewrote the voice writes the loop's position back over the one-shot's.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"

namespace {

class OneVoiceRenderer {
public:
    OneVoiceRenderer()
        : m_thread([this] {
              SHORT block[MIXER_BLOCK_SAMPLES];
              while (!m_stop.load(std::memory_order_acquire)) {
                  SynthesizeVoices(block, MIXER_BLOCK_BYTES, nullptr);
                  m_passes.fetch_add(1, std::memory_order_acq_rel);
              }
          })
    {
    }
    ~OneVoiceRenderer()
    {
        m_stop.store(true, std::memory_order_release);
        m_thread.join();
    }
    long Passes() const { return m_passes.load(std::memory_order_acquire); }
    void WaitPasses(long count) const
    {
        const long until = Passes() + count;
        while (Passes() < until)
            std::this_thread::yield();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_passes{0};
    std::thread m_thread;
};

MixerPlayDescriptor Voice(const SHORT* data, LONG loopMode, LONG start, LONG loopStart, LONG loopEnd, LONG end)
{
    MixerPlayDescriptor d{};
    d.data = data;
    d.kind = MIXER_SAMPLE_PCM16;
    d.loopMode = loopMode;
    d.start = start;
    d.loopStart = loopStart;
    d.loopEnd = loopEnd;
    d.end = end;
    d.pitchStep = 65536;  // one sample per frame: 64 per block
    return d;
}

TEST(VoiceStealTest, AStolenVoiceStartsWhereTheNewSoundStarts)
{
    MixerClose();
    MixerOpen(1, 44100);
    ASSERT_EQ(MixerError(), MIXER_OK);
    const LONG kLength = 1 << 20;
    const LONG kShotStart = kLength / 2;  // far from anywhere the loop goes
    std::vector<SHORT> data(kLength, 100);
    const MixerPlayDescriptor loop = Voice(data.data(), MIXER_LOOP_UNTIL_STOP, 0, 0, kLength / 4, kLength / 4);
    // Loop bounds that make the position query answer the absolute position.
    const MixerPlayDescriptor shot = Voice(data.data(), MIXER_LOOP_NONE, kShotStart, 0, kLength, kLength);
    const int kSteals = 20000;
    int wrong = 0, unchecked = 0;
    LONG firstWrong = -1;
    {
        OneVoiceRenderer render;
        for (int i = 0; i < kSteals; ++i) {
            MixerPlaySample(&loop, 1);
            render.WaitPasses(2);
            const long before = render.Passes();
            const MixerVoiceHandle h = MixerPlaySample(&shot, 2);
            render.WaitPasses(2);
            const LONG position = MixerGetSamplePosition(h, 0);
            const bool found = MixerError() == MIXER_OK;
            const long passes = render.Passes() - before + 1;
            // A busy machine can hold this thread back until the one-shot
            // has played out: nothing to check then.
            if (!found && passes * MIXER_BLOCK_FRAMES >= kLength - kShotStart) {
                ++unchecked;
                continue;
            }
            if (!found || position < kShotStart || position > kShotStart + passes * MIXER_BLOCK_FRAMES) {
                if (firstWrong < 0)
                    firstWrong = position;
                ++wrong;
            }
        }
    }
    MixerClose();
    EXPECT_EQ(wrong, 0) << "first wrong position " << firstWrong;
    EXPECT_LT(unchecked, kSteals / 10);
}

}  // namespace
