// Opening and closing the mixer, handles, voice selection, stealing and the
// level arithmetic of voices.
#include "MixerTestSupport.h"

using namespace mixertest;

namespace {

// The MixerOpenTest cases use no fixture, so each closes the mixer itself before it starts and
// leaves it closed.
TEST(MixerOpenTest, OpenChecksItsArgumentsAndStaysClosedOnFailure)
{
    MixerClose();
    // The voice count is taken from the low byte: 300 is 256 + 44 and opens 44 voices, while 256
    // leaves 0 and is refused like a plain 0. After a refusal the voice count and the open flag
    // must both read 0.
    struct Case {
        LONG voices, rate, error, voiceCount;
    } cases[] = {
        {0, 44100, MIXER_NO_VOICES, 0},
        {256, 44100, MIXER_NO_VOICES, 0},  // only the low 8 bits count
        {8, 48000, MIXER_BAD_RATE, 0},
        {300, 44100, MIXER_OK, 44},
        {255, 22050, MIXER_OK, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voices);
        MixerOpen(c.voices, c.rate);
        EXPECT_EQ(MixerError(), c.error);
        EXPECT_EQ(g_MixerState.voiceCount, c.voiceCount);
        EXPECT_EQ(LONG(g_MixerState.open), c.error == MIXER_OK ? 1 : 0);
        // Without this the case after a successful open would fail with MIXER_ALREADY_OPEN instead
        // of its own result.
        MixerClose();
    }
}

TEST(MixerOpenTest, RateSetsBlockGeometryAndSecondOpenFails)
{
    MixerClose();
    MixerOpen(8, 22050);
    // At 22050 a block has 32 frames, half of the 64 at 44100. With two sides of two bytes each
    // that is 128 bytes.
    EXPECT_EQ(g_MixerState.framesPerBlock, 32);
    EXPECT_EQ(g_MixerState.blockBytes, 128);
    EXPECT_EQ(g_MixerState.rateFlag, 0);
    MixerOpen(8, 44100);
    EXPECT_EQ(MixerError(), MIXER_ALREADY_OPEN);
    // The refused open asked for 44100. The block must still be 32 frames long, so the rate may
    // not be applied before the open check.
    EXPECT_EQ(g_MixerState.framesPerBlock, 32);
    MixerClose();
    EXPECT_EQ(MixerError(), MIXER_OK);
}

TEST(MixerOpenTest, CallsOnAClosedMixerReportNotOpen)
{
    MixerClose();
    const std::vector<SHORT> data = Constant(64, 1000);
    const MixerPlayDescriptor d = OneShot(data);
    // 0 is never given to a voice as its handle, so it can stand for a failed start.
    EXPECT_EQ(MixerPlaySample(&d, 1), 0);
    EXPECT_EQ(MixerError(), MIXER_NOT_OPEN);
    EXPECT_EQ(MixerActiveVoices(), 0);
    EXPECT_EQ(MixerLeftPeak(), 0);
    EXPECT_EQ(MixerError(), MIXER_NOT_OPEN);
    MixerStopSample(0, 0);
    EXPECT_EQ(MixerError(), MIXER_NOT_OPEN);
    SHORT block[MIXER_BLOCK_SAMPLES];
    MixerSynthesizeBlock(block);
    EXPECT_EQ(MixerError(), MIXER_NOT_OPEN);
}

// A level counts 65536 to the octave, and 0 or more gives the full 32767. Between whole octaves
// the gain runs in a straight line: -32768, half an octave down, gives 24576, midway between 32768
// and 16384, and not the 23170 of a true exponential. From 16 octaves down the gain is 0.
TEST(MixerLevelTest, LevelToGainConversion)
{
    struct Case {
        LONG level;
        WORD gain;
    } cases[] = {
        {0, 32767},         {100000, 32767},    {-1, 32767},   {-65536, 16384},
        {-32768, 24576},    {-131072, 8192},    {-15 * 65536, 1},
        {-16 * 65536 + 1, 0}, {-16 * 65536, 0},  {MIXER_LEVEL_FLOOR, 0}, {2 * MIXER_LEVEL_FLOOR, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MixerLevelToGain(c.level), c.gain) << c.level;
}

class VoiceMixerTest : public MixerTest {};

// A handle is the counter after it was raised by one, kept to 16 bits. From 65534 it gives 65535
// and then 1, because 0 already means failure as a result and any voice as a selector.
TEST_F(VoiceMixerTest, HandlesStartAtTwoAndSkipZeroWhenWrapping)
{
    const std::vector<SHORT> data = Constant(64, 0);
    const MixerPlayDescriptor d = OneShot(data);
    EXPECT_EQ(MixerPlaySample(&d, 1), 2);
    EXPECT_EQ(MixerPlaySample(&d, 1), 3);
    g_MixerState.handleCounter = 65534;
    EXPECT_EQ(MixerPlaySample(&d, 1), 65535);
    EXPECT_EQ(MixerPlaySample(&d, 1), 1);
}

TEST_F(VoiceMixerTest, BadSampleAddressesAreRefused)
{
    const std::vector<SHORT> data = Constant(64, 0);
    MixerPlayDescriptor d = OneShot(data);
    // Samples are 16 bits wide, so one byte past the start of the vector is an odd address. It is
    // refused before a voice is taken, as are null data and a null descriptor.
    d.data = reinterpret_cast<const BYTE*>(data.data()) + 1;
    EXPECT_EQ(MixerPlaySample(&d, 1), 0);
    EXPECT_EQ(MixerError(), MIXER_ODD_SAMPLE_ADDRESS);
    d.data = nullptr;
    EXPECT_EQ(MixerPlaySample(&d, 1), 0);
    EXPECT_EQ(MixerPlaySample(nullptr, 1), 0);
    EXPECT_EQ(MixerActiveVoices(), 0);
}

TEST_F(VoiceMixerTest, FullTableStealsTheOldestVoiceAlsoAcrossTheHandleWrap)
{
    // Three voices are enough to fill the table, and the counter set below makes the handles wrap
    // just as the first voice is stolen.
    MixerClose();
    MixerOpen(3, 44100);
    const std::vector<SHORT> data = Constant(64, 0);
    const MixerPlayDescriptor d = OneShot(data);
    g_MixerState.handleCounter = 65532;
    const MixerVoiceHandle a = MixerPlaySample(&d, 1);  // 65533
    const MixerVoiceHandle b = MixerPlaySample(&d, 2);  // 65534
    const MixerVoiceHandle c = MixerPlaySample(&d, 3);  // 65535
    EXPECT_EQ(MixerActiveVoices(), 3);
    const MixerVoiceHandle e = MixerPlaySample(&d, 4);  // 1, takes a's voice
    EXPECT_EQ(e, 1);
    EXPECT_EQ(g_MixerState.voices[0].handle, e);
    EXPECT_EQ(g_MixerState.voices[0].track, 4);
    MixerGetSamplePosition(a, 0);
    EXPECT_EQ(MixerError(), MIXER_NO_VOICE_MATCHED);
    // The table now holds 1, 65534 and 65535. The smallest number belongs to the newest voice, so
    // age must be judged by distance from the counter; comparing plain values would steal the
    // voice started a moment ago.
    EXPECT_EQ(MixerPlaySample(&d, 5), 2);  // takes b's voice
    EXPECT_EQ(g_MixerState.voices[1].track, 5);
    // The third voice must have survived both steals.
    MixerGetSamplePosition(c, 3);
    EXPECT_EQ(MixerError(), MIXER_OK);
    (void)b;
}

// A voice is selected when handle and track both match, with 0 matching anything. A call that
// finds no voice reports MIXER_NO_VOICE_MATCHED and changes nothing.
TEST_F(VoiceMixerTest, SelectionByHandleAndTrack)
{
    const std::vector<SHORT> data = Constant(1000, 0);
    MixerPlayDescriptor d = OneShot(data);
    // With a release set, a stopped voice stays in its slot in the release stage until it has
    // faded, so the stages can be read after the stop.
    d.releaseRate = 100;
    d.releaseLevel = -32768;
    const MixerVoiceHandle h4 = MixerPlaySample(&d, 4);
    MixerPlaySample(&d, 4);
    MixerPlaySample(&d, 6);

    MixerStopSample(h4, 5);  // right handle, wrong track
    EXPECT_EQ(MixerError(), MIXER_NO_VOICE_MATCHED);
    EXPECT_EQ(g_MixerState.voices[0].envelope[ENV_STAGE], ENV_STAGE_ATTACK);

    EXPECT_EQ(MixerStopSample(0, 4), 1000);  // both voices of track 4
    EXPECT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(g_MixerState.voices[0].envelope[ENV_STAGE], ENV_STAGE_RELEASE);
    EXPECT_EQ(g_MixerState.voices[1].envelope[ENV_STAGE], ENV_STAGE_RELEASE);
    EXPECT_EQ(g_MixerState.voices[2].envelope[ENV_STAGE], ENV_STAGE_ATTACK);

    // Unlike a stop, a kill frees the voices at once, without a block being rendered, and it also
    // takes those already in release.
    EXPECT_EQ(MixerKillSample(0, 0), 1000);  // (0, 0) selects every live voice
    EXPECT_EQ(MixerActiveVoices(), 0);
    MixerKillSample(0, 0);
    EXPECT_EQ(MixerError(), MIXER_NO_VOICE_MATCHED);
}

// A side's level is channel gain plus sample gain, minus the pan on the side the pan lowers, all
// times 32. Each update replaces its own part and works the sums out again.
TEST_F(VoiceMixerTest, SideLevelsFollowGainsAndPan)
{
    const std::vector<SHORT> data = Constant(64, 0);
    MixerPlayDescriptor d = OneShot(data);
    d.channelGain = -1000;
    d.sampleGain = -2000;
    d.pan = 500;  // lowers the right side
    const MixerVoiceHandle h = MixerPlaySample(&d, 1);
    const MixerVoice& v = g_MixerState.voices[0];
    EXPECT_EQ(v.leftLevel, -3000 * 32);
    EXPECT_EQ(v.rightLevel, -3500 * 32);
    EXPECT_EQ(v.leftGain, MixerLevelToGain(-3000 * 32));

    MixerUpdateSamplePanExt(h, 1, -700);
    // The new pan replaces the old one: left is -3000 - 700 = -3700, and right loses its earlier
    // 500 and returns to -3000.
    EXPECT_EQ(v.leftLevel, -3700 * 32);
    EXPECT_EQ(v.rightLevel, -3000 * 32);
    MixerUpdateChannelGainExt(h, 1, 0x10000 - 32768);  // low 16 bits, signed
    EXPECT_EQ(v.channelGain, -32768 * 32);
    // The sum -32768 - 2000 - 700 lies below the floor and is held there. channelGain itself keeps
    // its full value, so only the sum is limited.
    EXPECT_EQ(v.leftLevel, MIXER_LEVEL_FLOOR);  // floored
    MixerUpdateChannelGainExt(h, 1, 0);
    MixerUpdateSampleGainExt(0, 1, -1000);
    EXPECT_EQ(v.rightLevel, -1000 * 32);

    struct Case {
        double ratio;
        LONG sampleGain;
    } ratios[] = {{0.5, -500}, {3.0, -3000}, {-1.0, 0}, {1000.0, -32768}};
    for (const Case& c : ratios) {
        // The ratio multiplies the gain the voice has now, so each case must start from -1000
        // again. -1000 x -1 would be above 0 and is held at 0; -1000 x 1000 is held at -32768.
        MixerUpdateSampleGainExt(h, 1, -1000);
        MixerUpdateGainExtRatio(h, 1, c.ratio);
        EXPECT_EQ(v.sampleGain, c.sampleGain * 32) << c.ratio;
    }
}

TEST_F(VoiceMixerTest, PitchStepsSplitIntoIntegerAndFraction)
{
    const std::vector<SHORT> data = Constant(64, 0);
    // 0x18000 is 1.5 in 16.16. The whole part is 1 and the half moves to the top of a 32-bit
    // fraction, 0x80000000.
    const MixerPlayDescriptor d = OneShot(data, 0x18000);
    const MixerVoiceHandle h = MixerPlaySample(&d, 1);
    const MixerVoice& v = g_MixerState.voices[0];
    EXPECT_EQ(v.stepInteger, 1);
    EXPECT_EQ(v.stepFraction, 0x80000000u);
    MixerUpdateSamplePitch(h, 1, 0x40000);
    EXPECT_EQ(v.stepInteger, 4);
    EXPECT_EQ(v.stepFraction, 0u);

    MixerClose();
    MixerOpen(4, 22050);  // a voice moves twice as far per frame
    MixerPlaySample(&d, 1);
    // Doubling 1.5 gives 3.0: the doubled fraction overflows its 32 bits, and the carry must reach
    // the whole part, or this would be 2.
    EXPECT_EQ(g_MixerState.voices[0].stepInteger, 3);
    EXPECT_EQ(g_MixerState.voices[0].stepFraction, 0u);
}

// The descriptor gives rates without direction, and the voice gets their sign from where each
// stage leads: up from -4000 to 0 is +300, down to -1000 is -200, and down to -32768 is -100.
// Levels are multiplied by 32, rates are not.
TEST_F(VoiceMixerTest, EnvelopeRatesPointTowardTheirTargets)
{
    const std::vector<SHORT> data = Constant(64, 0);
    MixerPlayDescriptor d = OneShot(data);
    d.startLevel = -4000;
    d.attackRate = 300;
    d.attackLevel = 0;
    d.decayRate = 200;
    d.decayLevel = -1000;
    d.releaseRate = 100;
    d.releaseLevel = -32768;
    MixerPlaySample(&d, 1);
    const MixerVoice& v = g_MixerState.voices[0];
    EXPECT_EQ(v.envelope[ENV_ATTACK_RATE], 300);
    EXPECT_EQ(v.envelope[ENV_DECAY_RATE], -200);
    EXPECT_EQ(v.envelope[ENV_RELEASE_RATE], -100);
    EXPECT_EQ(v.envelope[ENV_RELEASE_TARGET], -32768 * 32);
    EXPECT_EQ(v.envelope[ENV_LEVEL], -4000 * 32);
}

TEST_F(VoiceMixerTest, MasterGainAndPeaks)
{
    // Gains above 1.0 are cut to 1.0, while -1.0 is kept as it is.
    MixerSetMasterGain(1.5);
    EXPECT_EQ(g_MixerState.masterGain, 1.0);
    MixerSetMasterGain(-1.0);
    EXPECT_EQ(g_MixerState.masterGain, -1.0);
    MixerForceSetPeaks(100, 250);
    EXPECT_EQ(MixerLeftPeak(), 100);
    EXPECT_EQ(MixerRightPeak(), 250);
    EXPECT_EQ(LONG(g_MixerState.leftPeak), 6400);
}

// Which loop renders shows in the sound: at half speed the plain loop
// repeats each sample, the interpolating one plays the mid values.
TEST_F(VoiceMixerTest, EnableMmxSelectsTheInterpolatingLoops)
{
    std::vector<SHORT> data(4000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<SHORT>(i % 2 ? 16000 : 0);
    // Each call kills the old voice and starts a new one, so frame 1 stands at position 0.5 in
    // both modes and no other voice is mixed in. There the plain loop repeats sample 0 and gives
    // 0, while the interpolating one gives about 8000, midway to 16000.
    auto secondFrame = [&] {
        MixerKillSample(0, 0);
        MixerPlaySample(OneShotPtr(data, 32768), 1);
        SHORT block[MIXER_BLOCK_SAMPLES];
        SynthesizeBlock(block, MIXER_BLOCK_BYTES, nullptr);
        return block[2];  // left sample of frame 1: position 0.5
    };
    MixerEnableMMX();
#if defined(__i386__) || defined(__x86_64__)
    // Enabling is checked on x86 builds only; the plain path after MixerDisableMMX is checked on
    // every platform.
    EXPECT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(g_MixerState.useMMX, 1);
    EXPECT_EQ(secondFrame(), LinearContribution(0, 16000, 0x80000000u, 32767));
#endif
    MixerDisableMMX();
    EXPECT_EQ(g_MixerState.useMMX, 0);
    EXPECT_EQ(secondFrame(), PlainContribution(0, 32767));
}

}  // namespace
