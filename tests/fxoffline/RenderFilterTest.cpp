// The filter and modulation renders on small synthetic tracks: each new
// sample is what the engine's processor makes of the same input (with the
// render's fade-out), the length kept; Flange's halving; the note-timed
// starting values; Multi Filter Sweep's mixing; failures leave the track.
#include <cmath>
#include <cstring>
#include <string>

#include "SyntheticTracks.h"
#include "engine/DistortionEffect.h"
#include "engine/Lfo.h"
#include "engine/OfflineFilters.h"
#include "engine/OfflineModDelay.h"
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/FilterRenders.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

using synthtrack::Bytes;
using synthtrack::ExpectProcessedFaded;
using synthtrack::FadedTail;
using synthtrack::Process;
using synthtrack::RunDirect;
using synthtrack::Tone;
using synthtrack::Values;

// Half of pi in radians, the phase the flange and wah wah processors are handed when a sample has
// no note time. The timing test compares it for exact float equality, so rounding it differently
// would break that test.
constexpr float kQuarterTurn = 1.570796327f;

using synthtrack::Form;
using synthtrack::kForms;

// Halved as Flange reads its input: truncated toward zero, 8-bit values
// around their midpoint.
std::vector<BYTE> Halved(const std::vector<BYTE>& data, int bits)
{
    std::vector<BYTE> out = data;
    // 8-bit data is unsigned with silence at 128, so the offset comes off before halving and goes
    // back on after. 131 becomes 129 (1.5 cut to 1) and 125 becomes 127 (-1.5 cut to -1).
    if (bits == 8) {
        for (BYTE& b : out)
            b = static_cast<BYTE>(static_cast<int>((b - 128) * 0.5) + 128);
        return out;
    }
    // The bound i + 1 leaves a stray last byte of an odd-sized buffer as it was. The values go
    // through memcpy because a byte buffer promises no SHORT alignment.
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        SHORT v;
        std::memcpy(&v, &out[i], 2);
        // The cast through int cuts toward zero: -3 gives -1.5 and then -1. A right shift would
        // give -2 and differ from the render by one on odd negative values.
        v = static_cast<SHORT>(static_cast<int>(v * 0.5));
        std::memcpy(&out[i], &v, 2);
    }
    return out;
}

// Pairs a render called on a whole track with the engine call that must make the same bytes from
// one sample. Both sides repeat the same numbers by hand, so a change to one needs the same change
// in the other.
struct RenderCase {
    const char* what;
    std::function<WORD(CDSPRenderer&, CTrk*)> render;
    // Gets a source and a destination object and returns the engine's error code, so a failing
    // direct run can be told from a wrong result.
    Process direct;
    // Set for flange alone: its direct run must read the input after Halved, or the expected
    // output would be too loud.
    bool halvedInput = false;
};

// The two calls of an entry often order their arguments differently. Chorus, for example, is
// rendered with 3, 0.8, 0.3, 0.004, 0.2 but run directly with 3, 0.2, 0.004, 0.3, 0.8, so compare
// by meaning and not by position.
std::vector<RenderCase> Cases()
{
    return {
        {"chorus", [](CDSPRenderer& r, CTrk* t) { return r.Chorus(t, 3, 0.8, 0.3, 0.004, 0.2); },
         [](AudioObject* s, AudioObject* d) {
             // The delay line is made and freed within one call, so no sample hears the tail of
             // the one before. The error is held in a variable so that the line is freed on
             // failure too.
             DelayBuffer* line = ChorusBufferNew(s, 0.004f);
             const AudioError e = ChorusProcess(line, s, d, 3, 0.2f, 0.004f, 0.3f, 0.8f, 2, 1);
             ChorusBufferFree(line);
             return e;
         }},
        {"distortion", [](CDSPRenderer& r, CTrk* t) { return r.Distortion(t, 8.0, 0.2); },
         [](AudioObject* s, AudioObject* d) { return GainClipProcess(s, d, 8.0f, 0.2f); }},
        {"low pass", [](CDSPRenderer& r, CTrk* t) { return r.LowPass(t, 800.0, 2.0, 1.0); },
         [](AudioObject* s, AudioObject* d) { return TwoPoleFilterProcess(s, d, 0, 800.0f, 2.0f, 1.0f); }},
        {"high pass", [](CDSPRenderer& r, CTrk* t) { return r.HighPass(t, 1500.0, 1.0, 0.8); },
         [](AudioObject* s, AudioObject* d) { return TwoPoleFilterProcess(s, d, 2, 1500.0f, 1.0f, 0.8f); }},
        {"band pass", [](CDSPRenderer& r, CTrk* t) { return r.BandPass(t, 1000.0, 5.0, 1.0); },
         [](AudioObject* s, AudioObject* d) { return TwoPoleFilterProcess(s, d, 1, 1000.0f, 5.0f, 1.0f); }},
        {"envelope follow", [](CDSPRenderer& r, CTrk* t) { return r.EnvelopeFollow(t, 100.0, 5.0, 1.0, 5000.0, 0); },
         [](AudioObject* s, AudioObject* d) { return EnvelopeFilterProcess(s, d, 0, 100.0f, 5.0f, 1.0f, 5000.0f); }},
        {"wah wah", [](CDSPRenderer& r, CTrk* t) { return r.WahWah(t, 1000.0, 5.0, 1.0, 2.0, 450.0, 1, 0); },
         [](AudioObject* s, AudioObject* d) {
             // The processor takes the phase by pointer. A local set anew in each call makes every
             // direct run start a quarter turn in, whatever the previous run left behind.
             float phase = kQuarterTurn;
             return LfoFilterSweepProcess(s, d, 1, 1000.0f, 5.0f, 1.0f, 2.0f, 450.0f, &phase, 0);
         }},
        {"filter sweep", [](CDSPRenderer& r, CTrk* t) { return r.FilterSweep(t, 2000.0, 500.0, 0, 8.0, 1.0, 0); },
         [](AudioObject* s, AudioObject* d) { return ExpFilterSweepProcess(s, d, 0, 2000.0f, 500.0f, 8.0f, 1.0f); }},
        {"filter sweep, design 5 is a high pass",
         [](CDSPRenderer& r, CTrk* t) { return r.FilterSweep(t, 300.0, 3000.0, 5, 2.0, 1.0, 0); },
         [](AudioObject* s, AudioObject* d) { return ExpFilterSweepProcess(s, d, 2, 300.0f, 3000.0f, 2.0f, 1.0f); }},
        {"flange", [](CDSPRenderer& r, CTrk* t) { return r.Flange(t, 0.5, 0.5, 0.0012, 0.33, 0); },
         [](AudioObject* s, AudioObject* d) {
             // The line is made for the same 0.0012 s delay that the processor is given below, and
             // like the chorus line it lives for one call.
             DelayBuffer* line = DelayBufferNew(s, 0.5f, 0.0012f);
             float phase = kQuarterTurn;
             const AudioError e = FlangerProcess(line, s, d, 0.33f, 0.5f, 0.0012f, 0.5f, &phase, 0, 1);
             DelayBufferFree(line);
             return e;
         },
         true},
    };
}

// One note, so the note-timed renders have nothing to split.
const std::vector<synthtrack::Note> kOneNote = {{0, 0x90, 60, 100}, {1919, 0x80, 60, 0}};

// Adds nothing to the shared fixture. It gives these tests their suite name and is the base that
// FilterNoteTimingTest builds its recorders on.
class RenderFilterTest : public synthtrack::SyntheticTrackTest {};

// Runs each entry of Cases over all sample forms and both pool kinds, then repeats the work with
// the engine call alone and compares the bytes.
TEST_F(RenderFilterTest, EverySampleIsTheProcessorsOutputFaded)
{
    for (const RenderCase& c : Cases()) {
        for (const Form& form : kForms) {
            for (bool ownPool : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ", " + form.what + (ownPool ? ", own pool" : ""));
                auto track = TrackOf(form, ownPool);
                // Copied before the render because the direct runs need the original input, and
                // the track holds the processed data afterwards.
                const std::vector<std::vector<BYTE>> before = synthtrack::AllBytes(*track);
                // The chorus's random LFO draws from the engine's sequence:
                // the direct runs draw the same numbers in the same order.
                LfoSeedRandom(7);
                CDSPRenderer renderer;
                ASSERT_EQ(c.render(renderer, track.get()), kRenderOk);
                LfoSeedRandom(7);
                // A default-made InputTransform means the direct run reads the input as it is;
                // only an entry with halvedInput set passes Halved.
                ExpectProcessedFaded(*track, before, form, c.direct, c.halvedInput ? Halved : synthtrack::InputTransform());
                // Whole frames of the input, each value in place.
                const size_t frameBytes = static_cast<size_t>(form.channels) * (form.bits / 8);
                // The integer division drops an incomplete last frame. With 16-bit stereo a frame
                // is 4 bytes, so 10 bytes of input would have to come out as 8.
                for (size_t i = 0; i < before.size(); ++i)
                    EXPECT_EQ(track->GetSample(static_cast<int>(i))->GetDataSize(),
                              before[i].size() / frameBytes * frameBytes);
            }
        }
    }
}

TEST_F(RenderFilterTest, AFailingSampleLeavesEveryRenderWithTheTrackAsItWas)
{
    // The last sample has no data: its step fails after the others were
    // rendered. Flange's halving must not have reached the track either.
    for (const RenderCase& c : Cases()) {
        for (bool ownPool : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (ownPool ? ", own pool" : ""));
            auto track = TrackOf(kForms[5], ownPool);
            CSample* empty = new CSample;
            track->GetSamples().Add(empty);
            // Pointers and bytes are both kept, and after the empty sample was added. Equal
            // pointers show that no sample was replaced, equal bytes that none was written in
            // place; either check alone would miss the other kind of change.
            const std::vector<CSample*> samples = synthtrack::Samples(*track);
            const std::vector<std::vector<BYTE>> before = synthtrack::AllBytes(*track);
            CVGlobal* pool = track->GetPool();
            CDSPRenderer renderer;
            EXPECT_EQ(c.render(renderer, track.get()), kRenderFailed);
            EXPECT_EQ(track->GetPool(), pool);
            // This has to be an ASSERT, since the loop below uses the old count to index the
            // track's samples.
            ASSERT_EQ(track->GetSampleCount(), static_cast<int>(samples.size()));
            for (size_t i = 0; i < samples.size(); ++i) {
                EXPECT_EQ(track->GetSample(static_cast<int>(i)), samples[i]);
                EXPECT_TRUE(Bytes(samples[i]) == before[i]) << "sample " << i;
            }
        }
    }
}

// Three notes on one sample: the note-timed renders split them into three
// samples and start each where its note falls (120 beats per minute: 480
// ticks are half a second; the pattern ends at tick 1919).
const std::vector<synthtrack::Note> kThreeNotes = {{0, 0x90, 60, 100},   {240, 0x80, 60, 0},
                                                   {480, 0x90, 60, 100}, {720, 0x80, 60, 0},
                                                   {1200, 0x90, 60, 100}, {1919, 0x80, 60, 0}};
// The note-on ticks 0, 480 and 1200 divided by 960 ticks per second.
const double kNoteSeconds[3] = {0.0, 0.5, 1.25};
// About 1.99896 s. The .0 matters: a division of whole numbers would give 1.
const double kPatternSeconds = 1919 / 960.0;

// Swaps the engine's note-timed processors for functions that write down the start values they are
// given and copy the audio. The tests can then check the timing sums directly instead of deducing
// them from filtered sound.
class FilterNoteTimingTest : public RenderFilterTest {
protected:
    void SetUp() override
    {
        RenderFilterTest::SetUp();
        // Taken by reference, so the assignments below change the shared set the renders call. The
        // base fixture is set up first.
        NoteTimedProcessors& p = CurrentNoteTimedProcessors();
        // Called once for each sample rendered, so phases ends up in the order the samples are
        // walked. The phase is read before the copy, while it still holds the start value.
        p.flanger = [this](DelayBuffer*, AudioObject* s, AudioObject* d, float, float, float, float, float* phase,
                           int, int) {
            phases.push_back(*phase);
            return PassThrough(s, d);
        };
        p.lfoFilterSweep = [this](AudioObject* s, AudioObject* d, int, float, float, float, float, float,
                                  float* phase, int) {
            phases.push_back(*phase);
            return PassThrough(s, d);
        };
        // Keeps both ends of the range, as a note's part of the sweep depends on its start and on
        // how long its sample lasts.
        p.expFilterSweep = [this](AudioObject* s, AudioObject* d, int, float from, float to, float, float) {
            sweeps.push_back({from, to});
            return PassThrough(s, d);
        };
    }
    void TearDown() override
    {
        // The recorders capture this fixture. Left in the shared set, they would write into a
        // destroyed object as soon as a later test rendered something, so the default set goes
        // back before the base is torn down.
        CurrentNoteTimedProcessors() = NoteTimedProcessors();
        RenderFilterTest::TearDown();
    }
    // A gain of 1 still fills the destination through a real engine call, so the render has proper
    // output to go on with and can report success.
    static AudioError PassThrough(AudioObject* s, AudioObject* d) { return GainClipProcess(s, d, 1.0f, 1.0f); }

    // A track with one short sample played by three notes, which a render without the keep flag
    // turns into three samples. The caller owns the track.
    std::unique_ptr<CTrk> SplitTrack(bool ownPool)
    {
        auto track = MakeTrack(ownPool, kThreeNotes);
        AddSample(*track, Tone(2205, 8000, 16), 16, 1);  // 0.05 s
        return track;
    }

    // Both lists are filled by the recorders across renders, so a test has to clear them before
    // each render it wants to look at.
    std::vector<float> phases;
    std::vector<std::pair<float, float>> sweeps;
};

// With 1.5 turns per second the notes at 0, 0.5 and 1.25 s fall at 0, 0.75 and 1.875 turns. Whole
// turns are dropped, which leaves phases of 0, about 4.712 and about 5.498 radians.
TEST_F(FilterNoteTimingTest, LfoPhasesFollowTheNoteTimes)
{
    const double rate = 1.5;
    struct Case {
        const char* what;
        std::function<WORD(CDSPRenderer&, CTrk*)> render;
    } cases[] = {
        {"flange", [&](CDSPRenderer& r, CTrk* t) { return r.Flange(t, rate, 0.5, 0.001, 0.3, 0); }},
        {"wah wah", [&](CDSPRenderer& r, CTrk* t) { return r.WahWah(t, 1000, 5, 1, rate, 400, 0, 0); }},
    };
    for (const Case& c : cases) {
        for (bool ownPool : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (ownPool ? ", own pool" : ""));
            phases.clear();
            auto track = SplitTrack(ownPool);
            CDSPRenderer renderer;
            ASSERT_EQ(c.render(renderer, track.get()), kRenderOk);
            EXPECT_EQ(track->GetSampleCount(), 3);
            ASSERT_EQ(phases.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                const double turns = kNoteSeconds[i] * rate;
                EXPECT_NEAR(phases[i], 6.283185307 * (turns - std::floor(turns)), 1e-5) << "note " << i;
            }
            // Without note timing (the notes kept, never split) every
            // sample starts a quarter turn in.
            phases.clear();
            // A new track is needed because the one above is split by now, while this part is
            // about samples that belong to no single note.
            auto kept = MakeTrack(ownPool, kThreeNotes);
            AddSample(*kept, Tone(500, 8000, 16), 16, 1);
            AddSample(*kept, Tone(500, 8000, 16), 16, 1);
            // The stored renders have the keep flag fixed at 0, so the call is spelled out again
            // with 1 as its last argument and chosen by the entry's text. Renaming an entry would
            // silently pick the other branch.
            ASSERT_EQ(std::string(c.what) == "flange" ? renderer.Flange(kept.get(), rate, 0.5, 0.001, 0.3, 1)
                                                      : renderer.WahWah(kept.get(), 1000, 5, 1, rate, 400, 0, 1),
                      kRenderOk);
            EXPECT_EQ(phases, std::vector<float>(2, kQuarterTurn));
        }
    }
}

// The range falls by 1500 over the pattern. The note at 0.5 s starts at 2000 - 1500 * 0.5 /
// 1.99896, about 1624.8, and with a 0.05 s sample ends at about 1587.3.
TEST_F(FilterNoteTimingTest, FilterSweepGivesEachNoteItsPartOfTheRange)
{
    for (bool ownPool : {false, true}) {
        sweeps.clear();
        auto track = SplitTrack(ownPool);
        CDSPRenderer renderer;
        ASSERT_EQ(renderer.FilterSweep(track.get(), 2000.0, 500.0, 0, 8.0, 1.0, 0), kRenderOk);
        ASSERT_EQ(sweeps.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const double duration = track->GetSample(i)->GetDuration();
            EXPECT_NEAR(sweeps[i].first, 2000.0 - 1500.0 * kNoteSeconds[i] / kPatternSeconds, 0.01);
            EXPECT_NEAR(sweeps[i].second, 2000.0 - 1500.0 * (kNoteSeconds[i] + duration) / kPatternSeconds, 0.01);
        }
        // The keep flag on a track split earlier: still note-timed.
        sweeps.clear();
        // The same track is rendered a second time, now with 1 as the last argument. The note
        // times must still be found, so the third note again starts near 1062.0.
        ASSERT_EQ(renderer.FilterSweep(track.get(), 2000.0, 500.0, 0, 8.0, 1.0, 1), kRenderOk);
        ASSERT_EQ(sweeps.size(), 3u);
        EXPECT_NEAR(sweeps[2].first, 2000.0 - 1500.0 * kNoteSeconds[2] / kPatternSeconds, 0.01);
    }
}

TEST_F(FilterNoteTimingTest, AFailedSplitFailsTheRender)
{
    // 129 notes are more than a split can give samples (message 243).
    std::vector<synthtrack::Note> notes;
    // Each note takes 8 ticks and ends after 4, so no two overlap and all 129 count as notes of
    // their own.
    for (DWORD i = 0; i < 129; ++i) {
        notes.push_back({i * 8, 0x90, 60, 100});
        notes.push_back({i * 8 + 4, 0x80, 60, 0});
    }
    struct Case {
        const char* what;
        std::function<WORD(CDSPRenderer&, CTrk*)> render;
        // The messages expected, in order. Flange adds nothing to the split's own 243, while the
        // other three report 238 after it.
        std::vector<UINT> messages;
    } cases[] = {
        {"flange", [](CDSPRenderer& r, CTrk* t) { return r.Flange(t, 1.0, 0.5, 0.001, 0.3, 0); }, {243}},
        {"wah wah", [](CDSPRenderer& r, CTrk* t) { return r.WahWah(t, 1000, 5, 1, 1.0, 400, 0, 0); }, {243, 238}},
        {"filter sweep", [](CDSPRenderer& r, CTrk* t) { return r.FilterSweep(t, 2000, 500, 0, 8, 1, 0); }, {243, 238}},
        {"multi filter sweep", [](CDSPRenderer& r, CTrk* t) { return r.MultiFilterSweep(t, 400, 4000, 4, 0, 0.5, 0); },
         {243, 238}},
    };
    for (const Case& c : cases) {
        m_messages.clear();
        auto track = MakeTrack(true, notes);
        AddSample(*track, Tone(300, 8000, 16), 16, 1);
        const std::vector<BYTE> before = Bytes(track->GetSample(0));
        CDSPRenderer renderer;
        EXPECT_EQ(c.render(renderer, track.get()), kRenderFailed) << c.what;
        EXPECT_EQ(m_messages, c.messages) << c.what;
        ASSERT_EQ(track->GetSampleCount(), 1);
        EXPECT_TRUE(Bytes(track->GetSample(0)) == before) << c.what;
        // Empty recorders show that the render gave up at the split, before a processor saw any
        // sample.
        EXPECT_TRUE(phases.empty() && sweeps.empty()) << c.what;
    }
}

// The first sample would hold the attention of a split; with no notes both must survive, and the
// second keeps its 700 16-bit values, which are 1400 bytes.
TEST_F(RenderFilterTest, ATrackWithoutNotesKeepsItsSamples)
{
    // Nothing to split by: the note-timed renders walk the samples plainly.
    const std::function<WORD(CDSPRenderer&, CTrk*)> renders[] = {
        [](CDSPRenderer& r, CTrk* t) { return r.Flange(t, 1.0, 0.5, 0.001, 0.3, 0); },
        [](CDSPRenderer& r, CTrk* t) { return r.WahWah(t, 1000, 5, 1, 1.0, 400, 0, 0); },
        [](CDSPRenderer& r, CTrk* t) { return r.FilterSweep(t, 2000, 500, 0, 8, 1, 0); },
        [](CDSPRenderer& r, CTrk* t) { return r.MultiFilterSweep(t, 400, 4000, 4, 0, 0.5, 0); },
    };
    for (const auto& render : renders) {
        auto track = MakeTrack(true);
        AddSample(*track, Tone(600, 8000, 16), 16, 1);
        AddSample(*track, Tone(700, 8000, 16), 16, 1);
        CDSPRenderer renderer;
        EXPECT_EQ(render(renderer, track.get()), kRenderOk);
        ASSERT_EQ(track->GetSampleCount(), 2);
        EXPECT_EQ(track->GetSample(1)->GetDataSize(), 1400u);
    }
}

// At 1.5 s of a 2 s pattern the sweep has done three quarters of its way: 1000 + 2000 * 0.75 =
// 2500. One second later it stands at 1.25 of the way, 3500, beyond the end value of 3000.
TEST(NoteStartValues, SweepRangeIsNotLimitedToItsEnds)
{
    // A note whose sample outlasts the pattern sweeps past the end value.
    const SweepRange r = NoteSweepRange(NoteTime{1.5, 2.0}, 1.0, 1000.0, 3000.0);
    EXPECT_DOUBLE_EQ(r.from, 2500.0);
    EXPECT_DOUBLE_EQ(r.to, 3500.0);
    // Without a note time the whole range is returned, and the sample's duration plays no part.
    const SweepRange whole = NoteSweepRange(std::nullopt, 1.0, 1000.0, 3000.0);
    EXPECT_DOUBLE_EQ(whole.from, 1000.0);
    EXPECT_DOUBLE_EQ(whole.to, 3000.0);
}

// The four sweeps run 400 to 1000, 1000 to 2000, 2000 to 3000 and 3000 to 4000. The expected
// result is built by running each one alone and adding up the values.
TEST_F(RenderFilterTest, MultiFilterSweepMixesFourBandPassSweeps)
{
    const double a = 400.0, b = 4000.0;
    // Spread 0: four consecutive quarters of the range.
    const std::pair<float, float> sweeps[4] = {{a, b * 0.25}, {b * 0.25, b * 0.5}, {b * 0.5, b * 0.75}, {b * 0.75, b}};
    for (bool ownPool : {false, true}) {
        SCOPED_TRACE(ownPool ? "own pool" : "shared pool");
        auto track = MakeTrack(ownPool, kOneNote);
        AddSample(*track, Tone(1200, 12000, 16), 16, 1);
        AddSample(*track, Tone(900, 20000, 16), 16, 1);
        std::vector<std::vector<BYTE>> before = {Bytes(track->GetSample(0)), Bytes(track->GetSample(1))};
        CDSPRenderer renderer;

        // Mix 0 keeps the track dry.
        ASSERT_EQ(renderer.MultiFilterSweep(track.get(), a, b, 4.0, 0, 0.0, 0), kRenderOk);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(Bytes(track->GetSample(i)) == before[i]);

        // Mix 1: the four sweeps at half gain, summed with clipping at each step.
        ASSERT_EQ(renderer.MultiFilterSweep(track.get(), a, b, 4.0, 0, 1.0, 0), kRenderOk);
        for (int i = 0; i < 2; ++i) {
            std::vector<int> sum;
            for (const auto& sweep : sweeps) {
                // Each sweep starts from the original bytes, not from the output of the sweep
                // before, and is faded before it is added.
                const std::vector<BYTE> out = FadedTail(
                    RunDirect(before[i], 16, 1, 44100.0f,
                              [&](AudioObject* s, AudioObject* d) {
                                  return ExpFilterSweepProcess(s, d, 1, sweep.first, sweep.second, 4.0f, 0.5f);
                              }),
                    16);
                for (size_t k = 0; k + 1 < out.size(); k += 2) {
                    SHORT v;
                    std::memcpy(&v, &out[k], 2);
                    // The first sweep fills the list and the later ones add to it; k / 2 turns a
                    // byte offset into a value index. Clipping at each step is not the same as
                    // once at the end: 30000 + 10000 - 5000 gives 27767 rather than 32767.
                    if (sum.size() <= k / 2)
                        sum.push_back(v);
                    else
                        sum[k / 2] = Clamp16(sum[k / 2] + v);
                }
            }
            EXPECT_EQ(Values(track->GetSample(i)), sum) << "sample " << i;
        }
    }
}

TEST_F(RenderFilterTest, MixSamplesWeighsAndClipsAtTheSamplesWidth)
{
    auto track = MakeTrack(false);
    // The expected values follow from a factor of 2 * weight for a and 2 * (1 - weight) for b,
    // each held to at most 1, with the result stored in a. Weight 0.5 therefore adds both at full
    // level, and 0.25 gives 1001 * 0.5 + 500 = 1000.5, cut to 1000.
    struct Case {
        int bits;
        std::vector<int> a, b;
        double weight;
        std::vector<int> expected;
    } cases[] = {
        {16, {1000, -1000, 30000}, {500, 500, 10000}, 0.5, {1500, -500, 32767}},
        {16, {1000, -1000, 30000}, {500, 500, 10000}, 1.0, {1000, -1000, 30000}},
        {16, {1000, -1000, 30000}, {500, 500, 10000}, 0.0, {500, 500, 10000}},
        {16, {1001, -1001}, {500, 500}, 0.25, {1000, 0}},  // 0.5 a + b, truncated
        {16, {1000, -30000}, {501, -30000}, 0.75, {1250, -32768}},  // a + 0.5 b
        {16, {100, 200, 300}, {50}, 0.5, {150, 200, 300}},          // only where both have values
        {8, {128 + 100, 128 - 100, 130}, {128 + 50, 128 - 50, 126}, 0.5, {255, 0, 128}},
        {8, {128 + 10}, {128 - 4}, 0.0, {128 - 4}},
    };
    for (const Case& c : cases) {
        CSample* a = AddSample(*track, c.a, c.bits, 1);
        CSample* b = AddSample(*track, c.b, c.bits, 1);
        MixSamples(a, b, c.weight);
        EXPECT_EQ(Values(a), c.expected) << c.bits << "-bit, weight " << c.weight;
    }
    // Missing samples or samples of different widths: nothing happens.
    CSample* a16 = AddSample(*track, {7, 8}, 16, 1);
    CSample* b8 = AddSample(*track, {200, 200}, 8, 1);
    MixSamples(a16, b8, 0.5);
    MixSamples(a16, nullptr, 0.5);
    EXPECT_EQ(Values(a16), (std::vector<int>{7, 8}));
}

TEST_F(RenderFilterTest, MultiFilterSweepFailsWhenASweepFailsAndLeavesTheTrack)
{
    auto track = MakeTrack(true, kOneNote);
    AddSample(*track, Tone(800, 12000, 16), 16, 1);
    track->GetSamples().Add(new CSample);  // no data: every sweep of it fails
    const std::vector<BYTE> before = Bytes(track->GetSample(0));
    CDSPRenderer renderer;
    // With a mix of 1 any sweep that reached the track would change sample 0. A mix of 0 would
    // leave it dry even on success and prove nothing here.
    EXPECT_EQ(renderer.MultiFilterSweep(track.get(), 400.0, 4000.0, 4.0, 2, 1.0, 0), kRenderFailed);
    EXPECT_TRUE(Bytes(track->GetSample(0)) == before);
}

}  // namespace
