// The scratch controller driven from the user-interface thread while another
// thread renders, as with every output: starts, moves, reversals, grabs,
// releases, cuts and tempo changes (the buffers and the mixer's scratch rings
// re-made) meet a render in progress. Freed buffers or rings in use are
// AddressSanitizer's part, data races ThreadSanitizer's (build/tsan).
#include <atomic>
#include <thread>

#include "ScratchTestSupport.h"
#include "mixer/OutputState.h"
#include "mixer/Synth.h"

namespace scratchtest {
namespace {

// Renders both ways the outputs do (the two-bus render with the rings, and
// the voice block with the glide) until told to stop.
class RenderThread {
public:
    RenderThread()
        : m_thread([this] {
              std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
              while (!m_stop.load(std::memory_order_acquire)) {
                  MixerSynthesizeBlock(block.data());
                  OutputRenderVoiceBlock(block.data());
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
    void WaitPasses(long count) const
    {
        const long until = m_passes.load(std::memory_order_acquire) + count;
        while (m_passes.load(std::memory_order_acquire) < until)
            std::this_thread::yield();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_passes{0};
    std::thread m_thread;
};

class ScratchStressTest : public ScratchTest {};

// Scratching from the captured sound of the sides (the rings), with the
// tempo changed every few gestures.
TEST_F(ScratchStressTest, GesturesAndTempoChangesWhileRendering)
{
    EditSettings().useTrackSample = 0;
    ApplySettings();
    Allocate(120.0f);
    const float tempos[] = {120.0f, 97.5f, 140.0f, 60.0f};
    {
        RenderThread render;
        DWORD time = 0;
        for (int round = 0; round < 60; ++round) {
            const SHORT deck = static_cast<SHORT>(round & 1);
            ASSERT_GE(C().SetTempo(tempos[round % 4]), 0);
            C().StartScratch(nullptr, deck, time, round % 3 == 0 ? -1 : 1);
            for (int step = 1; step <= 8; ++step) {
                time += 5;
                C().Move(deck, time, (step & 2 ? -0.1 : 0.1) * step);
                if (step == 4)
                    C().CutOn(deck, time);
                render.WaitPasses(1);
            }
            // A new start while the deck still scratches.
            C().StartScratch(nullptr, deck, time, 1);
            render.WaitPasses(1);
            C().Grab(deck, time);
            C().CutOff(deck, time);
            C().Release(deck, time);
            render.WaitPasses(2);
        }
    }
    EXPECT_TRUE(C().AreBuffersReady());
}

}  // namespace
}  // namespace scratchtest
