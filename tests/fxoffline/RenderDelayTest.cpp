// The delay and reverb renders on small synthetic tracks: each new sample is
// what the engine's echo, delay bank or filters make of the same input, the
// tail estimates equal what the processors produce, the gain passes never
// reach a track whose render fails, Pitched Delay keeps every sample, and
// Delay Sweep processes every frame of two-channel and 8-bit samples.
#include <cmath>
#include <cstring>
#include <string>

#include "SyntheticTracks.h"
#include "engine/AudioMix.h"
#include "engine/AudioPosition.h"
#include "engine/DelayBank.h"
#include "engine/OfflineEcho.h"
#include "engine/OfflineFilters.h"
#include "engine/Resampler.h"
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/DelayRenders.h"
#include "fxoffline/ScaledSource.h"
#include "model/Sample.h"
#include "model/Trk.h"
#include "util/LevelMath.h"

namespace {

using synthtrack::Bytes;
using synthtrack::FadedTail;
using synthtrack::Process;
using synthtrack::RunDirect;
using synthtrack::Tone;
using synthtrack::Values;

// Lowest pitch first: the chordinator's tail estimate takes kChord[0] as the voice with the
// longest delay.
const double kChord[4] = {261.6255653, 329.6275569, 391.9954360, 466.1637615};
const double kBands[3] = {261.6255653, 800.0, 2500.0};

// The expected result of a plain echo, made with the engine's own line. The 20.0f is also the last
// argument of the EchoTailBytes estimates below, so the two have to change together.
AudioError Echo(AudioObject* s, AudioObject* d, float delay, float wet, float feedback)
{
    EchoLine* line = EchoLineNew(s, delay);
    const AudioError e = EchoProcess(line, s, d, wet, feedback, 1, 0.03f, 20.0f);
    EchoLineFree(line);
    return e;
}

// Voices of a bank, each made by voice(i, input, output), summed at the gain.
AudioError Bank(AudioObject* s, AudioObject* d, double inputGain, int count, float mixGain,
                const std::function<AudioError(int, AudioObject*, AudioObject*)>& voice)
{
    // The gain is applied as the voices read, so the one scaled source serves them all in turn and
    // s itself is not altered.
    AudioObjectPtr scaled = ScaledSource(s, inputGain);
    PtrList* inputs = PtrListNew();
    std::vector<AudioObject*> made;
    AudioError status = AudioOk;
    for (int i = 0; i < count && status == AudioOk; ++i) {
        // The voice before has read the source to its end; without the rewind the second voice
        // would start with no input.
        AudioObjectSeekFrame(scaled.get(), 0);
        AudioObject* out = AudioObjectNewMemory(AudioObjectGetFormat(s), nullptr, 0);
        status = voice(i, scaled.get(), out);
        // The mix reads an alias of the output just written, as BandPass does between its two
        // filters. Both handles go into made even if the voice failed, so the cleanup below covers
        // that path too.
        AudioObject* view = nullptr;
        AudioObjectAlias(out, &view);
        PtrListAppend(inputs, view);
        made.push_back(out);
        made.push_back(view);
    }
    // A failed voice ends the loop and skips the mix, and its status is what the caller gets. The
    // closing waits until after the mix, since the input list holds the views.
    if (status == AudioOk)
        status = AudioObjectMix(inputs, d, mixGain, nullptr, nullptr);
    for (AudioObject* o : made)
        AudioObjectClose(o);
    PtrListFree(inputs);
    return status;
}

// Runs two filters in series: mode 0 at the upper edge f + width / 2 into memory, then mode 2 at
// the lower edge f - width / 2. For 800 Hz and a width of 50 the edges are 825 and 775. Resonance
// and gain are passed to both steps, and the second is skipped if the first fails.
AudioError BandPass(AudioObject* in, AudioObject* out, double f, double width, float resonance, float gain)
{
    AudioObject* low = AudioObjectNewMemory(AudioObjectGetFormat(in), nullptr, 0);
    AudioError e = TwoPoleFilterProcess(in, low, 0, static_cast<float>(f + width / 2), resonance, gain);
    AudioObject* view = nullptr;
    AudioObjectAlias(low, &view);
    if (e == AudioOk)
        e = TwoPoleFilterProcess(view, out, 2, static_cast<float>(f - width / 2), resonance, gain);
    AudioObjectClose(view);
    AudioObjectClose(low);
    return e;
}

// One effect described two ways: render goes through the renderer on a track, direct makes the
// same sound from engine calls on one sample. The failure test fills in just the name and render,
// leaving the other two null.
struct DelayCase {
    // More than a label: the tail test compares it with "comb filter" to know which case has no
    // tail.
    const char* what;
    std::function<WORD(CDSPRenderer&, CTrk*)> render;
    Process direct;
    // The pool bytes the render's tails need, by the estimate it uses.
    std::function<DWORD(CDSPRenderer&, CTrk*)> tailBytes;
};

// The parameters appear in render, direct and tailBytes of a row and must agree, or the comparison
// fails without any fault in the renderer.
std::vector<DelayCase> Cases()
{
    return {
        {"delay", [](CDSPRenderer& r, CTrk* t) { return r.Delay(t, 0.004, 0.5, 0.5); },
         [](AudioObject* s, AudioObject* d) { return Echo(s, d, 0.004f, 0.5f, 0.5f); },
         [](CDSPRenderer& r, CTrk* t) { return EchoTailBytes(r, t, 0.004, 0.5, 20.0); }},
        {"reverb", [](CDSPRenderer& r, CTrk* t) { return r.Reverb(t, 4, 0.003, 0.78, 0.3, 0.7, 1.0, 5000.0, 0.05); },
         [](AudioObject* s, AudioObject* d) {
             // The order differs from the render's: count, delay and ratio build the bank, the
             // rest go to the processing call, where 0.05 comes before 5000. The tail estimate
             // takes neither 0.3 nor 5000.
             DelayBank* bank = DelayBankNewGeometric(s, 4, 0.003f, 0.78f);
             const AudioError e = DelayBankProcessGeometric(bank, s, d, 0.3f, 0.7f, 1.0f, 1, 0.003f, 0.05f, 5000.0f);
             DelayBankFree(bank);
             return e;
         },
         [](CDSPRenderer& r, CTrk* t) { return ReverbTailBytes(r, t, 4, 0.003, 0.78, 0.7, 1.0, 0.05); }},
        {"chordinator", [](CDSPRenderer& r, CTrk* t) { return r.Chordinator(t, 4, kChord, 0.85, 0.85); },
         [](AudioObject* s, AudioObject* d) {
             // Each voice is an echo whose delay is one period of its pitch, so the repeats ring
             // at that pitch: 1 / 261.63 Hz is about 3.82 ms.
             return Bank(s, d, 0.85, 4, 0.33f, [](int i, AudioObject* in, AudioObject* out) {
                 return Echo(in, out, static_cast<float>(1.0 / kChord[i]), 0.85f, 0.85f);
             });
         },
         [](CDSPRenderer& r, CTrk* t) { return EchoTailBytes(r, t, static_cast<float>(1.0 / kChord[0]), 0.85, 20.0); }},
        {"comb filter", [](CDSPRenderer& r, CTrk* t) { return r.CombFilter(t, 3, kBands, 50.0, 20.0, 0.3); },
         [](AudioObject* s, AudioObject* d) {
             // The render's width 50, resonance 20 and gain 0.3 reach the band filters here, and
             // 0.3 is also the bank's input gain. Filtering adds no frames, hence the estimate of
             // 0 bytes.
             return Bank(s, d, 0.3, 3, 1.0f, [](int i, AudioObject* in, AudioObject* out) {
                 return BandPass(in, out, kBands[i], 50.0, 20.0f, 0.3f);
             });
         },
         [](CDSPRenderer&, CTrk*) { return DWORD{0}; }},
    };
}

using synthtrack::Form;
using synthtrack::kForms;

// A note-on for key 60 at 0 and its note-off at 1919, for the tests that build a track around a
// sample of their own.
const std::vector<synthtrack::Note> kOneNote = {{0, 0x90, 60, 100}, {1919, 0x80, 60, 0}};

class RenderDelayTest : public synthtrack::SyntheticTrackTest {
protected:
    // Sums the data of the whole track, so that the difference before and after a render is the
    // total of the tails.
    static size_t TotalBytes(CTrk& track)
    {
        size_t bytes = 0;
        for (int i = 0; i < track.GetSampleCount(); ++i)
            bytes += track.GetSample(i)->GetDataSize();
        return bytes;
    }
};

TEST_F(RenderDelayTest, EverySampleIsTheProcessorsOutputAndTheTailIsAsEstimated)
{
    for (const DelayCase& c : Cases()) {
        for (const Form& form : kForms) {
            for (bool ownPool : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ", " + form.what + (ownPool ? ", own pool" : ""));
                auto track = TrackOf(form, ownPool);
                const std::vector<std::vector<BYTE>> before = synthtrack::AllBytes(*track);
                CDSPRenderer renderer;
                // Taken before the render, which lengthens the samples; afterwards the estimate
                // would start from different data.
                const DWORD tail = c.tailBytes(renderer, track.get());
                // Renders keep whole frames: a value left over is dropped.
                const size_t frameBytes = static_cast<size_t>(form.channels) * (form.bits / 8);
                // The integer division rounds each sample down to whole frames: with 4-byte
                // frames, 4002 bytes count as 4000. Without it a dropped partial frame would make
                // the tail look too short.
                size_t bytesBefore = 0;
                for (const std::vector<BYTE>& b : before)
                    bytesBefore += b.size() / frameBytes * frameBytes;
                ASSERT_EQ(c.render(renderer, track.get()), kRenderOk);
                synthtrack::ExpectProcessedFaded(*track, before, form, c.direct);
                // Keeps the equality below from passing as 0 == 0 for the effects that ring on.
                if (std::string(c.what) != "comb filter") {
                    EXPECT_GT(tail, 0u);
                }
                EXPECT_EQ(TotalBytes(*track) - bytesBefore, tail);
            }
        }
    }
}

TEST_F(RenderDelayTest, AFailingSampleLeavesTheTrackWithoutTheGainPasses)
{
    // Leaves Pitched Delay no pitch to play, which is a separate path to fail on. The lambda below
    // captures the array by reference, so it must live as long as the cases.
    const double silent[3] = {0.0, 0.0, 0.0};
    std::vector<DelayCase> cases = Cases();
    cases.push_back({"pitched delay", [](CDSPRenderer& r, CTrk* t) { return r.PitchedDelay(t, 0.003, 0.5, 3, kBands); },
                     nullptr, nullptr});
    cases.push_back({"pitched delay without pitches",
                     [&](CDSPRenderer& r, CTrk* t) { return r.PitchedDelay(t, 0.003, 0.5, 3, silent); }, nullptr,
                     nullptr});
    cases.push_back(
        {"delay sweep", [](CDSPRenderer& r, CTrk* t) { return r.DelaySweep(t, 0.001, 0.004, 0.5, 1); }, nullptr, nullptr});
    for (const DelayCase& c : cases) {
        for (bool ownPool : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (ownPool ? ", own pool" : ""));
            auto track = TrackOf(kForms[5], ownPool);
            // Placed last, behind samples that can be rendered, so the test covers a failure in a
            // track that also holds good data.
            track->GetSamples().Add(new CSample);  // no data: its step fails
            const std::vector<CSample*> samples = synthtrack::Samples(*track);
            const std::vector<std::vector<BYTE>> before = synthtrack::AllBytes(*track);
            CDSPRenderer renderer;
            EXPECT_EQ(c.render(renderer, track.get()), kRenderFailed);
            ASSERT_EQ(track->GetSampleCount(), static_cast<int>(samples.size()));
            for (size_t i = 0; i < samples.size(); ++i) {
                // Compares pointers as well as bytes: after a failure the track must still hold
                // the same sample objects, not equal copies.
                EXPECT_EQ(track->GetSample(static_cast<int>(i)), samples[i]);
                EXPECT_TRUE(Bytes(samples[i]) == before[i]) << "sample " << i;
            }
        }
    }
}

// Pins down the rounding: 1001 at 0.5 is 500.5 and gives 500, and -1001 gives -500, so the cut is
// towards zero. 8-bit values are scaled around 128: 229 is 101 above it, half of that is cut to
// 50, giving 178. At gain 3, 178 would be 150 above the middle and is clipped to 255.
TEST(GainPass, ScalesEachValueAtItsWidthTruncatedAndClipped)
{
    struct Case {
        int bits;
        double gain;
        std::vector<int> in, out;
    } cases[] = {
        {16, 0.5, {1001, -1001, 32767, -32768}, {500, -500, 16383, -16384}},
        {16, 0.85, {1000, -7, 3}, {850, -5, 2}},
        {16, 2.0, {20000, -20000, 100}, {32767, -32768, 200}},
        {8, 0.5, {128 + 101, 128 - 101, 255, 0}, {128 + 50, 128 - 50, 128 + 63, 128 - 64}},
        {8, 3.0, {128 + 50, 128 - 50, 129}, {255, 0, 131}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes;
        for (int v : c.in) {
            if (c.bits == 8) {
                bytes.push_back(static_cast<BYTE>(v));
            } else {
                // 16-bit values are laid out low byte first: -1001 is 0xFC17 and becomes 0x17,
                // 0xFC. The cast to SHORT when reading back restores the sign.
                const SHORT x = static_cast<SHORT>(v);
                bytes.push_back(static_cast<BYTE>(x & 0xFF));
                bytes.push_back(static_cast<BYTE>((x >> 8) & 0xFF));
            }
        }
        const std::vector<BYTE> out = RunDirect(bytes, c.bits, 1, 44100.0f, [&](AudioObject* s, AudioObject* d) -> AudioError {
            AudioObjectPtr scaled = ScaledSource(s, c.gain);
            if (!scaled)
                return AudioFailure;
            // Values travel as 32-bit integers at either width. Just the count that was read is
            // written on, so a short read shows up as missing values in the comparison.
            std::vector<int32_t> values(c.in.size());
            int got = 0, written = 0;
            AudioObjectRead(scaled.get(), values.data(), static_cast<int>(values.size()), &got);
            return AudioObjectWrite(d, values.data(), got, &written);
        });
        std::vector<int> values;
        for (size_t i = 0; i < out.size(); i += c.bits / 8)
            values.push_back(c.bits == 8 ? out[i] : static_cast<SHORT>(out[i] | (out[i + 1] << 8)));
        EXPECT_EQ(values, c.out) << c.bits << "-bit, gain " << c.gain;
    }
}

TEST_F(RenderDelayTest, DelayWithoutFeedbackAddsOneEchoAtTheWetLevel)
{
    auto track = MakeTrack(false, kOneNote);
    std::vector<int> impulse(2000, 0);
    impulse[0] = 10000;
    AddSample(*track, impulse, 16, 1);
    CDSPRenderer renderer;
    // The extra 1e-7 s is about 0.004 of a frame at 44100 Hz: enough to keep a product just under
    // 10 from being truncated to 9, too little to matter otherwise.
    ASSERT_EQ(renderer.Delay(track.get(), 10 / 44100.0 + 1e-7, 0.5, 0.0), kRenderOk);
    const std::vector<int> out = Values(track->GetSample(0));
    ASSERT_EQ(out.size(), 2010u);  // one delay of tail
    // The dry impulse stays at 10000 and its echo is 10000 * 0.5 = 5000 at frame 10. With no
    // feedback nothing may return at frame 20.
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], i == 0 ? 10000 : i == 10 ? 5000 : 0, 2) << i;
}

TEST_F(RenderDelayTest, ACombBandBelowTenHertzIsSilent)
{
    // The two lists differ just in the 5 Hz band. Equal output shows that this band adds nothing
    // and also that the mix level does not depend on how many bands are asked for.
    const double withLow[3] = {5.0, 800.0, 2500.0};
    const double without[2] = {800.0, 2500.0};
    auto a = TrackOf(kForms[0], false);
    auto b = TrackOf(kForms[0], false);
    CDSPRenderer renderer;
    ASSERT_EQ(renderer.CombFilter(a.get(), 3, withLow, 50.0, 20.0, 0.3), kRenderOk);
    ASSERT_EQ(renderer.CombFilter(b.get(), 2, without, 50.0, 20.0, 0.3), kRenderOk);
    EXPECT_EQ(Values(a->GetSample(0)), Values(b->GetSample(0)));
    // Two silent results would be equal as well, so the output must hold at least one nonzero
    // value.
    bool sounding = false;
    for (int v : Values(a->GetSample(0)))
        sounding = sounding || v != 0;
    EXPECT_TRUE(sounding);
}

TEST_F(RenderDelayTest, PitchedDelayEchoesTheSampleAtEachPitchInTurn)
{
    // Root key 60; the first echo an octave up, the second at the root, the
    // third an octave down, each one delay further and at feedback^k.
    const double notes[3] = {NoteToFrequency(72), NoteToFrequency(60), NoteToFrequency(48)};
    // 300 frames per echo, with the same small nudge against truncation. The echoes start at
    // frames 300, 600 and 900.
    const double delay = 300 / 44100.0 + 1e-7, feedback = 0.5;
    for (bool ownPool : {false, true}) {
        auto track = MakeTrack(ownPool, kOneNote);
        const std::vector<int> input = Tone(1000, 8000, 16);
        // The root key fixes the pitch ratios: against key 60 the notes 72, 60 and 48 play at
        // twice, once and half the speed.
        AddSample(*track, input, 16, 1)->m_rootKey = 60;
        CDSPRenderer renderer;
        const DWORD tail = EchoTailBytes(renderer, track.get(), delay, feedback, 20.0);
        ASSERT_EQ(renderer.PitchedDelay(track.get(), delay, feedback, 3, notes), kRenderOk);
        ASSERT_NE(track->GetSample(0), nullptr);
        const std::vector<int> out = Values(track->GetSample(0));
        ASSERT_EQ(out.size() * 2, 2000 + tail);
        // The octave up: the input resampled to half its rate.
        std::vector<BYTE> bytes(input.size() * 2);
        for (size_t i = 0; i < input.size(); ++i) {
            const SHORT v = static_cast<SHORT>(input[i]);
            std::memcpy(&bytes[2 * i], &v, 2);
        }
        // Halving the rate leaves about 500 of the 1000 values; played at 44100 Hz they last half
        // as long and sound an octave higher. The 44100 run takes the same path with the rate
        // unchanged.
        auto resampled = [&](float rate) {
            return RunDirect(bytes, 16, 1, 44100.0f,
                             [&](AudioObject* s, AudioObject* d) { return AudioObjectResampleTo(s, d, rate); });
        };
        const std::vector<BYTE> up = resampled(22050.0f), same = resampled(44100.0f);
        // Nothing has come back yet before frame 300, so the dry part must match exactly, without
        // a tolerance.
        for (size_t i = 0; i < 300; ++i)
            ASSERT_EQ(out[i], input[i]) << i;
        for (size_t i = 300; i < 600; ++i) {
            SHORT v;
            std::memcpy(&v, &up[2 * (i - 300)], 2);
            ASSERT_NEAR(out[i], input[i] + feedback * v, 1.0) << i;
        }
        // The second echo: the input at its own pitch, at feedback^2, over
        // the rest of the first.
        for (size_t i = 600; i < 800; ++i) {
            // Three layers overlap here. At frame 650 they are input[650], 0.5 * up[350] and 0.25
            // * same[50]. The loop ends at 800 because up runs out after about 500 values, and the
            // third echo starts later still, at 900.
            SHORT v, w;
            std::memcpy(&v, &up[2 * (i - 300)], 2);
            std::memcpy(&w, &same[2 * (i - 600)], 2);
            ASSERT_NEAR(out[i], input[i] + feedback * v + 0.25 * w, 1.0) << i;
        }
    }
}

TEST_F(RenderDelayTest, PitchedDelayKeepsEverySampleOfEveryForm)
{
    // Zero and negative frequencies both count as no pitch; the render must still succeed and give
    // the echo's length.
    const double silent[3] = {0.0, -1.0, 0.0};
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        auto track = TrackOf(form, true);
        const std::vector<std::vector<BYTE>> before = synthtrack::AllBytes(*track);
        CDSPRenderer renderer;
        ASSERT_EQ(renderer.PitchedDelay(track.get(), 0.002, 0.5, 3, silent), kRenderOk);
        for (size_t i = 0; i < before.size(); ++i) {
            const CSample* made = track->GetSample(static_cast<int>(i));
            ASSERT_NE(made, nullptr);
            // No pitch: the dry sample, ringing silence until the echo's end.
            const size_t frameBytes = static_cast<size_t>(form.channels) * (form.bits / 8);
            std::vector<BYTE> expected(before[i].begin(), before[i].begin() + before[i].size() / frameBytes * frameBytes);
            // Silence is 0x80 in unsigned 8-bit data and 0 in 16-bit. The length is taken from the
            // result, so the check before the comparison is what proves that a tail was added.
            expected.resize(made->GetDataSize(), form.bits == 8 ? 0x80 : 0);
            EXPECT_GT(made->GetDataSize(), before[i].size());
            EXPECT_TRUE(Bytes(made) == FadedTail(expected, form.bits)) << "sample " << i;
        }
    }
}

TEST_F(RenderDelayTest, DelaySweepProcessesEveryFrameOfEveryForm)
{
    // Impulses in each channel, one of them in the last, partial block; the
    // delay held at 40 frames, no feedback: each impulse comes back once,
    // in its own channel, 40 frames later.
    struct Case {
        const char* what;
        int bits;
        int channels;
    } cases[] = {{"16-bit mono", 16, 1}, {"16-bit two-channel", 16, 2}, {"8-bit mono", 8, 1}, {"8-bit two-channel", 8, 2}};
    const int frames = 300;
    const double delay = 40 / 44100.0 + 1e-7;
    for (const Case& c : cases) {
        for (bool ownPool : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (ownPool ? ", own pool" : ""));
            // The 8-bit impulse is 128 + 60 = 188, which leaves room below 255.
            const int zero = c.bits == 8 ? 128 : 0, level = c.bits == 8 ? 60 : 8000;
            std::vector<int> values(static_cast<size_t>(frames) * c.channels, zero);
            // The second impulse goes to the last channel: channel 1 of a pair, or channel 0 again
            // in mono. In a pair it lands at value 290 * 2 + 1 = 581.
            const std::vector<std::pair<int, int>> impulses = {{3, 0}, {290, c.channels - 1}};  // frame, channel
            for (auto [frame, channel] : impulses)
                values[static_cast<size_t>(frame) * c.channels + channel] = zero + level;
            auto track = MakeTrack(ownPool, kOneNote);
            AddSample(*track, values, c.bits, c.channels);
            CDSPRenderer renderer;
            // Start and end delay are equal, which holds the sweep still and makes the echo's
            // frame exact.
            ASSERT_EQ(renderer.DelaySweep(track.get(), delay, delay, 0.0, 1), kRenderOk);
            const std::vector<int> out = Values(track->GetSample(0));
            ASSERT_GE(out.size(), static_cast<size_t>(frames + 40) * c.channels);
            const int tolerance = c.bits == 8 ? 1 : 2;
            for (size_t i = 0; i < out.size(); ++i) {
                int expected = zero;
                for (auto [frame, channel] : impulses) {
                    // The impulses at frames 3 and 290 return at 43 and 330, at full level. Any
                    // other value must be silence, so an echo in the wrong channel fails here too.
                    if (i == static_cast<size_t>(frame) * c.channels + channel ||
                        i == static_cast<size_t>(frame + 40) * c.channels + channel)
                        expected = zero + level;
                }
                ASSERT_NEAR(out[i], expected, tolerance) << "value " << i;
            }
        }
    }
}

TEST_F(RenderDelayTest, DelaySweepMovesItsDelayAcrossTheSample)
{
    // Impulses near the start and near the end: the first returns about the
    // start delay later, the last about the end delay later.
    const int frames = 128 * 20;
    std::vector<int> values(frames, 0);
    values[10] = values[frames - 300] = 8000;
    auto track = MakeTrack(false, kOneNote);
    AddSample(*track, values, 16, 1);
    CDSPRenderer renderer;
    ASSERT_EQ(renderer.DelaySweep(track.get(), 50 / 44100.0, 250 / 44100.0, 0.0, 1), kRenderOk);
    const std::vector<int> out = Values(track->GetSample(0));
    // Gives the index of the largest magnitude in the range, cut off at the end of the output. Of
    // equal peaks the first wins, and a silent range gives from itself.
    auto loudestAfter = [&](int from, int to) {
        int best = from;
        for (int i = from; i < to && i < static_cast<int>(out.size()); ++i)
            if (std::abs(out[i]) > std::abs(out[best]))
                best = i;
        return best;
    };
    // The search starts at 20 to pass over the dry impulse at 10; the echo is expected near frame
    // 60.
    EXPECT_NEAR(loudestAfter(20, 400) - 10, 50, 5);
    // The late impulse is at 2560 - 300 = 2260 and the search starts behind it at 2280. Its echo
    // may come 230 to 270 frames later, well apart from the 45 to 55 allowed for the first, so a
    // delay that stood still would fail.
    EXPECT_NEAR(loudestAfter(frames - 280, static_cast<int>(out.size())) - (frames - 300), 250, 20);
}

}  // namespace
