// The render frame: the pool switch and its refusal, a failing step, the
// stereo re-pairing, 8-bit data, the note-timed walk, the status text, and
// the engine set-ups' alias object.
#include <gtest/gtest.h>

#include <optional>

#include "RenderTestSupport.h"
#include "engine/Resampler.h"
#include "mixer/Synth.h"

using namespace rendertest;

namespace {

// Everything of a track a failed render must leave as it was.
struct TrackSnapshot {
    // Holds plain pointers, which it does not own, and copies of the bytes. It must be taken after
    // the track is fully set up and before the render.
    explicit TrackSnapshot(CTrk* t)
        : pool(t->GetPool()), trigger(t->GetTriggerPart()), accompaniment(t->GetAccompaniment())
    {
        for (int i = 0; i < t->GetSampleCount(); ++i) {
            samples.push_back(t->GetSample(i));
            data.push_back(Bytes(t->GetSample(i)));
        }
    }
    // Compares identity first and content second. A sample rebuilt with equal bytes would still
    // fail, because its address differs.
    void ExpectSame(CTrk* t) const
    {
        EXPECT_EQ(t->GetPool(), pool);
        EXPECT_EQ(t->GetTriggerPart(), trigger);
        EXPECT_EQ(t->GetAccompaniment(), accompaniment);
        // A failed ASSERT leaves this function but not the test that called it, so it guards just
        // the indexing below.
        ASSERT_EQ(t->GetSampleCount(), static_cast<int>(samples.size()));
        for (int i = 0; i < t->GetSampleCount(); ++i) {
            EXPECT_EQ(t->GetSample(i), samples[i]) << i;
            EXPECT_EQ(Bytes(t->GetSample(i)), data[i]) << i;  // reads the memory: a freed pool shows under ASan
        }
    }
    CVGlobal* pool;
    CDirectionTrack* trigger;
    CTrack* accompaniment;
    // Runs parallel to data: entry i of both lists belongs to the track's sample i.
    std::vector<CSample*> samples;
    std::vector<std::vector<BYTE>> data;
};

// A step that copies the sample, failing at one index.
SampleStep CopyingStep(int failAt, int* calls)
{
    // Captures failAt and the pointer by value, so the counter must outlive the step. It lives
    // with the caller because the test reads it after the render.
    return [=](CSample* sample, CSample** made) {
        *made = nullptr;
        // The count goes up before the failure is returned, so a step failing at index 2 leaves 3
        // calls. With -1 no call matches and all samples are copied.
        if ((*calls)++ == failAt)
            return kRenderFailed;
        *made = sample->Clone(nullptr, 0, FALSE);
        return *made ? kRenderOk : kRenderFailed;
    };
}

using RenderFrameTest = RenderTest;

// Refuses the pool in two ways, once through a huge size and once through a system that says no,
// and checks that neither the track nor the current pool moved.
TEST_F(RenderFrameTest, RefusedReservationChangesNothing)
{
    CTrk* t = Track({{Saw(300)}, {Saw(200)}});
    const TrackSnapshot before(t);
    CVGlobal* current = g_pCurrentPool;
    // No pool can be as large as a ratio this big asks for.
    EXPECT_EQ(m_renderer.PitchShift(t, 1e12), kRenderFailed);
    before.ExpectSame(t);
    {
        RefusingPoolSystem system;
        system.refuse = true;
        RenderPlan plan;
        plan.estimate = CDSPRenderer::PoolEstimate(t, 1.0, 1.2);
        int calls = 0;
        EXPECT_EQ(m_renderer.RenderTrack(t, plan, CopyingStep(-1, &calls)), kRenderFailed);
        // No call at all shows that the pool is reserved before the first sample is touched.
        EXPECT_EQ(calls, 0);
    }
    before.ExpectSame(t);
    EXPECT_EQ(g_pCurrentPool, current);
    // Two renders were tried and both refused. Each must still put back the wait cursor it had
    // shown.
    EXPECT_EQ(m_feedback.cursorShown, 2);
    EXPECT_EQ(m_feedback.cursorRestored, 2);
}

TEST_F(RenderFrameTest, FailingStepLeavesEverySampleValid)
{
    // The failure comes after samples were already rebuilt in the new pool;
    // the old pool must stay the track's, with every old sample in it.
    for (bool ownPool : {true, false}) {
        // Covers a failure on the first sample, in the middle and on the last of the four, which
        // differ in how much of the new pool is already filled.
        for (int failAt : {0, 2, 3}) {
            CTrk* t = Track({{Saw(300)}, {Saw(200), 16, 1, 22050}, {Saw(100)}, {Saw(50)}}, ownPool);
            const TrackSnapshot before(t);
            CVGlobal* current = g_pCurrentPool;
            int calls = 0;
            RenderPlan plan;
            plan.estimate = CDSPRenderer::PoolEstimate(t, 1.0, 1.2);
            EXPECT_EQ(m_renderer.RenderTrack(t, plan, CopyingStep(failAt, &calls)), kRenderFailed);
            // The walk must stop at the failing sample: index 2 means three calls, not four.
            EXPECT_EQ(calls, failAt + 1);
            before.ExpectSame(t);
            EXPECT_EQ(g_pCurrentPool, current);
        }
    }
}

TEST_F(RenderFrameTest, RealRenderFailingOnALaterSampleKeepsTheTrack)
{
    // The third sample has no data: the engine cannot read it, after two
    // samples were already stretched into the new pool.
    CTrk* t = Track({{Saw(3000)}, {Saw(2000)}, {Saw(100)}});
    CVGlobal* previous = g_pCurrentPool;
    // The track's pool is made current while the empty sample is created and added, so that both
    // happen under the pool that holds the track's other samples. The previous pool is put back
    // before the render.
    g_pCurrentPool = t->GetPool();
    CSample* empty = new CSample;
    t->GetSamples().Add(empty);
    g_pCurrentPool = previous;
    const TrackSnapshot before(t);
    // The empty sample stands behind the three readable ones, so the failure comes at the very end
    // of the walk.
    EXPECT_EQ(m_renderer.TimeStretch(t, 2.0, 1), kRenderFailed);
    before.ExpectSame(t);
    EXPECT_EQ(g_pCurrentPool, previous);
}

TEST_F(RenderFrameTest, SuccessRebuildsPartsAndPoolAndRepairsPairs)
{
    // The true at the end of the first two recipes makes them a stereo pair; the third sample
    // stays single to show that the re-pairing leaves it alone.
    CTrk* t = Track({{Saw(300), 16, 1, 44100, true}, {Saw(300, 50), 16, 1, 44100, true}, {Saw(80)}});
    const TrackSnapshot before(t);
    // The bytes are read out now because a successful render replaces the part that owns this
    // pattern. The seek is needed since reading goes on from wherever the file position was left.
    const std::vector<BYTE> pattern = [&] {
        CMemMidiFile* p = t->GetTriggerPart()->GetPattern();
        std::vector<BYTE> b(p->GetDataSize());
        p->SeekToBegin();
        p->Read(b.data(), static_cast<UINT>(b.size()));
        return b;
    }();
    CVGlobal* current = g_pCurrentPool;
    int calls = 0;
    RenderPlan plan;
    // The text for this id is what the status check further down expects to see.
    plan.statusId = 559;
    plan.estimate = CDSPRenderer::PoolEstimate(t, 1.0, 1.2);
    ASSERT_EQ(m_renderer.RenderTrack(t, plan, CopyingStep(-1, &calls)), kRenderOk);

    // After a success the pointers in the snapshot may lead to freed memory. They are only
    // compared here, and the sample data is checked against the copied bytes.
    EXPECT_NE(t->GetPool(), before.pool);
    EXPECT_NE(t->GetTriggerPart(), before.trigger);
    EXPECT_EQ(g_pCurrentPool, current);
    EXPECT_TRUE(t->IsLoaded());
    CMemMidiFile* p = t->GetTriggerPart()->GetPattern();
    std::vector<BYTE> copied(p->GetDataSize());
    p->SeekToBegin();
    p->Read(copied.data(), static_cast<UINT>(copied.size()));
    EXPECT_EQ(copied, pattern);
    ASSERT_EQ(t->GetSampleCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bytes(t->GetSample(i)), before.data[i]);
    // Both directions must lead to the new samples. Partner pointers carried over from the old
    // ones would point outside the track.
    EXPECT_EQ(t->GetSample(0)->m_pPartner, t->GetSample(1));
    EXPECT_EQ(t->GetSample(1)->m_pPartner, t->GetSample(0));
    EXPECT_EQ(t->GetSample(2)->m_pPartner, nullptr);
    EXPECT_EQ(m_feedback.statuses, std::vector<std::string>{"Pitch Shift..."});
    // One progress step for each of the three samples.
    EXPECT_EQ(m_feedback.steps, 3);
    EXPECT_EQ(m_feedback.cursorShown, 1);
    EXPECT_EQ(m_feedback.cursorRestored, 1);
}

// No sample means no step, yet the parts and the pool are still exchanged, so callers can rely on
// the same outcome for a track of any size.
TEST_F(RenderFrameTest, EmptyTrackStillGetsNewPartsAndPool)
{
    CTrk* t = Track({});
    const TrackSnapshot before(t);
    ASSERT_EQ(m_renderer.TimeStretch(t, 2.0, 1), kRenderOk);
    EXPECT_NE(t->GetPool(), before.pool);
    EXPECT_NE(t->GetTriggerPart(), before.trigger);
    EXPECT_EQ(t->GetSampleCount(), 0);
}

// With progress off the render still succeeds, but both the text and the step count must stay
// untouched.
TEST_F(RenderFrameTest, NoProgressShowsNoStatus)
{
    CTrk* t = Track({{Saw(300)}, {Saw(300)}});
    m_renderer.SetShowProgress(0);
    ASSERT_EQ(m_renderer.PitchShift(t, 0.5), kRenderOk);
    EXPECT_TRUE(m_feedback.statuses.empty());
    EXPECT_EQ(m_feedback.steps, 0);
}

TEST_F(RenderFrameTest, EightBitSamplesUseUnsignedBytes)
{
    // An unsigned 8-bit ramp around 128: read as signed 16-bit it would be noise.
    std::vector<short> ramp(400);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<short>(128 + static_cast<int>(i % 100) - 50);
    CTrk* t = Track({{ramp, 8}});
    // Run before the render, as it reads the sample that the render replaces. Resampling from
    // 44100 to 22050 halves the number of values, which matches a pitch ratio of 0.5.
    const std::vector<BYTE> expected = RunDirect(t->GetSample(0), [](AudioObject* s, AudioObject* d) {
        return AudioObjectResampleTo(s, d, 22050.0f);
    });
    ASSERT_EQ(m_renderer.PitchShift(t, 0.5), kRenderOk);
    CSample* made = t->GetSample(0);
    EXPECT_EQ(made->GetBits(), 8u);
    // Bytes and values are equal in number for 8-bit mono. A render that wrote 16-bit output would
    // have twice as many bytes.
    EXPECT_EQ(made->GetDataSize(), made->GetSampleCount());
    EXPECT_EQ(Bytes(made), expected);
    // The resampler may round the length at the ends, hence the room of 2 around 400 * 0.5.
    EXPECT_NEAR(static_cast<double>(made->GetDataSize()), 200.0, 2.0);
}

// 30000 * 1.5 is held to 32767, and 3 * 1.5 = 4.5 is cut to 4, as -4.5 is to -4. The second gain
// works on the clipped values, so 32767 becomes 16383 and the lost peak does not come back.
TEST_F(RenderFrameTest, GainClampsAndTruncates)
{
    SampleRecipe recipe;
    recipe.values = {1000, -1000, 30000, -30000, 3, -3};
    CTrk* t = Track({recipe});
    CDSPRenderer::ApplyGain(t, 1.5);
    EXPECT_EQ(Values(t->GetSample(0)), (std::vector<short>{1500, -1500, 32767, -32768, 4, -4}));
    CDSPRenderer::ApplyGain(t, 0.5);
    EXPECT_EQ(Values(t->GetSample(0)), (std::vector<short>{750, -750, 16383, -16384, 2, -2}));
}

TEST_F(RenderFrameTest, FinishLengthChangeLetsNotesRing)
{
    CTrk* t = Track({{Saw(300)}});
    // Both flags are cleared first so that the checks below can see them being set.
    t->GetTriggerPart()->SetNoteOffsRing(0);
    t->GetAccompaniment()->SetNoteOffsRing(0);
    EXPECT_EQ(CDSPRenderer::FinishLengthChange(t), 1);
    EXPECT_TRUE(t->GetTriggerPart()->GetNoteOffsRing());
    EXPECT_TRUE(t->GetAccompaniment()->GetNoteOffsRing());
}

// Supplies a track that splits into three samples and a step that records note times, so the tests
// can follow what the note-timed walk hands to each sample.
class NoteTimedFrameTest : public RenderTest {
protected:
    // Two trigger notes and one accompaniment note, each splitting into a
    // sample of its own; at 120 BPM 480 ticks are half a second.
    CTrk* SplittableTrack(bool ownPool)
    {
        CTrk* t = Track({{Saw(44100)}}, ownPool);
        // The full key range lets the one sample answer to notes 60, 62 and 64; a note without a
        // sample would have nothing to split.
        t->GetSample(0)->SetKeyRange(0, 127);
        FillPattern(t->GetTriggerPart()->GetPattern(),
                    {{0, 0x90, 60, 127}, {240, 0x80, 60, 0}, {480, 0x90, 62, 127}, {720, 0x80, 62, 0}});
        // The loop is longer than the last message at tick 720. The test on note times relies on
        // that gap to tell the pattern's length from the loop's.
        t->GetTriggerPart()->SetLoopLength(1920);
        FillPattern(t->GetAccompaniment()->GetPattern(), {{960, 0x90, 64, 127}, {1440, 0x80, 64, 0}});
        t->GetAccompaniment()->SetLoopLength(1920);
        return t;
    }

    // A step that records the note time it got and copies the sample.
    TimedSampleStep Recording(std::vector<std::optional<NoteTime>>* seen, int failAt = -1)
    {
        return [=](CSample* sample, CSample** made, const std::optional<NoteTime>& note) {
            *made = nullptr;
            // The number of recorded notes serves as the call index. A failing call is not
            // recorded, so failAt 2 leaves two entries.
            if (static_cast<int>(seen->size()) == failAt)
                return kRenderFailed;
            seen->push_back(note);
            *made = sample->Clone(nullptr, 0, FALSE);
            return kRenderOk;
        };
    }
};

TEST_F(NoteTimedFrameTest, SplitNotesGetTheirTimes)
{
    for (bool ownPool : {true, false}) {
        CTrk* t = SplittableTrack(ownPool);
        std::vector<std::optional<NoteTime>> seen;
        RenderPlan plan;
        // The estimate is made while the track still has one sample, but the render copies three
        // after the split. The extra 1 << 20 bytes, one MiB, make room for them.
        plan.estimate = CDSPRenderer::PoolEstimate(t, 1.0) + (1 << 20);
        ASSERT_EQ(m_renderer.RenderTrackNoteTimed(t, plan, NoteTiming{}, Recording(&seen)), kRenderOk);
        EXPECT_TRUE(t->AreNotesSplit());
        ASSERT_EQ(t->GetSampleCount(), 3);
        ASSERT_EQ(seen.size(), 3u);
        for (const auto& note : seen)
            ASSERT_TRUE(note.has_value());
        // Trigger notes first, then the accompaniment's; each with the length
        // of the pattern that holds it (its last message: 720 and 1440 ticks).
        EXPECT_DOUBLE_EQ(seen[0]->seconds, 0.0);
        // 480 ticks at 960 per second give 0.5 s, and the accompaniment's note at tick 960 gives
        // 1.0 s. The pattern lengths are 720 / 960 = 0.75 s and 1440 / 960 = 1.5 s.
        EXPECT_DOUBLE_EQ(seen[1]->seconds, 0.5);
        EXPECT_DOUBLE_EQ(seen[2]->seconds, 1.0);
        EXPECT_DOUBLE_EQ(seen[0]->patternSeconds, 0.75);
        EXPECT_DOUBLE_EQ(seen[2]->patternSeconds, 1.5);
    }
}

TEST_F(NoteTimedFrameTest, UnsplitTrackUsesTheFixedStartAndRepairs)
{
    // Kept samples: no split, so the plain walk with no note time.
    CTrk* t = Track({{Saw(300), 16, 1, 44100, true}, {Saw(300), 16, 1, 44100, true}});
    std::vector<std::optional<NoteTime>> seen;
    NoteTiming timing;
    // Asks for the samples to be kept as they are, which is why the step sees an empty note time
    // and the stereo pair survives to be joined again.
    timing.keepSamples = 1;
    RenderPlan plan;
    plan.estimate = CDSPRenderer::PoolEstimate(t, 1.0, 1.2);
    ASSERT_EQ(m_renderer.RenderTrackNoteTimed(t, plan, timing, Recording(&seen)), kRenderOk);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].has_value());
    EXPECT_EQ(t->GetSample(0)->m_pPartner, t->GetSample(1));
}

TEST_F(NoteTimedFrameTest, FailingNoteLeavesTheSplitTrackValid)
{
    CTrk* t = SplittableTrack(true);
    // Split by hand before the snapshot. The render would otherwise split the track itself and the
    // old sample pointers could not match, even though the failure was handled well.
    ASSERT_EQ(t->SplitNotesIntoSamples(0), 0);
    const TrackSnapshot before(t);
    std::vector<std::optional<NoteTime>> seen;
    RenderPlan plan;
    plan.estimate = CDSPRenderer::PoolEstimate(t, 1.0) + (1 << 20);
    EXPECT_EQ(m_renderer.RenderTrackNoteTimed(t, plan, NoteTiming{}, Recording(&seen, 2)), kRenderFailed);
    before.ExpectSame(t);
}

TEST_F(NoteTimedFrameTest, FailedSplitShowsTheInternalError)
{
    // More than 128 notes cannot be split.
    CTrk* t = Track({{Saw(300)}});
    t->GetSample(0)->SetKeyRange(0, 127);
    std::vector<Note> notes;
    // The last of the 130 notes ends at 129 * 10 + 5 = 1295, inside the loop length of 1400 set
    // below, so all of them count.
    for (DWORD i = 0; i < 130; ++i) {
        notes.push_back({i * 10, 0x90, 60, 127});
        notes.push_back({i * 10 + 5, 0x80, 60, 0});
    }
    FillPattern(t->GetTriggerPart()->GetPattern(), notes);
    t->GetTriggerPart()->SetLoopLength(1400);
    const TrackSnapshot before(t);
    std::vector<std::optional<NoteTime>> seen;
    for (bool message : {true, false}) {
        m_messages.clear();
        NoteTiming timing;
        timing.messageOnFailure = message;
        EXPECT_EQ(m_renderer.RenderTrackNoteTimed(t, RenderPlan{}, timing, Recording(&seen)), kRenderFailed);
        // One comparison covers both settings: with the flag on, 238 must be the last message, and
        // with it off the last message must be something else or there must be none.
        EXPECT_EQ(!m_messages.empty() && m_messages.back() == 238, message);
    }
    EXPECT_TRUE(seen.empty());
    before.ExpectSame(t);
}

TEST_F(RenderFrameTest, BlockObjectsHoldWholeFramesOfEveryForm)
{
    // The block objects carry every value of their frames through the
    // scratch buffers: a two-channel or 16-bit sample must fit (ASan).
    struct Form {
        int bits;
        int channels;
    };
    for (const Form form : {Form{16, 1}, Form{16, 2}, Form{8, 1}, Form{8, 2}}) {
        SCOPED_TRACE(testing::Message() << form.bits << "-bit, " << form.channels << " channel(s)");
        std::vector<short> values = Saw(96);
        // Dividing by 256 brings the 16-bit range to -128..127, and adding 128 moves it to the
        // unsigned 0..255.
        if (form.bits == 8)
            for (short& v : values)
                v = static_cast<short>(128 + v / 256);
        CTrk* t = Track({{values, form.bits, form.channels}});
        CSample* sample = t->GetSample(0);
        const int frames = m_renderer.SampleFrames(sample);
        ASSERT_EQ(frames, 96 / form.channels);
        // The scratch buffers are there to be filled only after this call, and they are sized by
        // the frame count passed in.
        ASSERT_EQ(m_renderer.OpenBlockObjects(sample, frames), kRenderOk);
        std::memcpy(m_renderer.ScratchInput(), sample->GetData(), sample->GetDataSize());
        std::vector<int32_t> read(96);
        int got = 0, written = 0;
        // Reading and writing count values, not frames: a two-channel sample has 48 frames here
        // but still moves 96 values.
        ASSERT_EQ(AudioObjectRead(m_renderer.Source(), read.data(), 96, &got), AudioOk);
        EXPECT_EQ(got, 96);
        ASSERT_EQ(AudioObjectWrite(m_renderer.Sink(), read.data(), got, &written), AudioOk);
        EXPECT_EQ(written, 96);
        EXPECT_EQ(std::vector<BYTE>(m_renderer.ScratchOutput(), m_renderer.ScratchOutput() + sample->GetDataSize()),
                  Bytes(sample));
        // The output has to be compared before this, because closing gives up the scratch buffers,
        // as the null pointer below shows.
        m_renderer.CloseObjects();
        EXPECT_EQ(m_renderer.ScratchInput(), nullptr);
    }
}

TEST_F(RenderFrameTest, RenderTakesReplacedSamplesOutOfTheKeyMap)
{
    // A track whose samples a preview mapped to keys: after a render no key
    // leads to a freed sample; a failed render leaves the map as it was.
    for (bool ownPool : {true, false}) {
        CSynth synth;
        CTrk* t = Track({{Saw(300)}, {Saw(200)}}, ownPool);
        t->GetSample(0)->SetKeyRange(60, 60);
        t->GetSample(1)->SetKeyRange(61, 61);
        t->SetSynth(&synth);
        synth.MapSamples(t->GetSamples());
        // Kept for comparing addresses. Once the render succeeds they must not be followed any
        // more.
        CSample* const old0 = t->GetSample(0);
        CSample* const old1 = t->GetSample(1);
        ASSERT_EQ(synth.GetSample(0, 60), old0);

        int calls = 0;
        RenderPlan plan;
        plan.estimate = CDSPRenderer::PoolEstimate(t, 1.0, 1.2);
        // Fails on the second sample, when the first has already been rebuilt, so a map cleared
        // too early would show here.
        EXPECT_EQ(m_renderer.RenderTrack(t, plan, CopyingStep(1, &calls)), kRenderFailed);
        EXPECT_EQ(synth.GetSample(0, 60), old0);
        EXPECT_EQ(synth.GetSample(0, 61), old1);

        EXPECT_EQ(m_renderer.Distortion(t, 2.0, 1.0), kRenderOk);
        // Makes sure the sample was really replaced; without that the empty keys below would say
        // nothing about old samples.
        ASSERT_NE(t->GetSample(0), old0);
        EXPECT_EQ(synth.GetSample(0, 60), nullptr);
        EXPECT_EQ(synth.GetSample(0, 61), nullptr);
        // Mapped again, the keys reach the new samples.
        synth.MapSamples(t->GetSamples());
        EXPECT_EQ(synth.GetSample(0, 60), t->GetSample(0));
        // The synth is a local that ends with this loop pass, while the track still holds a
        // pointer to it. The link is cut first, then the map is emptied by mapping no samples.
        t->SetSynth(nullptr);
        synth.MapSamples(CObArray());
    }
}

// An alias turns the direction round: one made from the written object can be read, and one made
// from that alias can be written again.
TEST(AudioObjectAliasTest, ReadsWhatWasWrittenAndRefusesOthers)
{
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, 44100.0f, 2, AudioStyleSigned, 1);
    AudioObject* sink = AudioObjectNewMemory(format, nullptr, 0);
    // Each number sits in the upper 16 bits with zeros below, so storing it as 16 bits loses
    // nothing and the value read back can be compared exactly.
    const int32_t values[3] = {1 << 16, 2 << 16, -(3 << 16)};  // left-aligned 16-bit
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(sink, values, 3, &written), AudioOk);
    AudioObject* alias = nullptr;
    ASSERT_EQ(AudioObjectAlias(sink, &alias), AudioOk);
    EXPECT_EQ(AudioObjectGetType(alias), AudioMemoryRead);
    EXPECT_EQ(AudioObjectGetLength(alias), 3);
    int32_t read[3] = {};
    int got = 0;
    ASSERT_EQ(AudioObjectRead(alias, read, 3, &got), AudioOk);
    EXPECT_EQ(got, 3);
    EXPECT_EQ(read[2], values[2]);
    AudioObject* back = nullptr;
    ASSERT_EQ(AudioObjectAlias(alias, &back), AudioOk);
    EXPECT_EQ(AudioObjectGetType(back), AudioMemoryWrite);

    AudioObject* none = nullptr;
    // A missing source is reported as the caller's mistake, and the result pointer stays null, so
    // there is nothing to close for it.
    EXPECT_EQ(AudioObjectAlias(nullptr, &none), AudioCallerError);
    EXPECT_EQ(none, nullptr);
    // Closed in the reverse order of their making, so each alias goes before the object it was
    // made from.
    AudioObjectClose(back);
    AudioObjectClose(alias);
    AudioObjectClose(sink);
    AudioFormatFree(format);
}

}  // namespace
