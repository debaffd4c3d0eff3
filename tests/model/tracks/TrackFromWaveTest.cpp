// Tracks built from WAV files.
#include <cmath>
#include <memory>

#include "TrackTestSupport.h"
#include "model/Sample.h"
#include "model/Trk.h"
#include "tests/support/RefusingPoolSystem.h"
#include "tests/support/TestPaths.h"

namespace {

std::string Fixture(const char* name) { return testsupport::TestDataPath(std::string("tracks/") + name); }

// The note-off tick and the loop length of a track's trigger pattern.
void NoteOffAndLoop(CTrk& track, DWORD& noteOff, DWORD& loop)
{
    CMemMidiFile* pattern = track.GetTriggerPart()->GetPattern();
    pattern->Rewind();
    DWORD tick = 0;
    BYTE message[3];
    noteOff = 0;
    while (pattern->ReadEventBytes(tick, message) == 0)
        if ((message[0] & 0xF0) == 0x80)
            noteOff = tick;
    loop = track.GetTriggerPart()->GetLoopLength();
}

using TrackFromWaveTest = tracktest::PoolTest;

TEST_F(TrackFromWaveTest, BeatsGiveTheTempo)
{
    struct Case {
        const char* file;
        WORD beats;
        float tempo;
        DWORD noteOff, loop;
    } cases[] = {
        {"four-seconds.wav", 8, 120.0f, 3839, 3840},
        {"short3s.wav", 8, 145.0f, 3839, 3840},  // 145.45 rounded
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTrk> track(new CTrk);
        ASSERT_EQ(track->CreateFromWave(Fixture(c.file).c_str(), c.beats, 1), 0) << c.file;
        EXPECT_FLOAT_EQ(track->GetTempo(), c.tempo) << c.file;
        DWORD noteOff, loop;
        NoteOffAndLoop(*track, noteOff, loop);
        EXPECT_EQ(noteOff, c.noteOff) << c.file;
        EXPECT_EQ(loop, c.loop) << c.file;
        ASSERT_EQ(track->GetSampleCount(), 1);
        CSample* sample = track->GetSample(0);
        EXPECT_TRUE(sample->m_beatSync);
        EXPECT_EQ(sample->m_loopTicks, c.loop);
        EXPECT_FLOAT_EQ(sample->m_tempo, c.tempo);
        EXPECT_TRUE(track->IsMadeFromWave());
        EXPECT_TRUE(track->IsLoaded());
        EXPECT_FALSE(track->GetTriggerPart()->GetStopLetsRing());
        EXPECT_EQ(track->GetVolume(), 75);
        EXPECT_NE(track->GetPool(), nullptr);
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(TrackFromWaveTest, StereoFileGivesALinkedPair)
{
    std::unique_ptr<CTrk> track(new CTrk);
    // Built over a track that already holds a mono file.
    ASSERT_EQ(track->CreateFromWave(Fixture("mono44k.wav").c_str(), 1, 1), 0);
    ASSERT_EQ(track->CreateFromWave(Fixture("stereo44k.wav").c_str(), 2, 1), 0);
    ASSERT_EQ(track->GetSampleCount(), 2);
    CSample* left = track->GetSample(0);
    CSample* right = track->GetSample(1);
    EXPECT_EQ(left->GetKeyLow(), 60);
    EXPECT_EQ(left->GetKeyHigh(), 60);
    EXPECT_EQ(right->GetKeyLow(), 127);
    EXPECT_EQ(left->m_basePan, 0);
    EXPECT_EQ(right->m_basePan, 198);
    EXPECT_TRUE(left->m_stereo);
    EXPECT_EQ(left->m_pPartner, right);
    EXPECT_EQ(left->GetSampleCount(), 44100u);
    EXPECT_EQ(right->GetSampleCount(), 44100u);
    EXPECT_FLOAT_EQ(track->GetTempo(), 120.0f);
}

TEST_F(TrackFromWaveTest, AtTempoEndsTheNoteWithTheSample)
{
    std::unique_ptr<CTrk> track(new CTrk);
    ASSERT_EQ(track->CreateFromWaveAtTempo(Fixture("four-seconds.wav").c_str(), 90.0f, 0), 0);
    EXPECT_FLOAT_EQ(track->GetTempo(), 90.0f);
    DWORD noteOff, loop;
    NoteOffAndLoop(*track, noteOff, loop);
    EXPECT_EQ(noteOff, 2880u);  // 4 s at 90 bpm: 6 beats
    EXPECT_EQ(track->GetSample(0)->m_playTicks, 2880u);
    // At a new tempo the rewritten pattern ends the note with the sample
    // again: 4 s at 120 bpm are 8 beats.
    track->SetTempo(120.0f);
    ASSERT_EQ(track->MakeSamplePattern(), 1);
    NoteOffAndLoop(*track, noteOff, loop);
    EXPECT_EQ(track->GetSample(0)->m_playTicks, 3840u);
    EXPECT_EQ(noteOff, 3840u);
}

// No beats, or no tempo, would give a track of tempo 0 with a loop of
// hundreds of millions of ticks: refused, and the track keeps what it had.
TEST_F(TrackFromWaveTest, NoBeatsOrNoTempoIsRefused)
{
    std::unique_ptr<CTrk> track(new CTrk);
    ASSERT_EQ(track->CreateFromWave(Fixture("mono44k.wav").c_str(), 1, 1), 0);
    const float tempo = track->GetTempo();
    EXPECT_EQ(track->CreateFromWave(Fixture("four-seconds.wav").c_str(), 0, 1), -3);
    EXPECT_EQ(m_messages.size(), 1u);
    for (float bad : {0.0f, -120.0f, NAN, INFINITY})
        EXPECT_EQ(track->CreateFromWaveAtTempo(Fixture("four-seconds.wav").c_str(), bad, 0), -3) << bad;
    EXPECT_EQ(m_messages.size(), 1u);  // without show errors: quiet
    ASSERT_EQ(track->GetSampleCount(), 1);
    EXPECT_EQ(track->GetSample(0)->GetSampleCount(), 22050u);
    EXPECT_FLOAT_EQ(track->GetTempo(), tempo);
    DWORD noteOff, loop;
    NoteOffAndLoop(*track, noteOff, loop);
    EXPECT_EQ(noteOff, 479u);
}

TEST_F(TrackFromWaveTest, RefusedFiles)
{
    std::unique_ptr<CTrk> track(new CTrk);
    EXPECT_EQ(track->CreateFromWave(Fixture("mono48k.wav").c_str(), 4, 0), -2);
    ASSERT_EQ(m_messages.size(), 1u);  // shown even without show errors
    EXPECT_EQ(m_messages[0], 5076u);

    m_messages.clear();
    const std::string missing = testsupport::ScratchDir("from-wave") + "/none.wav";
    EXPECT_EQ(track->CreateFromWave(missing.c_str(), 4, 0), -2);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(track->GetImportLog(), CString((missing + " not found.\n").c_str()));
    EXPECT_EQ(CTrk::SplitStereoFile(missing.c_str(), nullptr, "x"), 6);
    EXPECT_EQ(m_messages.back(), 844u);
    EXPECT_EQ(m_texts.back(), "Stereo Wav file error 2");
}

// A file whose memory cannot be had, or whose sides cannot be loaded, is
// refused with its own entry, shown only with show errors.
TEST_F(TrackFromWaveTest, MemoryAndLoadFailuresShowTheirMessage)
{
    const std::string unwritable = testsupport::ScratchDir("from-wave") + "/no-such-folder/convert.wav";
    struct Case {
        const char* file;
        bool refuseMemory;
        int result;
        UINT message;
        const char* text;
    };
    const Case cases[] = {
        {"mono44k.wav", true, -1, 845, "This wav file is too big to fit in your available RAM."},
        // The split sides of an 8-bit 22,050 Hz file need the converter,
        // whose file cannot be written.
        {"stereo22k8.wav", false, -3, 846, "Trouble opening stereo wav file."},
        {"tone1s.aiff", false, -3, 847, "Trouble opening mono wav file."},
    };
    CSample::SetConversionPath(unwritable.c_str());
    for (const Case& c : cases)
        for (BOOL showErrors : {1, 0}) {
            m_messages.clear();
            m_texts.clear();
            testsupport::RefusingPoolSystem system;
            std::unique_ptr<CTrk> track(new CTrk);
            system.refuse = c.refuseMemory;
            EXPECT_EQ(track->CreateFromWave(Fixture(c.file).c_str(), 4, showErrors), c.result) << c.file;
            system.refuse = false;
            if (!showErrors) {
                EXPECT_TRUE(m_messages.empty()) << c.file;
                continue;
            }
            ASSERT_EQ(m_messages.size(), 1u) << c.file;
            EXPECT_EQ(m_messages[0], c.message) << c.file;
            EXPECT_EQ(m_texts[0], c.text) << c.file;
        }
    CSample::SetConversionPath(nullptr);
}

}  // namespace
