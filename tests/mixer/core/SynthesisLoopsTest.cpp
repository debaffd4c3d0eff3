// The synthesis loops: sample reads at every pitch, loops and ends,
// envelopes and gain glides, saturation, peaks and the output split.
#include <algorithm>

#include "DirectVoice.h"

using namespace mixertest;

namespace {

// Several tests call SetUp() again in their own body, so that voices started by one part do not
// sound in the next and slot numbers count from zero again.
class SynthesisLoopsTest : public MixerTest {};

// Renders each case through the mixer and compares it, sample by sample, with DirectVoice, which
// works out the same voice on its own. Rounding, loop wraps and pan must all agree exactly, so a
// change to one side needs the same change on the other.
TEST_F(SynthesisLoopsTest, VoicesMatchTheDirectComputation)
{
    // 12 blocks of 64 frames are 768 frames. The fastest one-shot here moves 2.0 samples per frame
    // and uses 1536 of the 4000, so no one-shot reaches its end in this test.
    const std::vector<SHORT> data = Signal(4000);
    struct Case {
        const char* name;
        bool interpolate;
        // A 16.16 fixed-point count of samples per output frame: 65536 is 1.0, 32768 is 0.5 and
        // 89791 is about 1.37.
        DWORD step;
        LONG loopMode, loopStart, loopEnd;
        SHORT pan;
    } cases[] = {
        {"plain one-shot", false, 65536, MIXER_LOOP_NONE, 0, 0, 0},
        {"plain octave down", false, 32768, MIXER_LOOP_NONE, 0, 0, 0},
        {"plain up 2.0", false, 131072, MIXER_LOOP_NONE, 0, 0, 300},
        {"plain odd step", false, 89791, MIXER_LOOP_FOREVER, 100, 357, 0},
        {"interpolated one-shot", true, 65536, MIXER_LOOP_NONE, 0, 0, 0},
        {"interpolated 0.75", true, 49152, MIXER_LOOP_NONE, 0, 0, -2048},
        {"interpolated odd step looped", true, 77777, MIXER_LOOP_FOREVER, 500, 611, 0},
        {"interpolated fast looped", true, 4 * 65536 + 123, MIXER_LOOP_UNTIL_STOP, 10, 250, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MixerPlayDescriptor d = c.loopMode == MIXER_LOOP_NONE
                                    ? OneShot(data, c.step)
                                    : Looped(data, c.loopStart, c.loopEnd, c.loopMode, c.step);
        d.pan = c.pan;
        MixerPlaySample(&d, 3);
        const int blocks = 12;
        const std::vector<SHORT> got = Synthesize(blocks, c.interpolate);
        // Pan only lowers one side: a negative pan the left, a positive one the right. Times 32 it
        // becomes a level with 65536 to the octave, so -2048 gives -65536 and a left gain of
        // 16384, while the right side stays at 32767.
        const LONG left = MixerLevelToGain(std::min<LONG>(c.pan, 0) * 32);
        const LONG right = MixerLevelToGain(-std::max<LONG>(c.pan, 0) * 32);
        const std::vector<SHORT> want =
            SaturatedSum({DirectVoice(data, d, blocks * 64, c.interpolate, left, right)});
        ASSERT_EQ(got, want);
    }
}

TEST_F(SynthesisLoopsTest, HalfStepRepeatsSamplesOrInterpolatesThem)
{
    // 64 frames at half a sample each travel 32 samples. The last frame stands at 31.5 and
    // interpolates towards index 32, the 32000, so the whole block stays inside the data.
    const std::vector<SHORT> data = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000,
                                     9000, 10000, 11000, 12000, 13000, 14000, 15000, 16000,
                                     17000, 18000, 19000, 20000, 21000, 22000, 23000, 24000,
                                     25000, 26000, 27000, 28000, 29000, 30000, 31000, 32000,
                                     0, 0, 0};
    const MixerPlayDescriptor d = OneShot(data, 32768);
    MixerPlaySample(&d, 1);
    const std::vector<SHORT> plain = Synthesize(1, false);
    EXPECT_EQ(plain[0], PlainContribution(0, 32767));
    EXPECT_EQ(plain[2], PlainContribution(0, 32767));
    // Output is interleaved left and right, so index 4 is the left side of frame 2. Its position
    // is 1.0, the first frame to read the second sample.
    EXPECT_EQ(plain[4], PlainContribution(1000, 32767));
    EXPECT_EQ(plain[6], PlainContribution(1000, 32767));

    SetUp();
    MixerPlaySample(&d, 1);
    const std::vector<SHORT> linear = Synthesize(1, true);
    // Frames at 0, 0.5, 1.0, 1.5: 0, 500, 999, 1499 before the gain just below unity.
    EXPECT_EQ(linear[0], 0);
    // Products are cut off, not rounded: 500 x 32767 / 32768 is 499.98 and comes out as 499.
    EXPECT_EQ(linear[2], 499);
    EXPECT_EQ(linear[4], 998);
    EXPECT_EQ(linear[6], 1498);
}

TEST_F(SynthesisLoopsTest, OneShotEndingInsideASubBlockPlaysItAndIsFreed)
{
    // A sub-block is 16 frames, so 20 samples at step 1.0 end four frames into the second one.
    // Those four must still be heard and the other 44 frames of the block must be silent.
    const std::vector<SHORT> data = Constant(20, 10000);
    MixerPlaySample(OneShotPtr(data), 2);
    const std::vector<SHORT> out = Synthesize(1);
    const SHORT loud = static_cast<SHORT>(PlainContribution(10000, 32767));
    for (int frame = 0; frame < 64; ++frame)
        EXPECT_EQ(out[2 * frame], frame < 20 ? loud : 0) << frame;
    EXPECT_EQ(MixerActiveVoices(), 0);  // freed after the second sub-block
}

TEST_F(SynthesisLoopsTest, LoopWrapsByItsLengthKeepingTheFraction)
{
    // The loop from 10 to 26 is 16 samples long and the step is 1.25. After 80 samples of travel
    // the only position inside the loop that differs from 80 by whole loop lengths is 16.
    const std::vector<SHORT> data = Signal(100);
    const MixerPlayDescriptor d = Looped(data, 10, 26, MIXER_LOOP_FOREVER, 65536 + 0x4000);
    MixerPlaySample(&d, 1);
    Synthesize(1);
    // 64 frames x 1.25 = 80 samples of travel; wrapped each time it passed 26.
    const MixerVoice& v = g_MixerState.voices[0];
    EXPECT_GE(LONG(v.position), 10);
    EXPECT_LT(LONG(v.position), 26);
    EXPECT_EQ((80 - LONG(v.position)) % 16, 0);
    // 64 quarters add up to 16 whole samples, so nothing is left over. A wrap that dropped or
    // rounded the fraction would show here.
    EXPECT_EQ(DWORD(v.fraction), 0u);
    EXPECT_EQ(MixerGetSamplePosition(0, 1), 16 - (100 - v.position));
}

// +24 semitones (step 4.0) travels 64 samples per sub-block: the voice must
// never read past its data, whether it ends or loops. The data vectors are
// exactly as long as the samples, so AddressSanitizer sees any overrun.
TEST_F(SynthesisLoopsTest, TwoOctavesUpNeverReadsPastTheSample)
{
    for (bool interpolate : {false, true}) {
        SetUp();
        // At step 4.0 ten frames sound, at positions 0 to 36. Index 36 is the last sample, so the
        // interpolating loop has no right-hand neighbour in the vector for that frame.
        const std::vector<SHORT> shortOne = Signal(37);
        const std::vector<SHORT> looped = Signal(50, 3);
        MixerPlaySample(OneShotPtr(shortOne, 4 * 65536), 1);
        // The loop is 3 samples long and the step is 4, so one subtraction is not always enough:
        // from 46 the voice goes to 50, and 50 - 3 = 47 is still outside, so it must wrap once
        // more to 44.
        const MixerPlayDescriptor loop = Looped(looped, 44, 47, MIXER_LOOP_FOREVER, 4 * 65536);
        MixerPlaySample(&loop, 2);
        const std::vector<SHORT> out = Synthesize(20, interpolate);
        EXPECT_EQ(MixerActiveVoices(), 1);  // the one-shot ended
        // The looped voice was started second and stays in slot 1 after slot 0 is freed; ending a
        // voice does not move the others.
        const MixerVoice& v = g_MixerState.voices[1];
        EXPECT_GE(LONG(v.position), 44);
        EXPECT_LT(LONG(v.position), 47);
        const std::vector<SHORT> want =
            SaturatedSum({DirectVoice(shortOne, OneShot(shortOne, 4 * 65536), 20 * 64, interpolate,
                                      32767, 32767),
                          DirectVoice(looped, loop, 20 * 64, interpolate, 32767, 32767)});
        EXPECT_EQ(out, want) << interpolate;
    }
}

// Two voices of 32767 add up to about 65532, which would turn into a small negative number if cut
// to 16 bits. Two of -32768 would come out near zero. The sum therefore has to be clamped, and the
// negative half is rendered by the interpolating loop.
TEST_F(SynthesisLoopsTest, InPhaseVoicesSaturateInsteadOfWrapping)
{
    const std::vector<SHORT> up = Constant(2000, 32767);
    const std::vector<SHORT> down = Constant(2000, -32768);
    MixerPlaySample(OneShotPtr(up), 1);
    MixerPlaySample(OneShotPtr(up), 1);
    std::vector<SHORT> out = Synthesize(1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](SHORT s) { return s == 32767; }));
    SetUp();
    MixerPlaySample(OneShotPtr(down), 1);
    MixerPlaySample(OneShotPtr(down), 1);
    out = Synthesize(1, true);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](SHORT s) { return s == -32768; }));
}

TEST_F(SynthesisLoopsTest, PeakMetersFallByOneSixtyFourthAndCatchLoudBlocks)
{
    // Peaks are stored times 64, so 100 is held as 6400. One silent block takes off a
    // sixty-fourth, 6400 - 100 = 6300, and the reader shifts that down to 98.
    MixerForceSetPeaks(100, 100);
    Synthesize(1);  // silence
    EXPECT_EQ(LONG(g_MixerState.leftPeak), 6300);
    EXPECT_EQ(MixerLeftPeak(), 6300 >> 6);

    const std::vector<SHORT> data = Constant(2000, 16000);
    MixerPlayDescriptor d = OneShot(data);
    d.pan = 2048;  // right side one octave down
    MixerPlaySample(&d, 1);
    Synthesize(1);
    const LONG left = PlainContribution(16000, 32767);
    const LONG right = PlainContribution(16000, MixerLevelToGain(-2048 * 32));
    // The block's peak of 15999 is far above the falling value, so the meter takes it over exactly
    // instead of moving towards it.
    EXPECT_EQ(MixerLeftPeak(), left);
    EXPECT_EQ(MixerRightPeak(), right);
}

TEST_F(SynthesisLoopsTest, BlockSplitsAcrossTwoDestinations)
{
    const std::vector<SHORT> data = Signal(3000);
    // A step that is not a whole number leaves a fraction at the split, so a position that was not
    // carried over exactly would change the samples in the second part.
    const MixerPlayDescriptor d = OneShot(data, 70000);
    MixerPlaySample(&d, 1);
    const std::vector<SHORT> whole = Synthesize(1);
    SetUp();
    MixerPlaySample(&d, 1);
    // The size passed below is in bytes: 64 bytes are 32 values or 16 frames, and the other 96
    // values of the block go to the second buffer. Both are filled with 7 so that places left
    // unwritten stand out.
    std::vector<SHORT> head(32, 7), tail(96, 7);
    SynthesizeVoices(head.data(), 64, tail.data());
    head.insert(head.end(), tail.begin(), tail.end());
    EXPECT_EQ(head, whole);
}

TEST_F(SynthesisLoopsTest, ReleaseFadesToSilenceAndFreesTheVoice)
{
    const std::vector<SHORT> data = Constant(40000, 20000);
    // Looping over the whole sample for ever means that only the release envelope can end this
    // voice.
    MixerPlayDescriptor d = Looped(data, 0, 40000, MIXER_LOOP_FOREVER);
    d.releaseRate = 65535;
    d.releaseLevel = -32768;
    const MixerVoiceHandle h = MixerPlaySample(&d, 9);
    Synthesize(2, true);
    MixerStopSample(h, 9);
    const std::vector<SHORT> out = Synthesize(6, true);
    // 16 octaves at about one octave per sub-block: silent and freed within
    // 17 sub-blocks, never rising, never crossing zero.
    for (size_t i = 2; i < out.size(); ++i) {
        // Two places back is the same side one frame earlier, so left is compared with left and
        // right with right.
        EXPECT_LE(out[i], out[i - 2]) << i;
        EXPECT_GE(out[i], 0) << i;
    }
    EXPECT_EQ(out[out.size() - 2], 0);
    EXPECT_EQ(MixerActiveVoices(), 0);
}

// A falling gain of 2 glides in steps of -1 per pair: it must stop at its
// target instead of passing zero and wrapping to a full-scale click.
TEST_F(SynthesisLoopsTest, FallingGlideStopsAtItsTarget)
{
    const std::vector<SHORT> data = Constant(40000, 30000);
    MixerPlayDescriptor d = Looped(data, 0, 40000, MIXER_LOOP_FOREVER);
    // -14 x 2048 is 14 octaves down, and 32768 halved 14 times is 2.
    d.sampleGain = -14 * 2048;  // gain 2
    d.releaseRate = 65535;
    d.releaseLevel = -32768;
    const MixerVoiceHandle h = MixerPlaySample(&d, 1);
    EXPECT_EQ(g_MixerState.voices[0].leftGain, 2);
    MixerStopSample(h, 1);
    for (bool interpolate : {false, true}) {
        const std::vector<SHORT> out = Synthesize(2, interpolate);
        // 30000 x 2 / 32768 is 1 after cutting off, so correct output stays within 0 to 2, while a
        // gain that wrapped below zero would land far outside.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](SHORT s) { return s >= 0 && s <= 2; }));
    }
}

TEST_F(SynthesisLoopsTest, StoppedLoopModesDiffer)
{
    const std::vector<SHORT> data = Constant(1000, 1000);
    MixerPlayDescriptor untilStop = Looped(data, 0, 100, MIXER_LOOP_UNTIL_STOP);
    MixerPlayDescriptor forever = Looped(data, 0, 100, MIXER_LOOP_FOREVER);
    for (MixerPlayDescriptor* d : {&untilStop, &forever}) {
        // 16 octaves are 1048576 level units. At 64 per sub-block the fade needs 16384 sub-blocks,
        // so within this test a voice can only end by reaching the end of its sample.
        d->releaseRate = 64;  // a slow release: takes far longer than the sample
        d->releaseLevel = -32768;
    }
    MixerPlaySample(&untilStop, 1);
    MixerPlaySample(&forever, 2);
    Synthesize(1);
    // Zero for both handle and track selects both voices. The stop moves the end of the until-stop
    // voice from 100 to the sample's end at 1000 and makes it a one-shot; the other keeps its loop
    // and only fades.
    MixerStopSample(0, 0);
    EXPECT_EQ(LONG(g_MixerState.voices[0].currentEnd), 1000);
    EXPECT_EQ(LONG(g_MixerState.voices[0].oneShot), 1);
    EXPECT_EQ(LONG(g_MixerState.voices[1].currentEnd), 100);
    Synthesize(16);  // 1024 frames: the first voice reaches its end
    // Track 0 marks a free slot. The first voice has had 64 + 1024 = 1088 frames for its 1000
    // samples.
    EXPECT_EQ(g_MixerState.voices[0].track, 0);
    EXPECT_EQ(g_MixerState.voices[1].track, 2);
    EXPECT_LT(LONG(g_MixerState.voices[1].position), 100);
}

TEST_F(SynthesisLoopsTest, AttackAndDecayStepOncePerSubBlock)
{
    const std::vector<SHORT> data = Constant(4000, 20000);
    MixerPlayDescriptor d = OneShot(data);
    // Levels in the descriptor count 2048 to the octave and are multiplied by 32 for the voice,
    // giving -65536 here. Rates are already in the voice's units and are added once per sub-block
    // as they are.
    d.startLevel = -2048;
    d.attackRate = 65536 / 2 / 2;  // half an octave per two sub-blocks
    d.attackLevel = 0;
    d.decayRate = 32 * 512;
    d.decayLevel = -1024;
    MixerPlaySample(&d, 1);
    const MixerVoice& v = g_MixerState.voices[0];
    std::vector<LONG> levels, stages;
    for (int b = 0; b < 3; ++b) {
        // One block is four sub-blocks, so each recorded pair shows the envelope after four steps.
        Synthesize(1);
        levels.push_back(v.envelope[ENV_LEVEL]);
        stages.push_back(v.envelope[ENV_STAGE]);
    }
    // Attack: -65536 + 4 x 16384 = 0 after block 1 (stage 2); decay: -16384
    // per sub-block to -32768, reached in block 2 (stage 4, hold).
    EXPECT_EQ(levels, (std::vector<LONG>{0, -32768, -32768}));
    EXPECT_EQ(stages, (std::vector<LONG>{ENV_STAGE_DECAY, ENV_STAGE_HOLD, ENV_STAGE_HOLD}));
}

// The output holds 16 mono tracks one after another, track n starting at (n - 1) x 64: track 1 at
// 0, track 3 at 128. Filling the buffer with 5 first shows that tracks without a voice are written
// with silence, not skipped.
TEST_F(SynthesisLoopsTest, SixteenTracksRenderEachTrackMono)
{
    const std::vector<SHORT> data = Constant(1000, 8000);
    MixerPlayDescriptor d = OneShot(data);
    d.pan = -2048;  // the mono renders use the left gain
    MixerPlaySample(&d, 1);
    MixerPlaySample(OneShotPtr(data), 3);
    MixerPlaySample(OneShotPtr(data), 17);  // not one of the 16 decks
    std::vector<SHORT> buffer(16 * 64, 5);
    MixerSynthesize16Tracks(buffer.data(), 64);
    EXPECT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(buffer[0], PlainContribution(8000, 16384));
    EXPECT_EQ(buffer[63], PlainContribution(8000, 16384));
    EXPECT_EQ(buffer[64], 0);
    EXPECT_EQ(buffer[128], PlainContribution(8000, 32767));
    EXPECT_TRUE(std::all_of(buffer.begin() + 192, buffer.end(), [](SHORT s) { return s == 0; }));
    // The vector is exactly 16 x 8 values long, so a write past the last track leaves its memory.
    std::vector<SHORT> small(16 * 8, 5);  // shorter tracks: never written past
    MixerSynthesize16Tracks(small.data(), 8);
}

TEST_F(SynthesisLoopsTest, HalfRateBlocksAreHalfAsLongAndStepTwiceAsFar)
{
    // The mixer must be closed first, because opening it a second time fails and keeps the old
    // rate.
    MixerClose();
    MixerOpen(4, 22050);
    std::vector<SHORT> data(200);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<SHORT>(i * 100);
    MixerPlaySample(OneShotPtr(data), 1);
    // 32 stereo frames of 16-bit values are 64 values or 128 bytes, the size passed below. Sample
    // i holds i x 100 and frame n reads sample 2n, so frame 31 must give sample 62, which is 6200
    // before the gain.
    std::vector<SHORT> block(64, 1);
    SynthesizeVoices(block.data(), 128, nullptr);
    for (int frame = 0; frame < 32; ++frame)
        EXPECT_EQ(block[2 * frame], PlainContribution(frame * 200, 32767)) << frame;
}

}  // namespace
