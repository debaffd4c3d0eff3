/*
 * Builds the surroundings a song test runs in and checks the event order of a session list. SetUp
 * swaps in the fixture's pool, resets the global services, clock and mixer, and only then creates
 * the song; TearDown undoes this in reverse dependency order. LoadOn generates a track and hands
 * it to the song, and Advance moves the fake clock that the song's services read.
 */
#include "SongTestSupport.h"

#include <cmath>

#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/SessionList.h"
#include "model/Trk.h"
#include "model/TrkMessages.h"

namespace songtest {

DWORD g_nowMs = 1000;

CTrk* MakeTrack(float tempo, const char* name, BYTE key, double amplitude)
{
    CTrk* track = new CTrk;
    if (track->CreateEmpty(1 << 20) != 0)
        return nullptr;
    // The track's own pool is current while its pattern and sample are built; the caller's pool is
    // put back afterwards.
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = track->GetPool();
    CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    const BYTE on[3] = {0x90, key, 127}, off[3] = {0x80, key, 0x80};
    pattern->WriteEvent(0, on);
    pattern->WriteEvent(479, off);
    pattern->FinishTrack();
    track->GetTriggerPart()->SetLoopLengthFromPattern();
    std::vector<SHORT> pcm(2000);
    // At 0.05 radians a step, one cycle takes about 126 samples, roughly 351 Hz at 44100. The
    // amplitude must stay within 32767 to fit a SHORT.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<SHORT>(std::lround(amplitude * std::sin(i * 0.05)));
    CSample* sample = new CSample;
    sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100);
    sample->SetKeyRange(key, key);
    track->GetSamples().Add(sample);
    g_pCurrentPool = previous;
    track->SetTempo(tempo);
    track->SetTitle(name);
    track->SetPathName(CString("C:\\Tracks\\") + name);
    return track;
}

std::string ListOrderFault(CSessionList& list)
{
    DWORD previous = 0;
    int markers = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = list.EventAt(pos);
        list.GetNext(pos);
        // Equal ticks pass; only a fall is a fault.
        if (e->GetTime() < previous)
            return "tick " + std::to_string(e->GetTime()) + " after " + std::to_string(previous);
        previous = e->GetTime();
        // GetNext has already moved pos, so a non-null pos means another event follows this
        // marker.
        if (e->IsEndMarker() && (++markers > 1 || pos))
            return "end marker at " + std::to_string(previous) + " is not the last event";
    }
    return "";
}

void SongTest::SetUp()
{
    ASSERT_TRUE(m_pool.ReserveMemoryPool(8 << 20));
    m_pool.SetQuiet(1);
    m_previous = g_pCurrentPool;
    g_pCurrentPool = &m_pool;
    BuildSampleTables();
    SetTrackMessageHook([](UINT, const std::string&) {});
    g_SongServices = SongServices();
    g_nowMs = 1000;
    g_SongServices.now = [] { return g_nowMs; };
    g_RendererCalls.clear();
    MixerClose();
    MixerForceSetFader(1.0, 1.0);
    MixerSetMasterGain(1.0);
    MixerOpen(32, 44100);
    m_song.reset(new CSong);
}

void SongTest::TearDown()
{
    // The song goes first, while its pool is still current and allocated.
    m_song.reset();
    MixerClose();
    SetTrackMessageHook(nullptr);
    g_SongServices = SongServices();
    g_pCurrentPool = m_previous;
    m_pool.FreeMemoryPool();
}

CTrk* SongTest::LoadOn(int deck, float tempo)
{
    CTrk* track = MakeTrack(tempo, (std::string("deck") + std::to_string(deck) + ".trk").c_str());
    EXPECT_EQ(m_song->LoadTrackOnDeck(track, deck, 1), 0);
    return track;
}

void SongTest::Advance(DWORD ms)
{
    // Update runs once per tick: from 1000, Advance(3) updates at 1001, 1002 and 1003.
    for (DWORD i = 0; i < ms; ++i) {
        ++g_nowMs;
        m_song->Update();
    }
}

}  // namespace songtest
