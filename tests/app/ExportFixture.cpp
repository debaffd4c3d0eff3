/*
 * Sets up a song, synthesizer and open mixer for the export tests, and gives them a short recorded
 * performance to render. The synthesizer is shared through g_pSynth and the song, so both must be
 * connected before a test exports anything. RecordDeckPerformance needs the song that SetUp
 * prepares.
 */
#include "tests/app/ExportFixture.h"

#include <fstream>
#include <iterator>

#include "mixer/MixerApi.h"
#include "model/KorvelEvent.h"
#include "model/PerformanceSwitches.h"
#include "model/SampleTables.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "tests/app/TestTracks.h"
#include "tests/support/TestPaths.h"

void ExportFixture::SetUp()
{
    ShellFixture::SetUp();
    BuildSampleTables();
    g_pSynth = &m_synth;
    m_song->SetSynth(&m_synth);
    SetStudioMixer(true, true);
    MixerClose();
    MixerOpen(g_PerformanceSwitches.maxVoices, 44100);
    m_dir = testsupport::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

void ExportFixture::TearDown()
{
    // Playback and voices are stopped while the song, synthesizer and mixer are all still there.
    if (m_song->IsPlaying()) m_song->StopNow();
    m_synth.StopAll();
    ShellFixture::TearDown();
    MixerClose();
    g_pSynth = nullptr;
    SetStudioMixer(true, true);
}

void ExportFixture::RecordDeckPerformance(WORD state, DWORD endTick)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(m_song->LoadTrackOnDeck(MakeTestTrack(120.0f), 0, 1), 0);
    CSessionList& list = m_song->GetSession(0);
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 120.0));
    list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, 0, WORD(DeckLoaded | state)));
    // endTick must be at least kEndMarkerGap, because the unsigned subtraction would wrap below
    // zero.
    list.AddTail(new CKorvelEvent(endTick - CSessionList::kEndMarkerGap, SessionEventType::Volume, 0, WORD(80)));
    list.AppendEndMarker();
    m_song->m_modified = 0;
}

void ExportFixture::SetStudioMixer(bool rate44k, bool mmx)
{
    // Only the settings change here; a mixer that is already open is not touched.
    g_PerformanceSwitches.highSampleRate = rate44k ? 1 : 0;
    g_PerformanceSwitches.useMmx = mmx ? 1 : 0;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder counts as existing too.
bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
