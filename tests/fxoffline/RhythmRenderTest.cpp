// The rhythm and MIDI renders on small synthetic tracks: the sound of
// Chopper, Chopper Sweep and Reverse against the engine's processors run
// directly, the chopper's note-timed gate, reversed notes, Beat Twister's
// random shifts, the Time Adapter's scaling and Multi-Trigger's echoes and
// refused pool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/GateEffect.h"
#include "engine/Resampler.h"
#include "engine/ReverseEffect.h"
#include "engine/SolaStretch.h"
#include "fxoffline/EffectRandom.h"
#include "fxoffline/PatternRewrite.h"
#include "util/LevelMath.h"

using namespace rendertest;

namespace {

using Process = std::function<AudioError(AudioObject* source, AudioObject* sink)>;

// Two events are equal when all four fields match, so comparing two Events lists also checks their
// order and their length, which is how the tests catch a message that was dropped, moved or
// reordered.
struct Event {
    DWORD time;
    BYTE status, data1, data2;
    bool operator==(const Event& o) const
    {
        return time == o.time && status == o.status && data1 == o.data1 && data2 == o.data2;
    }
};
using Events = std::vector<Event>;

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    // The bytes are widened to int because a BYTE would print as a character. The stream goes back
    // to decimal after the status, or both data bytes, and whatever is printed later, would come
    // out in hexadecimal.
    return os << "{" << e.time << ", 0x" << std::hex << int(e.status) << std::dec << ", " << int(e.data1) << ", "
              << int(e.data2) << "}";
}

Events EventsOf(CTrack* part)
{
    // The messages keep the order in which they are read from the pattern. Nothing is sorted here,
    // so expected lists have to name events of equal time in stored order too.
    Events events;
    for (const TimedMidiMessage& m : ReadPatternMessages(*part))
        events.push_back({DWORD(m.time), m.status, m.data1, m.data2});
    return events;
}

// A few summed sines: 16-bit values, or 8-bit ones around 128.
std::vector<short> Tone(size_t n, int amplitude, int bits = 16)
{
    std::vector<short> values(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = std::sin(i * 0.031) * 0.6 + std::sin(i * 0.173) * 0.3 + std::sin(i * 0.57) * 0.1;
        // The three weights add up to 1, so no value lies further from the middle than the
        // amplitude. An 8-bit tone of amplitude 100 stays within 28..228 and fits a byte.
        values[i] = static_cast<short>(std::lround(x * amplitude) + (bits == 8 ? 128 : 0));
    }
    return values;
}

// A loose sample in the current pool holding the bytes, in the form of `like`.
std::unique_ptr<CSample> SampleOf(const std::vector<BYTE>& bytes, const CSample* like)
{
    // Width, channels and rate are copied so that processed bytes are read in the form they were
    // made in. A link to a stereo partner is not carried over.
    SampleRecipe recipe;
    recipe.bits = int(like->GetBits());
    recipe.channels = int(like->GetChannels());
    recipe.rate = like->GetRate();
    if (recipe.bits == 8) {
        // Each byte of 8-bit sound becomes one value, unsigned around 128. The 16-bit branch
        // instead takes two bytes per value, so 1,800 bytes give 900 values.
        recipe.values.assign(bytes.begin(), bytes.end());
    } else {
        recipe.values.resize(bytes.size() / 2);
        std::memcpy(recipe.values.data(), bytes.data(), recipe.values.size() * 2);
    }
    return std::unique_ptr<CSample>(MakeSample(recipe));
}

// What shape A makes of a sample: the process run directly, its tail faded.
std::vector<BYTE> ProcessedAndFaded(const CSample* sample, const Process& process)
{
    // The processor's plain bytes are wrapped in a sample again because the fade works on a
    // CSample. The source sample is only read, so the same track can be rendered afterwards.
    std::unique_ptr<CSample> made = SampleOf(RunDirect(sample, process), sample);
    // The renders are compared with this byte for byte, so the fade length here has to stay equal
    // to the one they use.
    made->FadeOutTail(220);
    return Bytes(made.get());
}

void SetNotes(CTrack* part, const std::vector<Note>& notes, DWORD loop)
{
    FillPattern(part->GetPattern(), notes);
    part->SetLoopLength(loop);
}

// The layouts every sound render runs on.
struct Layout {
    const char* what;
    std::vector<SampleRecipe> samples;
    // Handed to Track as its second argument. The false case covers a track whose samples lie in
    // the shared pool.
    bool ownPool;
};

std::vector<Layout> Layouts()
{
    // The halves of the pair differ in size and sign, so swapped halves would show up in the
    // bytes. The last layout mixes widths, channel counts and lengths to show that each sample is
    // handled in its own form.
    return {
        {"one mono 16-bit sample", {{Tone(900, 9000), 16, 1, 8000}}, true},
        {"a stereo pair", {{Tone(700, 8000), 16, 1, 44100, true}, {Tone(700, -5000), 16, 1, 44100, true}}, true},
        {"an 8-bit sample in the shared pool", {{Tone(901, 100, 8), 8, 1, 8000}}, false},
        {"several samples, two of two channels",
         {{Tone(1600, 7000), 16, 2, 8000}, {Tone(500, 12000), 16, 1, 8000}, {Tone(333, 60, 8), 8, 2, 8000}},
         true},
    };
}

class RhythmRenderTest : public RenderTest {};

// One render and the engine call it must equal. Both lambdas hold the same settings written out
// separately and in different argument orders, so a changed number has to be changed in both.
struct SoundCase {
    const char* what;
    std::function<WORD(CDSPRenderer&, CTrk*)> render;
    Process direct;
};

TEST_F(RhythmRenderTest, GatesAndReverseSoundAsTheEngineProcessorsWithTheTailFaded)
{
    // The chopper's single ramp of 0.001 s goes to the gate twice, once on each side of the 0.005
    // s hold, and its 0.004 s silence follows. The sweep's 0.8 is fifth for the render but first
    // for the processor.
    const SoundCase cases[] = {
        {"chopper", [](CDSPRenderer& r, CTrk* t) { return r.Chopper(t, 0.001, 0.005, 0.004, 1.0, 1); },
         [](AudioObject* s, AudioObject* d) { return GateProcess(s, d, 1.0f, 0.001f, 0.005f, 0.001f, 0.004f, 0.0f); }},
        {"chopper sweep", [](CDSPRenderer& r, CTrk* t) { return r.ChopperSweep(t, 0.02, 0.004, 0.125, 0.25, 0.8, 1); },
         [](AudioObject* s, AudioObject* d) { return GateSweepProcess(s, d, 0.8f, 0.02f, 0.004f, 0.125f, 0.25f); }},
        {"reverse", [](CDSPRenderer& r, CTrk* t) { return r.Reverse(t, 1, 0, 0); },
         [](AudioObject* s, AudioObject* d) { return ReverseProcess(s, d); }},
    };
    for (const SoundCase& c : cases) {
        for (const Layout& layout : Layouts()) {
            SCOPED_TRACE(std::string(c.what) + " on " + layout.what);
            CTrk* track = Track(layout.samples, layout.ownPool);
            std::vector<std::vector<BYTE>> expected;
            for (int i = 0; i < track->GetSampleCount(); ++i)
                expected.push_back(ProcessedAndFaded(track->GetSample(i), c.direct));
            // The expected bytes are made before this call, since the render changes the track's
            // samples and they could not serve as input afterwards.
            ASSERT_EQ(c.render(m_renderer, track), kRenderOk);
            ASSERT_EQ(track->GetSampleCount(), int(expected.size()));
            for (int i = 0; i < track->GetSampleCount(); ++i) {
                const CSample* s = track->GetSample(i);
                EXPECT_EQ(int(s->GetBits()), layout.samples[size_t(i)].bits) << i;
                EXPECT_EQ(Bytes(s), expected[size_t(i)]) << i;
                if (s->m_stereo) {
                    // Partners sit side by side: index 0 expects 1, and index 1 expects 0. The
                    // link must point at the sample now in the track.
                    EXPECT_EQ(s->m_pPartner, track->GetSample(i % 2 ? i - 1 : i + 1)) << i;
                }
            }
        }
    }
}

TEST_F(RhythmRenderTest, ChopperOnSplitNotesStartsEachGateWhereItsNoteStands)
{
    // Two notes of one sample; split, every note has its own sample.
    CTrk* track = Track({{Tone(2000, 9000), 16, 1, 8000}});
    SetNotes(track->GetTriggerPart(), {{0, 0x90, 60, 100}, {240, 0x80, 60, 0}, {700, 0x90, 60, 90}, {1000, 0x80, 60, 0}},
             1920);
    // The two note-ons give two samples, in the order of the notes. The offsets below depend on
    // this: sample 0 belongs to tick 0 and sample 1 to tick 700.
    ASSERT_EQ(track->SplitNotesIntoSamples(0), 0);
    ASSERT_EQ(track->GetSampleCount(), 2);

    // One gate cycle is 2 x 0.001 + 0.003 + 0.0023 = 0.0073 s.
    const double ramp = 0.001, hold = 0.003, silence = 0.0023, period = 2 * ramp + hold + silence;
    std::vector<std::vector<BYTE>> expected;
    for (int i = 0; i < 2; ++i) {
        const double seconds = (i == 0 ? 0 : 700) / (120.0 * 8);  // 480 ticks a beat at 120 a minute
        // This is how far into a gate cycle the note begins. Tick 700 is 700 / 960 = 0.72917 s; 99
        // whole cycles take 0.7227 s, which leaves an offset of about 0.00647 s. The note at 0
        // gets offset 0. Without it every split sample would open its gate afresh instead of
        // following one gate through the song.
        const double offset = period * (seconds / period - std::floor(seconds / period));
        expected.push_back(ProcessedAndFaded(track->GetSample(i), [&](AudioObject* s, AudioObject* d) {
            return GateProcess(s, d, 1.0f, float(ramp), float(hold), float(ramp), float(silence), float(offset));
        }));
    }
    ASSERT_EQ(m_renderer.Chopper(track, ramp, hold, silence, 1.0, 1), kRenderOk);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Bytes(track->GetSample(i)), expected[size_t(i)]) << i;
}

TEST_F(RhythmRenderTest, ReverseMovesNotesByTheirSampleLengths)
{
    struct Case {
        const char* what;
        // The three switches are passed to Reverse in this order and act separately: the first
        // turns the sound around, the other two rewrite the notes.
        int reverse, mirror, align;
        Events trigger;
    } cases[] = {
        // A note-on at 0 now starts at 1920 - 480, its note-off at the loop end.
        {"mirror", 1, 1, 0, {{1440, 0x90, 60, 100}, {1920, 0x80, 60, 64}}},
        // Earlier by 480, wrapped once into the loop.
        {"align only", 0, 0, 1, {{0, 0x80, 60, 64}, {1440, 0x90, 60, 100}}},
        // Mirrored, then moved earlier: the note ends where the mirrored one began.
        {"mirror and align", 1, 1, 1, {{960, 0x90, 60, 100}, {1440, 0x80, 60, 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 4,000 values at 8 kHz last 0.5 s: 480 ticks at 120 a minute.
        CTrk* track = Track({{Tone(4000, 9000), 16, 1, 8000}});
        // The controller at 960 appears in none of the expected lists, because both note rewrites
        // keep note messages only.
        SetNotes(track->GetTriggerPart(), {{0, 0x90, 60, 100}, {480, 0x80, 60, 64}, {960, 0xB0, 7, 1}}, 1920);
        const std::vector<BYTE> before = Bytes(track->GetSample(0));
        ASSERT_EQ(m_renderer.Reverse(track, c.reverse, c.mirror, c.align), kRenderOk);
        // The length that mirror and align move notes by. Mirroring puts the note-on at 1920 - 0 -
        // 480 = 1440; aligning that takes off another 480 and gives 960.
        EXPECT_EQ(track->GetSample(0)->m_playTicks, 480u);
        EXPECT_EQ(EventsOf(track->GetTriggerPart()), c.trigger);
        // With the first switch off, the notes move but the sound must stay byte for byte the
        // same.
        if (!c.reverse) {
            EXPECT_EQ(Bytes(track->GetSample(0)), before);
        }
    }
}

TEST_F(RhythmRenderTest, BeatTwisterShiftsEachSampleByItsOwnDraw)
{
    for (int stretch : {0, 1}) {
        SCOPED_TRACE(stretch);
        CTrk* track = Track({{Tone(3000, 8000), 16, 1, 44100, true},
                             {Tone(3000, -8000), 16, 1, 44100, true},
                             {Tone(2001, 90, 8), 8, 1, 8000}});
        // The draws the render will take, one per sample: up 3, down 4.
        EffectSeedRandom(5);
        std::vector<std::vector<BYTE>> expected;
        // The samples are visited in track order because each takes the next number of the
        // sequence; another order would give the shifts to the wrong samples.
        for (int i = 0; i < track->GetSampleCount(); ++i) {
            const CSample* s = track->GetSample(i);
            // The draw r in 0..1 is spread over -4..3 and cut towards zero, so 0.5 gives -0.5 and
            // thus 0, and 0.9 gives 2.3 and thus 2. Zero therefore comes up more often than its
            // neighbours.
            const double ratio = SemitonesToRatio(float(std::trunc(7.0 * EffectRandomUnit() - 4.0)));
            std::vector<BYTE> bytes = RunDirect(s, [&](AudioObject* src, AudioObject* dst) {
                // A ratio above 1 gives fewer values, which at the unchanged sample rate sound
                // higher and shorter.
                return AudioObjectResampleTo(src, dst, float(s->GetRate() * (1.0 / ratio)));
            });
            // Stretching by the same ratio gives back the length the resampling took while the
            // pitch stays shifted. It has to work on the resampled bytes, so they are wrapped in a
            // loose sample, which lives until the whole statement is done.
            if (stretch)
                bytes = RunDirect(SampleOf(bytes, s).get(), [&](AudioObject* src, AudioObject* dst) {
                    return SolaTimeStretch(src, dst, float(ratio), 1);
                });
            expected.push_back(bytes);
        }
        // The loop above used up the numbers, so the sequence is started over for the render to
        // draw the same ones.
        EffectSeedRandom(5);
        ASSERT_EQ(m_renderer.BeatTwister(track, 0, 0.0, 3.0, 4.0, 0.0, stretch), kRenderOk);
        for (int i = 0; i < track->GetSampleCount(); ++i) {
            EXPECT_EQ(Bytes(track->GetSample(i)), expected[size_t(i)]) << i;
            EXPECT_EQ(track->GetSample(i)->m_pPartner, nullptr) << i;  // each half shifted on its own
        }
        EXPECT_TRUE(track->GetTriggerPart()->GetNoteOffsRing());
        EXPECT_TRUE(track->GetAccompaniment()->GetNoteOffsRing());
    }
}

TEST_F(RhythmRenderTest, BeatTwisterWithoutPitchRangeOnlyReworksThePatterns)
{
    CTrk* track = Track({{Tone(500, 9000), 16, 1, 8000}});
    SetNotes(track->GetTriggerPart(),
             {{960, 0x90, 60, 100}, {1200, 0x80, 60, 64}, {1440, 0x90, 64, 90}, {1680, 0x80, 64, 64}}, 1920);
    const CSample* sample = track->GetSample(0);
    const std::vector<BYTE> before = Bytes(sample);
    // Set beforehand so that the check at the end can see the render clear it.
    track->SetNotesSplit(1);
    EffectSeedRandom(1);
    // With both pitch limits 0 the sample object itself must stay in place, even though stretch is
    // on. The first draw, 41, moves 960 to 720.6, cut to 720; the second, 18467, gives velocity
    // 63.5 + 0.5636 x 63.5 = 99.3, cut to 99.
    ASSERT_EQ(m_renderer.BeatTwister(track, 0, 240.0, 0.0, 0.0, 50.0, 1), kRenderOk);
    EXPECT_EQ(track->GetSample(0), sample);
    EXPECT_EQ(Bytes(sample), before);
    // The empty accompaniment draws nothing; the trigger part takes the
    // first four numbers (time, then velocity, per note-on).
    EXPECT_EQ(EventsOf(track->GetTriggerPart()),
              (Events{{720, 0x90, 60, 99}, {1200, 0x80, 60, 64}, {1292, 0x90, 64, 114}, {1680, 0x80, 64, 64}}));
    EXPECT_TRUE(track->GetTriggerPart()->GetNoteOffsRing());
    EXPECT_FALSE(track->AreNotesSplit());  // the notes no longer match their samples
}

TEST_F(RhythmRenderTest, TimeAdapterScalesSamplesByTempoAndPatternsByFactor)
{
    struct Case {
        const char* what;
        double factor;
        int pitch, stretch;
        float tempo;
        // In these cases it equals the factor times the track's 120 divided by the new tempo: 1.0
        // x 120 / 240 = 0.5. A tempo of 0 counts as 120, so 1.5 stays 1.5.
        double f;  // what the samples are scaled by
        // The pattern follows the factor alone, not the tempo: 480 x 1.5 = 720, while the 240
        // tempo case leaves the note-off at 480.
        DWORD firstOff;
    } cases[] = {
        {"stretch to twice the length", 2.0, 0, 1, 120.0f, 2.0, 960},
        {"resample to a faster tempo", 1.0, 1, 0, 240.0f, 0.5, 480},
        {"no tempo means the track's", 1.5, 1, 0, 0.0f, 1.5, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTrk* track = Track({{Tone(2400, 7000), 16, 1, 8000, true}, {Tone(2400, 3000), 16, 1, 8000, true}});
        SetNotes(track->GetTriggerPart(), {{0, 0x90, 60, 100}, {480, 0x80, 60, 64}}, 1920);
        std::vector<std::vector<BYTE>> expected;
        for (int i = 0; i < 2; ++i) {
            CSample* s = track->GetSample(i);
            // The flag and the loop length get known values so that their change can be seen: the
            // flag must be cleared, and 1000 ticks must become 2000, 500 or 1500.
            s->m_beatSync = 1;
            s->m_loopTicks = 1000;
            expected.push_back(RunDirect(s, [&](AudioObject* src, AudioObject* dst) {
                // Resampling to half the rate gives half as many values, which last half as long
                // at the sample's own rate.
                return c.pitch ? AudioObjectResampleTo(src, dst, float(s->GetRate() * c.f))
                               : SolaTimeStretch(src, dst, float(c.f), 1);
            }));
        }
        ASSERT_EQ(m_renderer.TimeAdapter(track, c.factor, c.pitch, c.stretch, c.tempo), kRenderOk);
        for (int i = 0; i < 2; ++i) {
            const CSample* s = track->GetSample(i);
            EXPECT_EQ(Bytes(s), expected[size_t(i)]) << i;
            EXPECT_EQ(s->m_loopTicks, DWORD(1000 * c.f)) << i;
            EXPECT_FALSE(s->m_beatSync) << i;
            // Unlike in the Beat Twister, both halves are scaled by the same amount, so they
            // remain a pair.
            EXPECT_EQ(s->m_pPartner, track->GetSample(1 - i)) << i;
        }
        EXPECT_EQ(EventsOf(track->GetTriggerPart()), (Events{{0, 0x90, 60, 100}, {c.firstOff, 0x80, 60, 64}}));
    }
}

TEST_F(RhythmRenderTest, TimeAdapterRefusesAFactorOfZeroOrLessAndChangesNothing)
{
    for (double factor : {0.0, -1.0}) {
        CTrk* track = Track({{Tone(500, 9000), 16, 1, 8000}});
        // Sample and pattern are remembered by address, so the checks below would also notice an
        // equal copy put in their place.
        const CSample* sample = track->GetSample(0);
        const CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
        const Events events = EventsOf(track->GetTriggerPart());
        EXPECT_EQ(m_renderer.TimeAdapter(track, factor, 0, 1, 120.0f), kRenderFailed);
        EXPECT_EQ(track->GetSample(0), sample);
        EXPECT_EQ(track->GetTriggerPart()->GetPattern(), pattern);
        EXPECT_EQ(EventsOf(track->GetTriggerPart()), events);
    }
}

TEST_F(RhythmRenderTest, MultiTriggerKeepsTheSoundAndEchoesTheNotesInTheTracksNewPool)
{
    CTrk* track = Track({{Tone(600, 7000), 16, 1, 8000, true}, {Tone(600, 3000), 16, 1, 8000, true}});
    SetNotes(track->GetTriggerPart(), {{1440, 0x90, 60, 100}, {1900, 0x80, 60, 64}}, 1920);
    // The bytes are copied out now because the samples move to another pool. The old pool's
    // address is later compared but not followed.
    const std::vector<BYTE> left = Bytes(track->GetSample(0)), right = Bytes(track->GetSample(1));
    const CVGlobal* oldPool = track->GetPool();
    const CVGlobal* current = g_pCurrentPool;
    track->SetNotesSplit(1);

    ASSERT_EQ(m_renderer.MultiTrigger(track, 240, 0.0, 3, 1, 0, 0), kRenderOk);
    EXPECT_FALSE(track->AreNotesSplit());
    // The render may switch the current pool while it builds, but it has to put the caller's back.
    EXPECT_EQ(g_pCurrentPool, current);
    EXPECT_NE(track->GetPool(), oldPool);
    EXPECT_EQ(Bytes(track->GetSample(0)), left);
    EXPECT_EQ(Bytes(track->GetSample(1)), right);
    EXPECT_EQ(track->GetSample(0)->m_pPartner, track->GetSample(1));
    // Each echo falls by (velocity - 12) / 4: 22 for the note-on, giving 78, 56 and 34, and 13 for
    // the note-off, giving 51, 38 and 25.
    EXPECT_EQ(EventsOf(track->GetTriggerPart()),
              (Events{{1440, 0x90, 60, 100}, {1680, 0x90, 60, 78}, {1900, 0x80, 60, 64}, {1920, 0x90, 60, 56},
                      {2140, 0x80, 60, 51}, {2160, 0x90, 60, 34}, {2380, 0x80, 60, 38}, {2620, 0x80, 60, 25}}));
    // Tail mode 1 lets the loop grow to hold the echoes, in whole bars.
    EXPECT_EQ(track->GetTriggerPart()->GetLoopLength(), 2u * 1920);
    EXPECT_TRUE(track->GetTriggerPart()->GetNoteOffsRing());
    EXPECT_TRUE(track->GetAccompaniment()->GetNoteOffsRing());
}

TEST_F(RhythmRenderTest, MultiTriggerRefusesATriggerCountNoPatternCanHold)
{
    // A count from a damaged effect slot: no billions of echoes, no
    // overflow; the track stays as it was. The effect's own largest count
    // still renders.
    for (int count : {2147483647, 100000, -1}) {
        CTrk* track = Track({{Tone(600, 7000), 16, 1, 8000}});
        const CVGlobal* pool = track->GetPool();
        const CSample* sample = track->GetSample(0);
        const Events events = EventsOf(track->GetTriggerPart());
        // The three tail modes run on one track, so each refusal must leave it fit for the next
        // call. A count of 0 is not in the list because it asks for the automatic count.
        for (int tailMode : {0, 1, 2})
            EXPECT_EQ(m_renderer.MultiTrigger(track, 240, 0.0, count, tailMode, 0, 0), kRenderFailed) << count;
        EXPECT_EQ(track->GetPool(), pool);
        EXPECT_EQ(track->GetSample(0), sample);
        EXPECT_EQ(EventsOf(track->GetTriggerPart()), events);
    }
    CTrk* track = Track({{Tone(600, 7000), 16, 1, 8000}});
    // Tail mode 1 keeps echoes beyond the loop, so none of the 20 are dropped to make room.
    EXPECT_EQ(m_renderer.MultiTrigger(track, 240, 0.0, 20, 1, 0, 0), kRenderOk);
}

TEST_F(RhythmRenderTest, MultiTriggerStopsWhenItsPoolIsRefused)
{
    CTrk* track = Track({{Tone(600, 7000), 16, 1, 8000}});
    const CVGlobal* pool = track->GetPool();
    const CSample* sample = track->GetSample(0);
    const CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
    const Events events = EventsOf(track->GetTriggerPart());
    {
        // The refusal is confined to this block and so covers just the one render call.
        RefusingPoolSystem refusing;
        refusing.refuse = true;
        EXPECT_EQ(m_renderer.MultiTrigger(track, 240, 0.5, 0, 0, 0, 0), kRenderFailed);
    }
    EXPECT_EQ(track->GetPool(), pool);
    EXPECT_EQ(track->GetSample(0), sample);
    EXPECT_EQ(track->GetTriggerPart()->GetPattern(), pattern);
    EXPECT_EQ(EventsOf(track->GetTriggerPart()), events);
    // A successful render turns this flag on, so finding it off shows that the parts were not
    // touched before the pool was obtained.
    EXPECT_FALSE(track->GetTriggerPart()->GetNoteOffsRing());
}

}  // namespace
