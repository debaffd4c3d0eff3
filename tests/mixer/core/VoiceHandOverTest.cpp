// How a voice passes between the thread that starts and stops voices and the
// thread that renders them, shown with the states another thread can leave
// behind at the moment the renderer looks: a voice in the middle of being
// set up, a stop half seen, a loop with nothing to repeat.
#include "MixerTestSupport.h"

#include <algorithm>

using namespace mixertest;

namespace {

class VoiceHandOverTest : public MixerTest {};

bool Silent(const std::vector<SHORT>& block)
{
    return std::all_of(block.begin(), block.end(), [](SHORT s) { return s == 0; });
}

}  // namespace

// While a starter holds a voice, the renderer leaves it alone: nothing of it
// is heard and nothing of it is written back. Once released it plays from
// where the starter put it.
TEST_F(VoiceHandOverTest, AVoiceBeingSetUpIsNeitherRenderedNorWrittenBack)
{
    const std::vector<SHORT> data = Constant(4096, 8000);
    MixerPlaySample(OneShotPtr(data), 1);
    MixerVoice& v = g_MixerState.voices[0];
    v.holder = VOICE_SETTING_UP;
    v.position = 1000;  // where a starter that holds the voice just put it
    for (bool interpolate : {false, true}) {
        EXPECT_TRUE(Silent(Synthesize(2, interpolate)));
        EXPECT_EQ(LONG(v.position), 1000);
        EXPECT_EQ(DWORD(v.fraction), 0u);
        EXPECT_EQ(LONG(v.envelope[ENV_STAGE]), ENV_STAGE_ATTACK);
    }
    std::vector<SHORT> bus(MIXER_BLOCK_SAMPLES);
    SynthesizeBusVoices(bus.data(), MIXER_BLOCK_BYTES, nullptr, MIXER_BUS_B_MASK, MIXER_SCRATCH_TRACK_1);
    EXPECT_TRUE(Silent(bus));
    EXPECT_EQ(LONG(v.position), 1000);

    v.holder = VOICE_FREE_TO_CLAIM;
    EXPECT_FALSE(Silent(Synthesize(1)));
    EXPECT_EQ(LONG(v.position), 1000 + MIXER_BLOCK_FRAMES);
    EXPECT_EQ(LONG(v.holder), VOICE_FREE_TO_CLAIM);
}

// A stop of a loop-until-stop voice stores the new end and then the one-shot
// word. A renderer that sees the one-shot word must play on to the end of
// the sample, whatever it finds in currentEnd: here it still holds the loop
// end, as a reader that looked at it before the stop would have found it.
TEST_F(VoiceHandOverTest, AStopSeenByItsOneShotWordPlaysToTheEndNotTheLoopEnd)
{
    const std::vector<SHORT> data = Constant(2000, 1000);
    const MixerPlayDescriptor d = Looped(data, 0, 100, MIXER_LOOP_UNTIL_STOP);
    MixerPlaySample(&d, 1);
    MixerVoice& v = g_MixerState.voices[0];
    v.oneShot = 1;
    ASSERT_EQ(LONG(v.currentEnd), 100);
    Synthesize(4);  // 256 frames, far past the loop end
    EXPECT_EQ(v.track, 1) << "cut at the loop end";
    EXPECT_EQ(LONG(v.position), 256);
    Synthesize(30);
    EXPECT_EQ(v.track, 0) << "never reached its end";
}

// Before the stop is seen the voice keeps looping, even where the new end is
// already stored: the loop is left only as a whole.
TEST_F(VoiceHandOverTest, AStopNotYetSeenKeepsTheLoop)
{
    const std::vector<SHORT> data = Constant(2000, 1000);
    const MixerPlayDescriptor d = Looped(data, 0, 100, MIXER_LOOP_UNTIL_STOP);
    MixerPlaySample(&d, 1);
    MixerVoice& v = g_MixerState.voices[0];
    v.currentEnd = 2000;  // stored, its one-shot word not yet
    Synthesize(8);
    EXPECT_EQ(v.track, 1);
    EXPECT_LT(LONG(v.position), 100);
}

// A loop of no length (or a backward one) has nothing to repeat: the voice
// ends at its loop end instead of running on silently for ever, whatever
// loop mode it has.
TEST_F(VoiceHandOverTest, ALoopWithoutLengthEndsTheVoiceAtItsLoopEnd)
{
    const std::vector<SHORT> data = Constant(4000, 500);
    struct Case {
        LONG loopStart, loopEnd, mode;
    } cases[] = {{300, 300, MIXER_LOOP_FOREVER}, {300, 300, MIXER_LOOP_UNTIL_STOP}, {400, 300, MIXER_LOOP_FOREVER}};
    for (const Case& c : cases) {
        const MixerPlayDescriptor d = Looped(data, c.loopStart, c.loopEnd, c.mode, 65536 * 4);
        MixerKillSample(0, 0);
        MixerPlaySample(&d, 1);
        Synthesize(2);  // 128 frames at step 4 pass 300 within the first block
        EXPECT_EQ(g_MixerState.voices[0].track, 0) << c.loopStart << ".." << c.loopEnd;
        EXPECT_EQ(MixerActiveVoices(), 0);
    }
}

// A voice that the renderer ends while a starter waits for it is rewritten
// afterwards in full: the new voice starts at its own start.
TEST_F(VoiceHandOverTest, AStolenVoiceStartsFromItsOwnStart)
{
    MixerClose();
    MixerOpen(1, 44100);
    const std::vector<SHORT> data = Constant(100000, 100);
    MixerPlaySample(OneShotPtr(data), 1);
    Synthesize(10);
    MixerPlayDescriptor late = OneShot(data);
    late.start = 50000;
    const MixerVoiceHandle h = MixerPlaySample(&late, 2);
    EXPECT_EQ(MixerGetSamplePosition(h, 2), 50000);
    Synthesize(1);
    EXPECT_EQ(MixerGetSamplePosition(h, 2), 50000 + MIXER_BLOCK_FRAMES);
}
