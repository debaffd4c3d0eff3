#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "mfc/Arrays.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#ifdef _WIN32
#include "util/CpuDetect.h"
#endif

namespace {

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pool.ReserveMemoryPool(4 << 20));
        m_previous = g_pCurrentPool;
        g_pCurrentPool = &m_pool;
        BuildSampleTables();
        MixerClose();
        MixerForceSetFader(1.0, 1.0);
        MixerSetMasterGain(1.0);
        MixerOpen(32, 44100);
        ASSERT_EQ(MixerError(), MIXER_OK);
    }
    void TearDown() override
    {
        MixerClose();
        for (int i = 0; i < m_samples.GetSize(); ++i)
            delete static_cast<CSample*>(m_samples[i]);
        g_pCurrentPool = m_previous;
        m_pool.FreeMemoryPool();
    }

    // A mono sample of count values on synth channel `channel` for keys low..high.
    CSample* AddSample(int channel, BYTE low, BYTE high, DWORD count = 4410, SHORT value = 8000)
    {
        CSample* sample = new CSample;
        std::vector<SHORT> pcm(count, value);
        EXPECT_TRUE(sample->SetPcm16(pcm.data(), count, 44100));
        sample->SetSynthChannel(static_cast<BYTE>(channel));
        sample->SetKeyRange(low, high);
        sample->SetPan(64);
        m_samples.Add(sample);
        return sample;
    }

    // A second-long sample for key 60 on channels 0 and 1, both playing.
    void PlayKey60OnChannels0And1()
    {
        AddSample(0, 60, 60, 44100);
        AddSample(1, 60, 60, 44100);
        m_synth.MapSamples(m_samples);
        m_synth.NoteOn(0, 60, 1.0, 1.0, 0, 0);
        m_synth.NoteOn(1, 60, 1.0, 1.0, 0, 0);
    }

    static bool VoiceOnTrack(MixerVoiceHandle handle, LONG track)
    {
        MixerGetSamplePosition(handle, track);
        return MixerError() == MIXER_OK;
    }

    static std::vector<SHORT> Render(int blocks)
    {
        std::vector<SHORT> out(blocks * MIXER_BLOCK_SAMPLES);
        for (int b = 0; b < blocks; ++b)
            MixerSynthesizeBlock(out.data() + b * MIXER_BLOCK_SAMPLES);
        return out;
    }

    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    CObArray m_samples;
    CSynth m_synth;
};

TEST_F(SynthTest, MapKeepsTheFirstSampleOfAKeyAndSkipsEmptyOnes)
{
    CSample* first = AddSample(2, 36, 40);
    CSample* second = AddSample(2, 38, 45);
    CSample* other = AddSample(5, 36, 36);
    CSample* empty = new CSample;
    empty->SetSynthChannel(2);
    empty->SetKeyRange(0, 127);
    m_samples.Add(empty);
    m_synth.MapSamples(m_samples);

    EXPECT_EQ(m_synth.GetSample(2, 38), first);
    EXPECT_EQ(m_synth.GetSample(2, 41), second);
    EXPECT_EQ(m_synth.GetSample(2, 35), nullptr);
    EXPECT_EQ(m_synth.GetSample(5, 36), other);
    EXPECT_EQ(m_synth.GetSample(5, 37), nullptr);
    EXPECT_EQ(m_synth.GetSample(16, 36), nullptr);
    EXPECT_EQ(m_synth.GetSample(2, 128), nullptr);

    // A new map starts empty.
    CObArray none;
    m_synth.MapSamples(none);
    EXPECT_EQ(m_synth.GetSample(2, 38), nullptr);
}

TEST_F(SynthTest, NotesPlayOnTheDecksMixerTrack)
{
    CSample* sample = AddSample(3, 60, 60);
    m_synth.MapSamples(m_samples);

    m_synth.NoteOn(3, 61, 1.0, 1.0, 0, 0);  // unmapped key
    EXPECT_EQ(m_synth.ActiveVoices(), 0);

    m_synth.NoteOn(3, 60, 1.0, 1.0, 0, 0);
    ASSERT_EQ(m_synth.ActiveVoices(), 1);
    ASSERT_EQ(sample->m_activeVoices, 1);
    const MixerVoiceHandle handle = sample->m_slots[0].handle;
    EXPECT_EQ(sample->m_slots[0].key, 60);
    EXPECT_TRUE(VoiceOnTrack(handle, 4));  // deck 3 = mixer track 4
    EXPECT_FALSE(VoiceOnTrack(handle, 3));
}

TEST_F(SynthTest, ForgottenSamplesEndTheirVoicesBeforeTheyAreFreed)
{
    // Samples about to be freed (a render replacing a track's samples, an
    // unload): no voice may read them afterwards, also a note played past
    // the sample's voice slots; another deck's voice plays on.
    CSample* gone = AddSample(2, 60, 60);
    CSample* other = AddSample(5, 60, 60);
    m_synth.MapSamples(m_samples);
    for (int n = 0; n < CSample::kVoiceSlots + 1; ++n)
        m_synth.NoteOn(2, 60, 1.0, 1.0, 0, 0);
    m_synth.NoteOn(5, 60, 1.0, 1.0, 0, 0);
    ASSERT_EQ(m_synth.ActiveVoices(), CSample::kVoiceSlots + 2);
    const MixerVoiceHandle kept = other->m_slots[0].handle;

    CObArray forgotten;
    forgotten.Add(gone);
    m_synth.ForgetSamples(forgotten);
    EXPECT_EQ(m_synth.GetSample(2, 60), nullptr);
    EXPECT_EQ(m_synth.ActiveVoices(), 1);
    EXPECT_TRUE(VoiceOnTrack(kept, 6));
    EXPECT_EQ(gone->m_activeVoices, 0);
}

TEST_F(SynthTest, NoteOffWithVelocity0x80LetsTheSampleRing)
{
    PlayKey60OnChannels0And1();
    ASSERT_EQ(m_synth.ActiveVoices(), 2);

    m_synth.NoteOff(0, 60, 0x80);  // rings to its end
    m_synth.NoteOff(1, 60, 0x40);  // released
    EXPECT_EQ(m_synth.GetSample(0, 60)->m_activeVoices, 0);
    EXPECT_EQ(m_synth.GetSample(1, 60)->m_activeVoices, 0);
    Render(100);
    EXPECT_EQ(m_synth.ActiveVoices(), 1);
    Render(700);  // past the sample's one second
    EXPECT_EQ(m_synth.ActiveVoices(), 0);
}

TEST_F(SynthTest, StopAllReleasesEveryVoice)
{
    AddSample(0, 0, 127, 44100);
    m_synth.MapSamples(m_samples);
    for (BYTE key = 60; key < 63; ++key)
        m_synth.NoteOn(0, key, 1.0, 1.0, 0, 0);
    ASSERT_EQ(m_synth.ActiveVoices(), 3);
    m_synth.StopAll();
    Render(100);
    EXPECT_EQ(m_synth.ActiveVoices(), 0);
}

// The rendered note is the sample itself: the same output as the voice
// played directly with unity gains, centred.
TEST_F(SynthTest, ANoteRendersTheSamplesPcm)
{
    std::vector<SHORT> pcm(2000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<SHORT>(std::lround(12000 * std::sin(i * 0.05)));
    CSample* sample = new CSample;
    ASSERT_TRUE(sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100));
    sample->SetKeyRange(60, 60);
    sample->SetPan(64);
    m_samples.Add(sample);
    m_synth.MapSamples(m_samples);
    m_synth.NoteOn(0, 60, 1.0, 1.0, 0, 0);
    const std::vector<SHORT> viaSynth = Render(40);

    MixerClose();
    MixerOpen(32, 44100);
    MixerPlayDescriptor direct{};
    direct.data = pcm.data();
    direct.kind = MIXER_SAMPLE_PCM16;
    direct.end = direct.loopEnd = static_cast<LONG>(pcm.size());
    direct.pitchStep = static_cast<DWORD>(static_cast<WORD>(65535));
    direct.releaseRate = 4096;
    direct.releaseLevel = -16384;
    MixerPlaySample(&direct, 1);
    const std::vector<SHORT> expected = Render(40);

    EXPECT_EQ(viaSynth, expected);
    // Sound while the sample lasts (2000 frames), silence after it.
    int loud = 0;
    for (size_t i = 0; i < 2000 * 2; ++i)
        loud += viaSynth[i] != 0;
    EXPECT_GT(loud, 3000);
    for (size_t i = 2100 * 2; i < viaSynth.size(); ++i)
        ASSERT_EQ(viaSynth[i], 0) << i;
}

TEST_F(SynthTest, TablesAndChannelTranspose)
{
    EXPECT_EQ(m_synth.UpTable()[0], 1.0f);
    EXPECT_EQ(m_synth.UpTable()[12], 2.0f);
    EXPECT_EQ(m_synth.DownTable()[12], 0.5f);

    // +12 semitones at 44,100 Hz: step trunc(88200 / 44100 x 65535) = 131070,
    // which advances a voice two samples a frame.
    AddSample(0, 60, 60, 44100);
    m_synth.MapSamples(m_samples);
    m_synth.NoteOn(0, 60, 1.0, 1.0, 0, 0);
    const MixerVoiceHandle handle = m_synth.GetSample(0, 60)->m_slots[0].handle;
    m_synth.SetChannelTranspose(1, 12, 44100, 0.0);
    const LONG before = MixerGetSamplePosition(handle, 1);
    Render(10);
    const LONG moved = MixerGetSamplePosition(handle, 1) - before;
    EXPECT_NEAR(moved, 2 * 640, 2);
}

// The channel controls of samples recorded at other rates: a voice moves by
// playback rate / 44,100 samples a frame whatever the base rate (a step cut
// to 16 bits stood still at 44,101 Hz and crawled at 48,000 Hz).
TEST_F(SynthTest, ChannelTransposeAndPitchRatioKeepTheBaseRate)
{
    struct Case {
        DWORD baseRate;
        int semitones;   // SetChannelTranspose, else
        double ratio;    // SetChannelPitchRatio when non-zero
        double perFrame;
    } cases[] = {
        {22050, 12, 0.0, 1.0},
        {44100, 0, 0.0, 1.0},
        {44101, 0, 0.0, 44101.0 / 44100},
        {48000, 12, 0.0, 96000.0 / 44100},
        {96000, -12, 0.0, 48000.0 / 44100},
        {48000, 0, 0.5, 24000.0 / 44100},
        {96000, 0, 1.0, 96000.0 / 44100},
    };
    AddSample(0, 60, 60, 441000);
    m_synth.MapSamples(m_samples);
    for (const Case& c : cases) {
        m_synth.NoteOn(0, 60, 1.0, 1.0, 0, 0);
        const MixerVoiceHandle handle = m_synth.GetSample(0, 60)->m_slots[0].handle;
        if (c.ratio != 0.0)
            m_synth.SetChannelPitchRatio(1, c.ratio, c.baseRate, 0.0);
        else
            m_synth.SetChannelTranspose(1, c.semitones, c.baseRate, 0.0);
        const LONG before = MixerGetSamplePosition(handle, 1);
        Render(10);
        const LONG moved = MixerGetSamplePosition(handle, 1) - before;
        EXPECT_NEAR(moved, c.perFrame * 640, 3) << c.baseRate << " " << c.semitones << " " << c.ratio;
        m_synth.NoteOff(0, 60, 0);
        MixerKillSample(0, 0);
    }
}

// Channel volume reaches every voice of the track and no other.
TEST_F(SynthTest, ChannelVolumeLevelsOnlyItsTrack)
{
    PlayKey60OnChannels0And1();
    m_synth.SetChannelVolume(1, 0.0);  // track 1 = channel 0: silent
    Render(4);
    const std::vector<SHORT> one = Render(2);
    m_synth.SetChannelVolume(2, 0.0);
    Render(4);
    const std::vector<SHORT> none = Render(2);
    EXPECT_NE(*std::max_element(one.begin(), one.end()), 0);
    EXPECT_EQ(*std::max_element(none.begin(), none.end()), 0);
    EXPECT_EQ(*std::min_element(none.begin(), none.end()), 0);
}

// Forgotten samples leave the key map and their voices end: the data they
// read is freed next.
TEST_F(SynthTest, ForgottenSamplesLeaveTheMapAndStopSounding)
{
    AddSample(0, 60, 62, 44100);
    AddSample(3, 60, 60, 44100);
    m_synth.MapSamples(m_samples);
    m_synth.NoteOn(0, 61, 1.0, 1.0, 0, 0);
    m_synth.NoteOn(3, 60, 1.0, 1.0, 0, 0);
    ASSERT_EQ(MixerActiveVoices(), 2);
    CObArray first;
    first.Add(m_samples[0]);
    m_synth.ForgetSamples(first);
    EXPECT_EQ(m_synth.GetSample(0, 61), nullptr);
    EXPECT_NE(m_synth.GetSample(3, 60), nullptr);
    EXPECT_EQ(MixerActiveVoices(), 1);
    EXPECT_EQ(static_cast<CSample*>(m_samples[0])->m_activeVoices, 0);
    m_synth.NoteOn(0, 61, 1.0, 1.0, 0, 0);  // nothing mapped: nothing plays
    EXPECT_EQ(MixerActiveVoices(), 1);
}

// A sample holds handles for six voices; a seventh and eighth still play
// and read its data, so forgetting it ends them too.
TEST_F(SynthTest, ForgettingASampleEndsVoicesPastItsSlots)
{
    CSample* sample = AddSample(0, 60, 60, 44100);
    m_synth.MapSamples(m_samples);
    for (int i = 0; i < 8; ++i)
        m_synth.NoteOn(0, 60, 1.0, 1.0, 0, 0);
    ASSERT_EQ(MixerActiveVoices(), 8);
    ASSERT_EQ(sample->m_activeVoices, CSample::kVoiceSlots);
    m_synth.ForgetSamples(m_samples);
    EXPECT_EQ(MixerActiveVoices(), 0);
    const std::vector<SHORT> after = Render(2);
    EXPECT_EQ(*std::max_element(after.begin(), after.end()), 0);
}

TEST_F(SynthTest, MasterLevelIsClamped)
{
    struct Case {
        float level, stored;
        LONG value;
    } cases[] = {{1.5f, 1.0f, 256}, {-0.2f, 0.0f, 0}, {0.5f, 0.5f, 128}, {NAN, 0.0f, 0}, {0.25f, 0.25f, 64}};
    for (const Case& c : cases) {
        m_synth.SetMasterLevel(c.level);
        EXPECT_EQ(m_synth.GetMasterLevel(), c.stored) << c.level;
        EXPECT_EQ(m_synth.GetMasterLevelValue(), c.value) << c.level;
    }
}

// The synthesizer is a serializable class of schema 9 that the archive
// layer can make, and it keeps the processor clock measured when it is
// made: the CPU detection's normalised clock (0 where that cannot be had:
// another vendor's processor, or the host build without the Windows
// performance counter).
TEST(SynthClassTest, OffersSchema9AndKeepsTheProcessorClock)
{
    EXPECT_EQ(RUNTIME_CLASS(CSynth)->m_wSchema, 9u);
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CSynth)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CSynth)));

    CSynth synth;
#ifdef _WIN32
    const DWORD detected = GetCpuMHz();
    if (detected == 0)
        EXPECT_EQ(synth.GetProcessorClock(), 0u);
    else  // two measurements a moment apart agree within a tenth
        EXPECT_NEAR(static_cast<double>(synth.GetProcessorClock()), detected, detected / 10.0);
#else
    EXPECT_EQ(synth.GetProcessorClock(), 0u);
#endif
    EXPECT_EQ(CSynth::MeasureProcessorClock() == 0, synth.GetProcessorClock() == 0);
}

}  // namespace
