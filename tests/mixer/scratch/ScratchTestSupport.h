#pragma once
// Shared set-up of the scratch tests: a pool of their own made current, the
// level tables, an open offline mixer with clean scratch pitch and rings,
// messages caught, and a controller with buffers at 120 BPM.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/ScratchController.h"
#include "mixer/ScratchPitch.h"
#include "mixer/VGlobal.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/TrkMessages.h"

namespace scratchtest {

class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pool.ReserveMemoryPool(8 << 20));
        m_pool.SetQuiet(1);
        m_previous = g_pCurrentPool;
        g_pCurrentPool = &m_pool;
        BuildSampleTables();
        m_messages.clear();
        SetTrackMessageHook([this](UINT id, const std::string&) { m_messages.push_back(id); });
        MixerClose();
        MixerForceSetFader(1.0, 1.0);
        MixerSetMasterGain(1.0);
        ResetScratchPitch();
        MixerDisableScratchBuffer();
        MixerOpen(32, 44100);
        m_controller.reset(new CScratchController);
    }
    void TearDown() override
    {
        m_controller.reset();
        for (CSample* s : m_samples)
            delete s;
        MixerDisableScratchBuffer();
        MixerClose();
        SetTrackMessageHook(nullptr);
        g_pCurrentPool = m_previous;
        m_pool.FreeMemoryPool();
    }

    CScratchController& C() { return *m_controller; }
    // A controller with buffers at the tempo, with setting changes made first.
    void Allocate(float bpm = 120.0f) { ASSERT_EQ(C().AllocateBuffers(bpm), 0); }
    ScratchSettings& EditSettings()
    {
        m_edited = C().GetSettings();
        return m_edited;
    }
    void ApplySettings() { C().SetSettings(m_edited); }

    // A mono 16-bit sample of the given samples, owned by the test.
    CSample* MakeSample(const std::vector<SHORT>& pcm)
    {
        CSample* sample = new CSample;
        EXPECT_TRUE(sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100));
        m_samples.push_back(sample);
        return sample;
    }

    // `blocks` finished blocks through the two-bus render.
    static std::vector<SHORT> Render(int blocks)
    {
        std::vector<SHORT> out(static_cast<size_t>(blocks) * MIXER_BLOCK_SAMPLES);
        for (int b = 0; b < blocks; ++b)
            MixerSynthesizeBlock(out.data() + static_cast<size_t>(b) * MIXER_BLOCK_SAMPLES);
        return out;
    }
    static double Rms(const std::vector<SHORT>& samples)
    {
        double sum = 0;
        for (SHORT s : samples)
            sum += double(s) * s;
        return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
    }
    // Fills the left (bus A) or right ring with blocks of one value.
    static void FeedRing(int deck, SHORT value, int blocks)
    {
        std::vector<short> block(MIXER_BLOCK_SAMPLES, value);
        for (int b = 0; b < blocks; ++b)
            (deck == 0 ? MixerCopyToLeftScratchBuffer : MixerCopyToRightScratchBuffer)(block.data());
    }

    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    std::unique_ptr<CScratchController> m_controller;
    std::vector<CSample*> m_samples;
    std::vector<UINT> m_messages;
    ScratchSettings m_edited;
};

}  // namespace scratchtest
