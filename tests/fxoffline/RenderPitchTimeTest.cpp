// Pitch shift and the two time stretches on small synthetic tracks: each
// new sample holds what the engine's processor makes of the old one, with
// the length the operation gives, and the track's pattern is finished (or
// not) as the operation says.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/PhaseVocoder.h"
#include "engine/Resampler.h"
#include "engine/SolaStretch.h"

using namespace rendertest;

namespace {

struct TrackKind {
    const char* what;
    std::vector<SampleRecipe> samples;
};

std::vector<TrackKind> Kinds()
{
    std::vector<short> bytes(2000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<short>(128 + (static_cast<int>(i % 64) - 32) * 3);
    return {
        {"mono", {{Saw(3000)}}},
        {"stereo pair", {{Saw(3000), 16, 1, 44100, true}, {Saw(3000, 70), 16, 1, 44100, true}}},
        {"two channels", {{Saw(4000), 16, 2, 22050}}},
        {"8-bit", {{bytes, 8}}},
        {"several", {{Saw(3000)}, {Saw(1000, 30), 16, 1, 22050}, {Saw(2500, 50)}}},
    };
}

class PitchTimeTest : public RenderTest {
protected:
    // Renders every kind of track and compares each new sample with the
    // processor run directly on the old one.
    template <class Render, class Direct>
    void ExpectAsEngine(Render render, Direct direct, double lengthFactor)
    {
        for (const TrackKind& kind : Kinds()) {
            SCOPED_TRACE(kind.what);
            CTrk* t = Track(kind.samples);
            std::vector<std::vector<BYTE>> expected;
            std::vector<DWORD> before;
            for (int i = 0; i < t->GetSampleCount(); ++i) {
                expected.push_back(direct(t->GetSample(i)));
                before.push_back(t->GetSample(i)->GetDataSize());
            }
            ASSERT_EQ(render(t), kRenderOk);
            ASSERT_EQ(t->GetSampleCount(), static_cast<int>(expected.size()));
            for (int i = 0; i < t->GetSampleCount(); ++i) {
                EXPECT_EQ(Bytes(t->GetSample(i)), expected[i]) << i;
                EXPECT_NEAR(t->GetSample(i)->GetDataSize(), before[i] * lengthFactor, 16.0) << i;
                EXPECT_EQ(t->GetSample(i)->GetRate(), kind.samples[i].rate);
            }
            if (kind.samples[0].stereo)
                EXPECT_EQ(t->GetSample(0)->m_pPartner, t->GetSample(1));
        }
    }
};

TEST_F(PitchTimeTest, PitchShiftResamplesAndLeavesThePatternAlone)
{
    ExpectAsEngine([&](CTrk* t) { return m_renderer.PitchShift(t, 0.5); },
                   [](const CSample* s) {
                       const float rate = static_cast<float>(s->GetRate() * 0.5);
                       return RunDirect(s, [rate](AudioObject* a, AudioObject* b) {
                           return AudioObjectResampleTo(a, b, rate);
                       });
                   },
                   0.5);
    CTrk* t = Track({{Saw(3000)}});
    t->GetTriggerPart()->SetNoteOffsRing(0);
    const DWORD loop = t->GetTriggerPart()->GetLoopLength();
    ASSERT_EQ(m_renderer.PitchShift(t, 2.0), kRenderOk);
    EXPECT_FALSE(t->GetTriggerPart()->GetNoteOffsRing());
    EXPECT_EQ(t->GetTriggerPart()->GetLoopLength(), loop);
    EXPECT_EQ(m_feedback.statuses.back(), "Pitch Shift...");
}

TEST_F(PitchTimeTest, TimeStretchKeepsPitchAndLetsNotesRing)
{
    for (int search : {0, 1}) {
        ExpectAsEngine([&](CTrk* t) { return m_renderer.TimeStretch(t, 2.0, search); },
                       [search](const CSample* s) {
                           return RunDirect(s, [search](AudioObject* a, AudioObject* b) {
                               return SolaTimeStretch(a, b, 2.0f, search);
                           });
                       },
                       2.0);
    }
    CTrk* t = Track({{Saw(3000)}});
    t->GetTriggerPart()->SetNoteOffsRing(0);
    t->GetAccompaniment()->SetNoteOffsRing(0);
    ASSERT_EQ(m_renderer.TimeStretch(t, 2.0, 1), kRenderOk);
    EXPECT_TRUE(t->GetTriggerPart()->GetNoteOffsRing());
    EXPECT_TRUE(t->GetAccompaniment()->GetNoteOffsRing());
    EXPECT_EQ(m_feedback.statuses.back(), "Time Stretch...");
}

TEST_F(PitchTimeTest, TimeStretchFastFillsAFixedLength)
{
    // The length is fixed beforehand: bytes x factor, rounded, whole values.
    struct Row {
        std::vector<short> values;
        int bits;
        DWORD bytes;
        double factor;
        DWORD expectedBytes;
    };
    std::vector<short> odd(1001);  // 8-bit values; as 16-bit data 1,001 bytes is made below
    for (size_t i = 0; i < odd.size(); ++i)
        odd[i] = static_cast<short>(128 + static_cast<int>(i % 40) - 20);
    const Row rows[] = {
        {Saw(4000), 16, 0, 1.0, 8000},
        {Saw(4000), 16, 0, 2.0, 16000},
        {odd, 8, 0, 1.5, 1502},
        {Saw(501), 16, 1001, 1.0, 1000},  // 1,001 bytes: 500 whole values
    };
    for (const Row& row : rows) {
        CTrk* t = Track({{row.values, row.bits}});
        CSample* old = t->GetSample(0);
        if (row.bytes)
            old->SetPcm(SampleBlock::kPcm, row.bytes);
        const bool eight = row.bits == 8;
        const DWORD values = eight ? row.expectedBytes : row.expectedBytes / 2;
        // The vocoder run directly into a zeroed buffer of that many values.
        std::vector<BYTE> expected(row.expectedBytes, 0);
        {
            AudioFormat* format = AudioFormatNew();
            AudioFormatSet(format, 44100.0f, eight ? 1 : 2, eight ? AudioStyleUnsigned : AudioStyleSigned, 1);
            AudioObject* source = AudioObjectFromBuffer(format, reinterpret_cast<int32_t*>(old->GetData()),
                                                        static_cast<int>(old->GetDataSize() / (eight ? 1 : 2)));
            AudioObject* sink =
                AudioObjectNewMemory(format, reinterpret_cast<int32_t*>(expected.data()), static_cast<int>(values));
            const AudioError status = PhaseVocoder({source, sink, 1.0, row.factor, 1024, 2});
            // Whatever runs past the fixed length is dropped.
            EXPECT_TRUE(status == AudioOk || status == AudioEndOfFile || status == AudioDroppedSamples) << status;
            AudioObjectClose(source);
            AudioObjectClose(sink);
            AudioFormatFree(format);
        }
        ASSERT_EQ(m_renderer.TimeStretchFast(t, row.factor, 1.0, 1024), kRenderOk);
        EXPECT_EQ(t->GetSample(0)->GetDataSize(), row.expectedBytes);
        EXPECT_EQ(Bytes(t->GetSample(0)), expected);
        EXPECT_TRUE(t->GetTriggerPart()->GetNoteOffsRing());
    }
}

TEST_F(PitchTimeTest, ProcessorFailureFailsTheRender)
{
    // Both factors changed at once is refused by the vocoder; a zero rate by
    // the resampler. Either way the track keeps its samples.
    CTrk* t = Track({{Saw(3000)}, {Saw(2000)}});
    CSample* first = t->GetSample(0);
    const std::vector<BYTE> data = Bytes(first);
    EXPECT_EQ(m_renderer.TimeStretchFast(t, 2.0, 1.5, 1024), kRenderFailed);
    EXPECT_EQ(m_renderer.PitchShift(t, 0.0), kRenderFailed);
    EXPECT_EQ(t->GetSample(0), first);
    EXPECT_EQ(Bytes(t->GetSample(0)), data);
}

}  // namespace
