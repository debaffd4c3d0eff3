// The scratch controller with a song: a scratch that mutes its side's decks
// and brings them back, and a recorded scratch that replays through the
// song's performance to the same sound.
#include "SongTestSupport.h"
#include "mixer/ScratchController.h"
#include "mixer/ScratchPitch.h"
#include "model/KorvelEvent.h"
#include "model/SessionList.h"
#include "model/Trk.h"

namespace songtest {
namespace {

// Runs the global scratch controller against a loaded song and checks both what a scratch does to
// the song's tracks and whether its recording reproduces it. The fixture publishes the song
// through g_pSong and resets the controller and the scratch pitch, because these are globals that
// outlive a single test. Configure must come before a scratch, since it sets the sound source and
// muting and then allocates the buffers. Render advances the mixer, so successive calls continue
// the same sound.
class ScratchSongTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        g_pSong = m_song.get();
        g_ScratchController.SetFactoryDefaults();
        ResetScratchPitch();
    }
    void TearDown() override
    {
        // The controller is shared with later tests, so muting is switched off explicitly before
        // the factory settings return. g_pSong only borrows what m_song owns and is cleared before
        // the base class tears down.
        ScratchSettings settings = g_ScratchController.GetSettings();
        settings.muteTracksOnScratch = 0;
        g_ScratchController.SetSettings(settings);
        g_ScratchController.SetFactoryDefaults();
        g_pSong = nullptr;
        SongTest::TearDown();
    }
    void Configure(LONG useTrackSample, LONG mute)
    {
        ScratchSettings settings = g_ScratchController.GetSettings();
        settings.useTrackSample = useTrackSample;
        settings.muteTracksOnScratch = mute;
        g_ScratchController.SetSettings(settings);
        ASSERT_EQ(g_ScratchController.AllocateBuffers(120.0f), 0);
    }
    static std::vector<SHORT> Render(int blocks)
    {
        std::vector<SHORT> out(static_cast<size_t>(blocks) * MIXER_BLOCK_SAMPLES);
        for (int b = 0; b < blocks; ++b)
            MixerSynthesizeBlock(out.data() + static_cast<size_t>(b) * MIXER_BLOCK_SAMPLES);
        return out;
    }
};

TEST_F(ScratchSongTest, MutedSidesComeBackOnRelease)
{
    Configure(0, 1);
    CTrk* sideA = LoadOn(2);   // decks 0-7: scratch deck 1's side
    CTrk* sideB = LoadOn(10);  // decks 8-15: scratch deck 0's side
    // Both tracks must be playing and latched beforehand, as the release is expected to bring back
    // both states.
    for (CTrk* t : {sideA, sideB}) {
        t->Trigger();
        t->Latch();
    }
    g_ScratchController.StartScratch(nullptr, 1, 100, 1);
    EXPECT_FALSE(sideA->IsPlaying());
    EXPECT_TRUE(sideB->IsPlaying());
    // Both sides scratched, then let go one after the other.
    g_ScratchController.StartScratch(nullptr, 0, 150, 1);
    EXPECT_FALSE(sideB->IsPlaying());
    // Deck 1 gives back only its own side: track 2 plays again while track 10 stays muted until
    // deck 0 lets go as well.
    g_ScratchController.Release(1, 200);
    EXPECT_TRUE(sideA->IsPlaying() && sideA->IsLatched());
    EXPECT_FALSE(sideB->IsPlaying());
    g_ScratchController.Release(0, 250);
    EXPECT_TRUE(sideB->IsPlaying() && sideB->IsLatched());
}

TEST_F(ScratchSongTest, ARecordedScratchReplaysToTheSameSound)
{
    Configure(1, 0);
    LoadOn(10);
    m_song->SetPlatterTrack(10);  // scratch deck 0 plays platter B's track
    struct Gesture {
        DWORD tick;
        char kind;  // s start, m move, g grab, c cut on, r release
        double value;
    } gestures[] = {
        {10, 's', -1}, {40, 'm', 0.2}, {70, 'm', 0.45}, {90, 'm', -0.3}, {100, 'c', 0},
        {130, 'm', 0.6}, {160, 'g', 0}, {190, 'm', 0.7}, {240, 'r', 0},
    };
    // Sound is rendered per gesture and not per tick, so the live pass and the replay both produce
    // 9 * 25 = 225 blocks, with the gestures at the same block boundaries.
    const int blocksPerGesture = 25;
    CSessionList list;
    g_ScratchController.BeginEventRecording(&list, 0);
    std::vector<SHORT> live;
    for (const Gesture& g : gestures) {
        CScratchController& c = g_ScratchController;
        switch (g.kind) {
        case 's': c.StartScratch(m_song->GetPlatterBTrack(), 0, g.tick, static_cast<SHORT>(g.value)); break;
        case 'm': c.Move(0, g.tick, g.value); break;
        case 'g': c.Grab(0, g.tick); break;
        case 'c': c.CutOn(0, g.tick); break;
        default: c.Release(0, g.tick); break;
        }
        const std::vector<SHORT> part = Render(blocksPerGesture);
        live.insert(live.end(), part.begin(), part.end());
    }
    g_ScratchController.EndEventRecording();
    // Nine setting events written when recording begins, then one event for each of the nine
    // gestures.
    ASSERT_EQ(list.GetCount(), 9 + 9);

    // The replay has to begin from the state the live pass had: pitch reset, buffers made anew at
    // the same tempo, and the list wound back to tick 0.
    ResetScratchPitch();
    ASSERT_EQ(g_ScratchController.AllocateBuffers(120.0f), 0);
    list.SeekTick(0);
    std::vector<SHORT> replayed;
    for (const Gesture& g : gestures) {
        // Events due at the gesture's own tick must be played before rendering; one left for the
        // next round would sound 25 blocks late and the samples would differ.
        list.PlayUntil(*m_song, g.tick, 100);
        const std::vector<SHORT> part = Render(blocksPerGesture);
        replayed.insert(replayed.end(), part.begin(), part.end());
    }
    EXPECT_FALSE(g_ScratchController.IsScratching(0));
    ASSERT_EQ(replayed.size(), live.size());
    size_t differing = 0;
    for (size_t i = 0; i < live.size(); ++i)
        differing += live[i] != replayed[i];
    EXPECT_EQ(differing, 0u);
    // Two silent passes would also match, so the live one must contain some sound.
    double energy = 0;
    for (SHORT s : live)
        energy += double(s) * s;
    EXPECT_GT(energy, 0.0);
    list.Clear();
}

}  // namespace
}  // namespace songtest
