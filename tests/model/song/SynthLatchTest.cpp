// The synthesizer asks the loaded mix whether a note's deck is latched: a
// beat-synced note starts where the beat is inside the sample and fades in;
// on a latched deck of the loaded mix it starts at the beginning at full
// level.
#include <cstdlib>
#include <vector>

#include "SongTestSupport.h"
#include "mfc/Arrays.h"
#include "mixer/Synth.h"
#include "model/DirectionTrack.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace songtest {
namespace {

std::vector<SHORT> Render(int blocks)
{
    std::vector<SHORT> out(static_cast<size_t>(blocks) * MIXER_BLOCK_SAMPLES);
    for (int b = 0; b < blocks; ++b)
        MixerSynthesizeBlock(out.data() + static_cast<size_t>(b) * MIXER_BLOCK_SAMPLES);
    return out;
}

class SynthLatchTest : public SongTest {};

TEST_F(SynthLatchTest, ALatchedDeckOfTheLoadedMixPlaysFromTheStart)
{
    std::vector<SHORT> ramp(44100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<SHORT>(i % 20000);
    CSample* sample = new CSample;
    ASSERT_TRUE(sample->SetPcm16(ramp.data(), static_cast<DWORD>(ramp.size()), 44100));
    sample->SetKeyRange(60, 60);
    sample->SetPan(64);
    sample->m_beatSync = 1;
    sample->m_loopTicks = 1920;
    sample->m_tempo = 120.0f;
    CObArray samples;
    samples.Add(sample);
    CSynth synth;
    synth.MapSamples(samples);
    CTrk* track = LoadOn(0);
    ASSERT_NE(track, nullptr);
    CKorvelEvent& state = track->GetTriggerPart()->GetState();
    state.SetPlaying();
    state.SetLatched();
    ASSERT_TRUE(track->IsLatched());

    // Latched deck 0 of the loaded mix.
    g_pSong = m_song.get();
    synth.NoteOn(0, 60, 1.0, 1.0, 0, 2000);
    EXPECT_EQ(sample->m_beatSync, 1);  // restored after the note
    const std::vector<SHORT> latched = Render(20);
    synth.StopAll();
    Render(200);

    // The same deck latched with no mix loaded.
    g_pSong = nullptr;
    synth.NoteOn(0, 60, 1.0, 1.0, 0, 2000);
    const std::vector<SHORT> synced = Render(20);
    synth.StopAll();
    Render(200);

    // Loaded but not latched.
    g_pSong = m_song.get();
    state.ClearLatched();
    synth.NoteOn(0, 60, 1.0, 1.0, 0, 2000);
    const std::vector<SHORT> unlatched = Render(20);
    g_pSong = nullptr;
    synth.ForgetSamples(samples);
    delete sample;

    // The ramp's first values are small; the synced voice reads 3675
    // samples (7350 bytes) further on, once its fade-in has ended.
    EXPECT_LT(std::abs(latched[0]), 100);
    const size_t late = 19 * MIXER_BLOCK_SAMPLES;
    EXPECT_NEAR(synced[late] - latched[late], 3675, 50);
    EXPECT_EQ(unlatched[late], synced[late]);
}

}  // namespace
}  // namespace songtest
