// A track that plays: stored, loaded, mapped on the synthesizer and
// rendered offline through the mixer.
#include <cmath>
#include <cstdio>
#include <memory>

#include "TrackTestSupport.h"
#include "mixer/Synth.h"
#include "model/Sample.h"
#include "model/Trk.h"
#include "tests/support/TestPaths.h"

namespace {

class TrackPlayTest : public tracktest::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        MixerClose();
        MixerForceSetFader(1.0, 1.0);
        MixerSetMasterGain(1.0);
        MixerOpen(32, 44100);
        ASSERT_EQ(MixerError(), MIXER_OK);
    }
    void TearDown() override
    {
        MixerClose();
        PoolTest::TearDown();
    }
    static std::vector<SHORT> Render(int blocks)
    {
        std::vector<SHORT> out(blocks * MIXER_BLOCK_SAMPLES);
        for (int b = 0; b < blocks; ++b)
            MixerSynthesizeBlock(out.data() + b * MIXER_BLOCK_SAMPLES);
        return out;
    }
};

TEST_F(TrackPlayTest, GeneratedTrackPlaysItsSample)
{
    // One 16-bit sample of 3000 frames and a one-note trigger pattern.
    std::vector<SHORT> pcm(3000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<SHORT>(std::lround(10000 * std::sin(i * 0.031)));
    const std::string path = testsupport::ScratchDir("track-play") + "/one-note.trk";
    {
        CTrk track;
        ASSERT_EQ(track.CreateEmpty(1 << 20), 0);
        CVGlobal* previous = g_pCurrentPool;
        g_pCurrentPool = track.GetPool();
        CMemMidiFile* pattern = track.GetTriggerPart()->GetPattern();
        pattern->Reset(0, 1, TICKS_PER_BEAT);
        const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 0x80};
        pattern->WriteEvent(0, on);
        pattern->WriteEvent(1919, off);
        pattern->FinishTrack();
        track.GetTriggerPart()->SetLoopLengthFromPattern();
        CSample* sample = new CSample;
        ASSERT_TRUE(sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100));
        sample->SetKeyRange(60, 60);
        track.GetSamples().Add(sample);
        g_pCurrentPool = previous;
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        track.Serialize(ar);
        ar.Close();
    }

    std::unique_ptr<CTrk> track(new CTrk);
    {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        track->Serialize(ar);
    }
    track->SetDeck(2);
    track->SetPan(64);
    CSynth synth;
    synth.MapSamples(track->GetSamples());
    ASSERT_EQ(synth.GetSample(2, 60), track->GetSample(0));

    // The trigger part hands out the note; the synthesizer plays it on the
    // deck's mixer track.
    track->GetTriggerPart()->Restart(0);
    track->Trigger();
    BYTE buffer[kMessageBufferBytes];
    short length = 0;
    CTrack phrase;
    bool played = false;
    for (DWORD tick = 0; tick < 8 && !played; ++tick) {
        length = 0;
        const short answer = track->GetTriggerPart()->GetEvents(tick, buffer, kMessageLimit, length,
                                                                track->GetAccompaniment(), &phrase);
        for (short i = 0; answer > 0 && i + 2 < length; i += 3)
            if ((buffer[i] & 0xF0) == 0x90 && buffer[i + 2] > 0) {
                synth.NoteOn(2, buffer[i + 1], buffer[i + 2] / 127.0, 1.0, 0, tick);
                played = true;
            }
    }
    ASSERT_TRUE(played);
    ASSERT_EQ(MixerActiveVoices(), 1);
    const std::vector<SHORT> out = Render(60);

    // Unity velocity, channel volume and centre pan: both sides carry the
    // sample as it is, read (interpolated) at the step of 65535, that is
    // 44,100 / 44,100 x 65535; then silence.
    size_t frame = 0;
    for (; (frame * 65535 >> 16) + 1 < pcm.size(); ++frame) {
        const size_t at = frame * 65535 >> 16;
        const double f = ((frame * 65535) & 0xFFFF) / 65536.0;
        const double expected = pcm[at] + f * (pcm[at + 1] - pcm[at]);
        ASSERT_NEAR(out[2 * frame], expected, 6) << frame;  // Q15 gains: a few units at full level
        ASSERT_NEAR(out[2 * frame + 1], expected, 6) << frame;
    }
    for (size_t i = 2 * (pcm.size() + 2); i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << i;
    EXPECT_EQ(MixerActiveVoices(), 0);
    std::remove(path.c_str());
}

}  // namespace
