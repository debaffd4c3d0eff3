// The whole song offline: generated tracks on decks, a take played with
// key inputs into a song started without a sound card, the performance
// rendered to MIDI and to sound through the offline mixer, and the mix
// saved, reloaded and rendered again to the same sound.
#include <cmath>
#include <string>

#include "MixFixtures.h"
#include "SongTestSupport.h"
#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "mixer/Synth.h"
#include "model/MemMidiFile.h"
#include "model/SessionList.h"
#include "model/Trk.h"
#include "tests/support/ArchiveLoad.h"

namespace songtest {
namespace {

// Deck d's generated track: its own key and loudness, so every deck sounds
// different.
BYTE KeyOf(int deck) { return static_cast<BYTE>(48 + deck); }
CTrk* DeckTrack(int deck)
{
    return MakeTrack(120.0f, ("deck" + std::to_string(deck) + ".trk").c_str(), KeyOf(deck), 3000 + 400 * deck);
}

struct NoteOn {
    DWORD tick;
    BYTE key;
};

std::vector<NoteOn> NoteOns(CMemMidiFile& stream)
{
    std::vector<NoteOn> out;
    stream.Rewind();
    DWORD tick = 0;
    BYTE message[3] = {};
    while (stream.ReadEventBytes(tick, message) == 0) {
        EXPECT_EQ(message[0] & 0x0F, 0) << "every message on channel 0";
        if ((message[0] & 0xF0) == 0x90)
            out.push_back({tick, message[1]});
    }
    return out;
}

class WholeSongTest : public SongTest {
protected:
    static constexpr int kDecksUsed[3] = {0, 3, 9};

    void SetUp() override
    {
        SongTest::SetUp();
        // The track files "on disk" are the generated tracks again.
        g_SongServices.findMissingTrack = [](const CString& path, CString& found) {
            found = path;
            return 1;
        };
        g_SongServices.loadTrackEx = [](const CString& path, int, double, double, int, int, float, float) {
            const std::string name(path);
            const size_t at = name.find("deck");
            return at == std::string::npos ? static_cast<CTrk*>(nullptr) : DeckTrack(std::stoi(name.substr(at + 4)));
        };
        for (int deck : kDecksUsed)
            ASSERT_EQ(m_song->LoadTrackOnDeck(DeckTrack(deck), deck, 1), 0);
    }
    void TearDown() override
    {
        m_synth.StopAll();
        SongTest::TearDown();
    }
    void Input(int code, int kind) { ASSERT_EQ(m_song->QueueInput(code, kind), 0); }

    // A take: deck 0 from the start, deck 9 latched over it with a move of
    // the crossfader and of deck 3's volume, deck 3 briefly near the end.
    void PlayTake()
    {
        m_song->SetSynth(&m_synth);
        m_song->m_modeBits = kModeRecord;
        ASSERT_EQ(m_song->StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0), 0);
        ASSERT_TRUE(m_song->IsWaitingForTrigger());
        Input(0, kInputPress);
        Advance(400);
        Input(0, kInputRelease);
        Input(kInputLatch, kInputPress);
        Input(9, kInputPress);
        Advance(5);
        Input(9, kInputRelease);
        Input(kInputLatch, kInputRelease);
        Advance(300);
        m_song->SetCrossfader(60);
        m_song->SetCurrentDeck(3);
        m_song->SetVolume(3, 40);
        Advance(300);
        Input(3, kInputPress);
        Advance(250);
        Input(3, kInputRelease);
        Input(kInputEnd, kInputPress);
        Advance(50);
        m_song->Stop();
    }

    // The recorded performance through the offline mixer, one millisecond
    // of the song's clock at a time, until it ends by itself.
    std::vector<SHORT> RenderToSound(CSong& song)
    {
        MixerClose();
        MixerOpen(32, 44100);
        MixerForceSetFader(1.0, 1.0);
        MixerSetMasterGain(1.0);
        song.SetSynth(&m_synth);
        song.m_modeBits = kModePlayBack;
        EXPECT_EQ(song.StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0), 0);
        song.RestartClock();
        std::vector<SHORT> sound;
        std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
        for (DWORD ms = 1; ms < 10000 && song.IsPlaying(); ++ms) {
            ++g_nowMs;
            song.Update();
            while (sound.size() < ms * 441 / 10 * 2) {
                MixerSynthesizeBlock(block.data());
                sound.insert(sound.end(), block.begin(), block.end());
            }
        }
        EXPECT_FALSE(song.IsPlaying()) << "the performance ends at its end marker";
        m_synth.StopAll();
        return sound;
    }

    static double Rms(const std::vector<SHORT>& sound, double fromMs, double toMs)
    {
        const size_t from = static_cast<size_t>(fromMs * 44.1) * 2, to = static_cast<size_t>(toMs * 44.1) * 2;
        double sum = 0;
        for (size_t i = from; i < to && i < sound.size(); ++i)
            sum += double(sound[i]) * sound[i];
        return std::sqrt(sum / double(to - from));
    }

    CSynth m_synth;
};

TEST_F(WholeSongTest, TakeRendersToMidiAndSound)
{
    PlayTake();
    ASSERT_TRUE(m_song->GetSession(0).HasContent());

    std::unique_ptr<CMemMidiFile> stream(new CMemMidiFile);
    ASSERT_EQ(m_song->RenderPerformanceToMidi(stream.get()), 0);
    // One note of each deck's one-bar pattern, where its key went down: deck
    // 0 at the first trigger, deck 9 at 400 ms, deck 3 at 1005 ms (0.96
    // ticks a millisecond at 120 BPM).
    const std::vector<NoteOn> notes = NoteOns(*stream);
    ASSERT_EQ(notes.size(), 3u);
    const struct { int deck; long tick; } expected[] = {{0, 0}, {9, 384}, {3, 965}};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].key, KeyOf(expected[i].deck)) << i;
        EXPECT_NEAR(static_cast<long>(notes[i].tick), expected[i].tick, 2) << i;
    }

    // The same notes sound through the offline mixer; deck 3 plays at
    // volume 40 on the side the crossfader turned down to 0.6.
    const std::vector<SHORT> sound = RenderToSound(*m_song);
    ASSERT_GT(sound.size(), 44100u);
    EXPECT_GT(Rms(sound, 5, 40), 700.0);
    EXPECT_EQ(Rms(sound, 100, 380), 0.0);
    EXPECT_GT(Rms(sound, 405, 435), 1500.0);
    EXPECT_EQ(Rms(sound, 500, 990), 0.0);
    EXPECT_GT(Rms(sound, 1010, 1040), 100.0);
    EXPECT_LT(Rms(sound, 1010, 1040), 400.0);
    EXPECT_EQ(m_song->GetCrossfader(), 60) << "the recorded crossfader position comes back as it was";
}

TEST_F(WholeSongTest, SavedMixReloadsAndRendersToTheSameSound)
{
    PlayTake();
    std::unique_ptr<CMemMidiFile> midiBefore(new CMemMidiFile);
    ASSERT_EQ(m_song->RenderPerformanceToMidi(midiBefore.get()), 0);
    const std::vector<SHORT> before = RenderToSound(*m_song);

    const std::vector<BYTE> bytes = mixfixtures::Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    CSong reloaded;
    ASSERT_EQ(testsupport::LoadCause(bytes, [&](CArchive& ar) { reloaded.Serialize(ar); }), -1);
    for (int deck : kDecksUsed) {
        ASSERT_FALSE(reloaded.IsDeckTrackEmpty(deck)) << deck;
    }
    EXPECT_EQ(reloaded.GetDeckTrack(3)->GetLevel(), m_song->GetDeckTrack(3)->GetLevel());

    std::unique_ptr<CMemMidiFile> midiAfter(new CMemMidiFile);
    ASSERT_EQ(reloaded.RenderPerformanceToMidi(midiAfter.get()), 0);
    const std::vector<NoteOn> a = NoteOns(*midiBefore), b = NoteOns(*midiAfter);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].tick, b[i].tick) << i;
        EXPECT_EQ(a[i].key, b[i].key) << i;
    }
    const std::vector<SHORT> after = RenderToSound(reloaded);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_TRUE(before == after) << "the reloaded mix sounds the same";
    EXPECT_GT(Rms(after, 405, 435), 1500.0);
}

}  // namespace
}  // namespace songtest
