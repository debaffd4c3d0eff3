#pragma once
// Shared fixture of the render tests: a pool of their own made current, the
// sample tables built, messages and render feedback recorded, and small
// synthetic tracks (mono, stereo pairs, two-channel, 8- and 16-bit samples,
// with a pool of their own or in the shared pool).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioObject.h"
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/EffectText.h"
#include "fxoffline/RenderFeedback.h"
#include "tests/support/RefusingPoolSystem.h"
#include "mixer/VGlobal.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "model/TrkMessages.h"

namespace rendertest {

using testsupport::RefusingPoolSystem;

// One sample of a synthetic track. 8-bit values are stored as their low byte.
struct SampleRecipe {
    std::vector<short> values;
    int bits = 16;
    int channels = 1;
    DWORD rate = 44100;
    bool stereo = false;  // half of a stereo pair (left at even index)
};

// A sample in the current pool with the data given.
inline CSample* MakeSample(const SampleRecipe& recipe)
{
    auto* sample = new CSample;
    const DWORD n = static_cast<DWORD>(recipe.values.size());
    if (recipe.bits == 16) {
        EXPECT_TRUE(sample->SetPcm16(recipe.values.data(), n, recipe.rate));
    } else {
        std::vector<short> room((n + 1) / 2, 0);
        EXPECT_TRUE(sample->SetPcm16(room.data(), static_cast<DWORD>(room.size()), recipe.rate));
        for (DWORD i = 0; i < n; ++i)
            sample->GetData()[i] = static_cast<BYTE>(recipe.values[i]);
        sample->SetPcm(SampleBlock::kPcm, n);
        sample->SetHeaderDword(SampleBlock::kBits, 8);
    }
    sample->SetHeaderDword(SampleBlock::kChannels, static_cast<DWORD>(recipe.channels));
    sample->m_stereo = recipe.stereo ? 1 : 0;
    return sample;
}

inline std::vector<BYTE> Bytes(const CSample* sample)
{
    if (!sample || !sample->GetData())
        return {};
    return std::vector<BYTE>(sample->GetData(), sample->GetData() + sample->GetDataSize());
}

inline std::vector<short> Values(const CSample* sample)
{
    std::vector<short> values(sample && sample->GetData() ? sample->GetDataSize() / 2 : 0);
    if (!values.empty())
        std::memcpy(values.data(), sample->GetData(), values.size() * 2);
    return values;
}

// A ramp of n values from -amplitude up to amplitude, then repeating.
inline std::vector<short> Saw(size_t n, int period = 100, int amplitude = 8000)
{
    std::vector<short> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<short>(-amplitude + 2 * amplitude * static_cast<int>(i % period) / period);
    return v;
}

// What a render showed.
class RecordingFeedback : public RenderFeedback {
public:
    void* ShowWaitCursor() override
    {
        ++cursorShown;
        return this;
    }
    void RestoreCursor(void* previous) override
    {
        ++cursorRestored;
        EXPECT_EQ(previous, this);
    }
    void BeginStatus(const char* text) override { statuses.push_back(text); }
    void StepStatus() override { ++steps; }
    void ShowText(const char* text) override { texts.push_back(text); }

    int cursorShown = 0;
    int cursorRestored = 0;
    std::vector<std::string> statuses;
    int steps = 0;
    std::vector<std::string> texts;
};

// A pattern of note messages (tick, status, key, velocity).
struct Note {
    DWORD tick;
    BYTE status;
    BYTE key;
    BYTE velocity;
};

inline void FillPattern(CMemMidiFile* pattern, const std::vector<Note>& notes)
{
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    for (const Note& n : notes) {
        const BYTE m[3] = {n.status, n.key, n.velocity};
        pattern->WriteEvent(n.tick, m);
    }
    pattern->FinishTrack();
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pool.ReserveMemoryPool(32 << 20));
        m_pool.SetQuiet(1);
        m_previous = g_pCurrentPool;
        g_pCurrentPool = &m_pool;
        BuildSampleTables();
        SetTrackMessageHook([this](UINT id, const std::string&) { m_messages.push_back(id); });
        SetEffectMessageHook([this](UINT id) { m_messages.push_back(id); });
        SetRenderFeedback(&m_feedback);
    }
    void TearDown() override
    {
        SetRenderFeedback(nullptr);
        SetEffectMessageHook(nullptr);
        SetTrackMessageHook(nullptr);
        m_tracks.clear();
        g_pCurrentPool = m_previous;
        m_pool.FreeMemoryPool();
    }

    // A loaded track at 120 BPM holding the samples given, with a pool of
    // its own (sized for them and a margin) or in the shared pool; its
    // trigger part plays one note at tick 0 for a beat.
    CTrk* Track(const std::vector<SampleRecipe>& samples, bool ownPool = true)
    {
        auto* t = new CTrk;
        if (!ownPool)
            t->UseSharedPool();
        DWORD bytes = 1 << 16;
        for (const SampleRecipe& s : samples)
            bytes += static_cast<DWORD>(s.values.size() * 2 + 4096);
        EXPECT_EQ(t->CreateEmpty(bytes), 0);
        t->SetTempo(120.0f);
        CVGlobal* previous = g_pCurrentPool;
        if (ownPool)
            g_pCurrentPool = t->GetPool();
        FillPattern(t->GetTriggerPart()->GetPattern(), {{0, 0x90, 60, 127}, {480, 0x80, 60, 0}});
        t->GetTriggerPart()->SetLoopLengthFromPattern();
        for (const SampleRecipe& s : samples)
            t->GetSamples().Add(MakeSample(s));
        CDSPRenderer::RepairStereoPairs(t, t->GetSampleCount());
        g_pCurrentPool = previous;
        m_tracks.emplace_back(t);
        return t;
    }

    CDSPRenderer m_renderer;
    RecordingFeedback m_feedback;
    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    std::vector<UINT> m_messages;
    std::vector<std::unique_ptr<CTrk>> m_tracks;
};

// An engine processor run directly on a sample's data (its own format), as
// the bytes it wrote; false in *ok when it failed.
template <class Process>
std::vector<BYTE> RunDirect(const CSample* sample, Process process, bool* ok = nullptr)
{
    const bool eight = sample->GetBits() == 8;
    const int channels = sample->GetChannels() == 1 ? 1 : 2;
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, static_cast<float>(sample->GetRate()), eight ? 1 : 2,
                   eight ? AudioStyleUnsigned : AudioStyleSigned, channels);
    const int frames = static_cast<int>(sample->GetDataSize() / (eight ? 1 : 2) / channels);
    AudioObject* source = AudioObjectFromBuffer(format, reinterpret_cast<int32_t*>(sample->GetData()), frames);
    AudioObject* sink = AudioObjectNewMemory(format, nullptr, 0);
    const AudioError status = process(source, sink);
    if (ok)
        *ok = status == AudioOk;
    const auto* bytes = reinterpret_cast<const BYTE*>(AudioObjectGetBuffer(sink));
    std::vector<BYTE> out(bytes, bytes + AudioObjectGetByteLength(sink));
    AudioObjectClose(source);
    AudioObjectClose(sink);
    AudioFormatFree(format);
    return out;
}

}  // namespace rendertest
