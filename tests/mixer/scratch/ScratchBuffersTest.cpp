// Scratch buffers: their sizes and the rings at a tempo, what a capture of a
// ring does to the sound, sounds taken from samples, and the hand-over when
// the buffers are re-made while a scratch plays.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "ScratchTestSupport.h"
#include "model/Preferences.h"
#include "mixer/MixerState.h"

namespace scratchtest {
namespace {

class ScratchBuffersTest : public ScratchTest {
protected:
    // Length of the left ring in blocks: fed blocks numbered 1, 2, ... read
    // back oldest first, the first block of the ring is the one after the
    // last complete lap.
    static int RingBlocks()
    {
        const int probe = 30000;
        for (int b = 0; b < probe; ++b)
            FeedRing(0, static_cast<SHORT>(b + 1), 1);
        std::vector<short> out(MIXER_BLOCK_SAMPLES);
        MixerGetLeftScratchBuffer(out.data(), MIXER_BLOCK_SAMPLES);
        // The oldest block is block `probe - length`.
        return probe - (out[0] - 1);
    }
    // Captures deck 0's ring as the start of a scratch does.
    void CaptureLeft()
    {
        C().CaptureLeftRing();
    }
};

TEST_F(ScratchBuffersTest, SizesAtATempo)
{
    struct Case {
        float bpm;
        LONG bufferTicks, ageTicks;
        LONG samples;
        int ringBlocks;
    } cases[] = {
        {120.0f, 480, 2160, 22016, 1550},
        // An age below the buffer size is raised to it.
        {120.0f, 960, 100, 44032, 688},
        // One tick at the fastest tempo is still one block.
        {999.0f, 1, 2160, 128, 186},
    };
    for (const Case& c : cases) {
        EditSettings().bufferTicks = c.bufferTicks;
        m_edited.bufferAgeTicks = c.ageTicks;
        ApplySettings();
        Allocate(c.bpm);
        EXPECT_EQ(C().GetBufferSamples(), c.samples) << c.bpm << " " << c.bufferTicks;
        EXPECT_GE(C().GetSettings().bufferAgeTicks, c.bufferTicks);
        EXPECT_EQ(RingBlocks(), c.ringBlocks) << c.bpm << " " << c.bufferTicks;
    }
}

TEST_F(ScratchBuffersTest, BuffersAndRingsStartSilent)
{
    Allocate();
    for (int deck = 0; deck < 2; ++deck)
        for (int b = 0; b < 4; ++b)
            for (bool defaults : {false, true}) {
                const SHORT* buffer = C().GetBuffer(deck, b, defaults);
                ASSERT_NE(buffer, nullptr);
                for (LONG i = 0; i < C().GetBufferSamples(); ++i)
                    ASSERT_EQ(buffer[i], 0) << deck << b << defaults << " " << i;
            }
    std::vector<short> ring(2 * C().GetBufferSamples(), 1);
    MixerGetLeftScratchBuffer(ring.data(), static_cast<LONG>(ring.size()));
    for (short s : ring)
        ASSERT_EQ(s, 0);
}

TEST_F(ScratchBuffersTest, CaptureGainTable)
{
    struct Case {
        double gain;
        SHORT in;
        SHORT out;
    } cases[] = {
        {1.0, 16384, static_cast<SHORT>(16384 * (0.9 * 32767.0 / 16384))},  // normalized
        {1.0, 32767, 32767},  // already at full scale: gain 1
        {1.0, 0, 0},          // silence stays silent
        {4.0, 10000, 32767},  // clamped
        {0.5, -10000, -5000},
        {0.0, 1234, 1234},    // as captured
    };
    for (const Case& c : cases) {
        EditSettings().useTrackSample = 0;
        m_edited.captureGain = c.gain;
        ApplySettings();
        Allocate();
        FeedRing(0, c.in, 2000);
        CaptureLeft();
        const LONG n = C().GetBufferSamples();
        // The middle of the buffer, away from the fades at the ends.
        for (int b : {0, 1})
            EXPECT_EQ(C().GetBuffer(0, b)[n / 2], c.out) << c.gain << " " << c.in;
        // The reversed copies mirror the forward ones.
        EXPECT_EQ(C().GetBuffer(0, 2)[n - 1 - 2000], C().GetBuffer(0, 0)[2000]);
        EXPECT_EQ(C().GetBuffer(0, 0)[0], 0);  // faded in
    }
}

TEST_F(ScratchBuffersTest, CaptureFindsTheLoudestPoint)
{
    EditSettings().useTrackSample = 0;
    ApplySettings();
    Allocate();
    // The capture reads the oldest 2N samples of the ring: after a whole lap
    // those start at its beginning, where the 21st block was written.
    FeedRing(0, 100, 20);
    std::vector<short> loud(MIXER_BLOCK_SAMPLES, 100);
    loud[41] = 9000;  // a right-channel sample (odd index), frame 20 of the block
    MixerCopyToLeftScratchBuffer(loud.data());
    FeedRing(0, 100, 1550 - 21);
    CaptureLeft();
    EXPECT_EQ(C().GetLoudestIndex(), 20 * 64 + 20);
    EXPECT_EQ(C().GetBuffer(0, 1)[C().GetLoudestIndex()], 9000);
    EXPECT_EQ(C().GetBuffer(0, 0)[C().GetLoudestIndex()], 100);
}

TEST_F(ScratchBuffersTest, SoundsFromSamplesAreCutOrPadded)
{
    Allocate();
    const LONG n = C().GetBufferSamples();
    std::vector<SHORT> longSound(n + 5000, 20000);
    std::vector<SHORT> shortSound(1000, -7000);
    ASSERT_EQ(C().FillFromSample(0, MakeSample(longSound)), 1);
    const SHORT* left = C().GetBuffer(0, 0);
    EXPECT_EQ(left[n - 441], 20000);
    EXPECT_EQ(left[n - 1], 0);                              // faded to nothing at the cut
    EXPECT_EQ(left[n - 221], static_cast<SHORT>(20000 * (220.0 / 440)));
    EXPECT_EQ(C().GetBuffer(0, 2)[0], 0);                   // reversed
    EXPECT_EQ(C().GetBuffer(0, 2)[440], 20000);

    ASSERT_EQ(C().FillSoundBuffers(1, MakeSample(shortSound)), 1);
    const SHORT* sound = C().GetBuffer(1, 1, true);
    EXPECT_EQ(sound[999], -7000);
    EXPECT_EQ(sound[1000], 0);                              // padded with silence
    EXPECT_EQ(C().GetBuffer(1, 3, true)[n - 1], -7000);
    EXPECT_EQ(C().FillFromSample(0, nullptr), 0);
}

TEST_F(ScratchBuffersTest, AStereoPairFillsBothSides)
{
    Allocate();
    CSample* left = MakeSample(std::vector<SHORT>(500, 1000));
    CSample* right = MakeSample(std::vector<SHORT>(300, -2000));
    left->m_stereo = 1;
    left->m_pPartner = right;
    ASSERT_EQ(C().FillFromSample(0, left), 1);
    EXPECT_EQ(C().GetBuffer(0, 0)[100], 1000);
    EXPECT_EQ(C().GetBuffer(0, 1)[100], -2000);
    EXPECT_EQ(C().GetBuffer(0, 1)[300], 0);  // the shorter partner ends in silence
}

TEST_F(ScratchBuffersTest, BuffersRemadeWhileAScratchPlaysStopItsVoicesFirst)
{
    EditSettings().useTrackSample = 0;
    ApplySettings();
    Allocate();
    FeedRing(0, 8000, 2000);
    ASSERT_GT(C().StartScratch(nullptr, 0, 960, 1), -1.0);
    ASSERT_TRUE(C().IsScratching(0));
    EXPECT_GT(MixerActiveVoices(), 0);
    Render(4);
    // A tempo change re-makes the buffers: the old voices must not read them.
    ASSERT_EQ(C().SetTempo(100.0f), 0);
    EXPECT_EQ(MixerActiveVoices(), 0);
    EXPECT_FALSE(C().IsScratching(0));
    Render(8);  // under AddressSanitizer: no read of a freed buffer
    EXPECT_EQ(C().SetTempo(100.0f), 0);  // same tempo: nothing re-made
}

TEST_F(ScratchBuffersTest, FailedAllocationLeavesEveryGestureInert)
{
    // No tempo: no buffers, and a tempo of 0 cannot give any.
    EXPECT_EQ(C().StartScratch(nullptr, 0, 0, 1), 0.0);
    EXPECT_EQ(C().AllocateBuffers(0.0f), -1);
    ASSERT_EQ(m_messages, std::vector<UINT>{1026});
    EXPECT_FALSE(C().AreBuffersReady());
    EditSettings().useTrackSample = 0;
    ApplySettings();
    EXPECT_EQ(C().StartScratch(nullptr, 0, 0, 1), 0.0);
    C().Move(0, 10, 0.5);
    C().Grab(0, 20);
    C().Release(0, 30);
    EXPECT_EQ(MixerActiveVoices(), 0);
    EXPECT_EQ(C().GetScratchSpeed(0), 0);
    // At the slowest tempo the longest age does not fit the mixer's rings.
    EditSettings().bufferAgeTicks = ScratchSettings::kMaxTicks;
    ApplySettings();
    EXPECT_EQ(C().AllocateBuffers(20.0f), -1);
    EXPECT_FALSE(C().AreBuffersReady());
}

TEST_F(ScratchBuffersTest, ADefaultSoundFromAFile)
{
    Allocate();
    const std::string path = ::testing::TempDir() + "scratch-sound.wav";
    ASSERT_EQ(MakeSample(std::vector<SHORT>(20000, 5000))->WriteWav(path.c_str()), 0);
    // Any deck but 1 is deck 0.
    EXPECT_EQ(C().LoadScratchSound(7, path.c_str(), 120.0f), 1);
    EXPECT_EQ(C().GetBuffer(0, 0, true)[100], 5000);
    EXPECT_EQ(C().GetBuffer(0, 3, true)[C().GetBufferSamples() - 101], 5000);
    // A missing file leaves the sound as it was.
    EXPECT_EQ(C().LoadScratchSound(0, (path + ".missing").c_str(), 120.0f), 0);
    EXPECT_EQ(C().GetBuffer(0, 0, true)[100], 5000);
    std::remove(path.c_str());
}

// A tempo change re-makes the buffers and loads the preferences' default
// sounds into the studio's controller again: left into side 0, right into 1.
TEST_F(ScratchBuffersTest, ATempoChangeReloadsThePreferencesDefaultSounds)
{
    const std::string left = ::testing::TempDir() + "scratch-left.wav";
    const std::string right = ::testing::TempDir() + "scratch-right.wav";
    ASSERT_EQ(MakeSample(std::vector<SHORT>(20000, 5000))->WriteWav(left.c_str()), 0);
    ASSERT_EQ(MakeSample(std::vector<SHORT>(20000, -7000))->WriteWav(right.c_str()), 0);
    CPreferences preferences;
    preferences.m_leftScratchSample = left.c_str();
    preferences.m_rightScratchSample = right.c_str();
    CPreferences* previous = g_pPreferences;
    g_pPreferences = &preferences;

    g_pfnLoadDefaultScratchSamples = LoadDefaultScratchSamples;  // as start-up connects it
    ASSERT_EQ(g_ScratchController.AllocateBuffers(120.0f), 0);
    EXPECT_EQ(g_ScratchController.SetTempo(130.0f), 0);
    EXPECT_EQ(g_ScratchController.GetBuffer(0, 0, true)[100], 5000);
    EXPECT_EQ(g_ScratchController.GetBuffer(1, 0, true)[100], -7000);
    // An empty name leaves that side's sound as it was.
    preferences.m_rightScratchSample = "";
    EXPECT_EQ(LoadDefaultScratchSamples(), 0);
    EXPECT_EQ(g_ScratchController.GetBuffer(1, 0, true)[100], -7000);

    g_ScratchController.SetFactoryDefaults();
    g_pfnLoadDefaultScratchSamples = nullptr;
    g_pPreferences = previous;
    std::remove(left.c_str());
    std::remove(right.c_str());
}

TEST_F(ScratchBuffersTest, ASoundWithNoPoolToHoldItsTrackIsRefusedAndTheSoundsStay)
{
    const std::string left = ::testing::TempDir() + "scratch-nopool.wav";
    ASSERT_EQ(MakeSample(std::vector<SHORT>(20000, 5000))->WriteWav(left.c_str()), 0);
    ASSERT_EQ(g_ScratchController.AllocateBuffers(120.0f), 0);
    ASSERT_EQ(g_ScratchController.LoadScratchSound(0, left.c_str(), 120.0f), 1);
    // Before start-up has made a pool current, a track cannot be made.
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = nullptr;
    EXPECT_EQ(g_ScratchController.LoadScratchSound(1, left.c_str(), 120.0f), 0);
    g_pCurrentPool = previous;
    EXPECT_EQ(g_ScratchController.GetBuffer(0, 0, true)[100], 5000);
    g_ScratchController.SetFactoryDefaults();
    std::remove(left.c_str());
}

TEST_F(ScratchBuffersTest, DumpWritesEachDecksForwardLeftBuffer)
{
    Allocate();
    ASSERT_EQ(C().FillFromSample(1, MakeSample(std::vector<SHORT>(10, 321))), 1);
    const std::string folder = ::testing::TempDir();
    C().DumpBuffers(folder.c_str());
    std::ifstream in(folder + "RTLeft.pcm", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 2u * C().GetBufferSamples());
    SHORT first = 0;
    std::memcpy(&first, bytes.data(), 2);
    EXPECT_EQ(first, 321);
    std::remove((folder + "RTLeft.pcm").c_str());
    std::remove((folder + "LTLeft.pcm").c_str());
}

}  // namespace
}  // namespace scratchtest
