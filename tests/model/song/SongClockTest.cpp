// The song's clock, tempo, decks and per-deck controls.
#include <cmath>
#include <limits>

#include "SongTestSupport.h"
#include "model/Sample.h"
#include "model/SessionList.h"
#include "model/Trk.h"

namespace songtest {
namespace {

TEST_F(SongTest, TempoIsClampedAndSetsTheTickRate)
{
    struct Case { float bpm; float expected; };
    const Case cases[] = {{1000.0f, 999.0f}, {19.9f, 20.0f}, {std::numeric_limits<float>::quiet_NaN(), 20.0f},
                          {-5.0f, 20.0f}, {98.0f, 98.0f}};
    for (const Case& c : cases) {
        m_song->SetTempo(c.bpm);
        EXPECT_EQ(m_song->GetTempo(), c.expected) << c.bpm;
    }
    m_song->SetTempo(120.0f);
    EXPECT_FLOAT_EQ(m_song->GetTicksPerMs(), 0.96f);
    EXPECT_EQ(m_song->GetTicksPerMsFixed(), 246u);
}

TEST_F(SongTest, ClockStaysContinuousAcrossATempoChangeAndDoesNotWrap)
{
    m_song->m_clockStart = g_nowMs;
    g_nowMs += 10000;
    const DWORD before = m_song->GetClockTicks();
    m_song->m_playing = 1;  // a change while playing keeps the base tempo
    m_song->SetTempo(180.0f);
    const DWORD after = m_song->GetClockTicks();
    // Within the rounding of the 8.8 fixed-point rate (about 0.1 %).
    EXPECT_NEAR(static_cast<double>(after), static_cast<double>(before), before * 0.001 + 1);
    g_nowMs += 1000;
    EXPECT_NEAR(static_cast<double>(m_song->GetClockTicks() - after), 1440.0, 2.0);
    EXPECT_EQ(m_song->GetBaseTempo(), 120.0f);
    m_song->m_playing = 0;

    // Twenty million milliseconds at 246/256 ticks per ms overflow 32-bit
    // products; the clock still reads 19,218,750 ticks.
    m_song->SetTempo(120.0f);
    m_song->m_clockStart = g_nowMs;
    g_nowMs += 20000000;
    EXPECT_EQ(m_song->GetClockTicks(), 19218750u);
}

TEST_F(SongTest, SnapPositionToBeat)
{
    struct Case { DWORD tick; DWORD expected; };
    // Within 9 ticks of a beat nothing moves; otherwise the nearest beat.
    const Case cases[] = {{1445, 1445}, {1449, 1449}, {1435, 1435}, {1450, 1440},
                          {1930, 1920}, {1700, 1920}, {0, 0}};
    // At 125 BPM a tick is one millisecond: every position is exact.
    for (const Case& c : cases) {
        m_song->SetTempo(125.0f);
        m_song->m_clockStart = g_nowMs;
        m_song->SetPosition(c.tick);
        ASSERT_EQ(m_song->GetClockTicks(), c.tick);
        m_song->SnapPositionToBeat();
        EXPECT_EQ(m_song->GetClockTicks(), c.expected) << c.tick;
    }
}

TEST_F(SongTest, FirstInstalledTrackSetsTheTempoAndItsSamplesJoinTheSong)
{
    EXPECT_TRUE(m_song->HasNoTracks());
    EXPECT_EQ(m_song->LoadTrackOnDeck(nullptr, 0, 1), -1);
    CTrk* first = MakeTrack(98.0f);
    ASSERT_EQ(m_song->LoadTrackOnDeck(first, 3, 1), 0);
    EXPECT_FALSE(m_song->HasNoTracks());
    EXPECT_EQ(m_song->GetTempo(), 98.0f);
    EXPECT_EQ(m_song->GetBaseTempo(), 98.0f);
    EXPECT_EQ(first->GetDeck(), 3);
    EXPECT_EQ(m_song->GetSamples().GetSize(), 1);
    CTrk* second = MakeTrack(140.0f, "other.trk");
    ASSERT_EQ(m_song->LoadTrackOnDeck(second, 4, 1), 0);
    EXPECT_EQ(m_song->GetTempo(), 98.0f);
    EXPECT_EQ(m_song->GetSamples().GetSize(), 2);

    // Replacing a deck's track frees the old one's sample slot for the new one.
    CTrk* third = MakeTrack(140.0f, "third.trk");
    third->SetVolume(30);
    first->SetPan(10);
    ASSERT_EQ(m_song->ReplaceDeckTrack(third, 3, 1), 0);
    EXPECT_EQ(m_song->GetDeckTrack(3), third);
    EXPECT_EQ(third->GetPan(), 10);
    EXPECT_EQ(m_song->GetSamples().GetSize(), 2);
    EXPECT_EQ(m_song->GetSamples()[0], third->GetSample(0));
}

TEST_F(SongTest, TrackMemoryWarningShowsOncePerNewMix)
{
    std::vector<UINT> boxes;
    g_SongServices.messageBox = [&](UINT id, const CString&) { boxes.push_back(id); };
    g_SongServices.trackMemoryLimitMB = 1;
    LoadOn(0);
    LoadOn(1);
    EXPECT_EQ(boxes, std::vector<UINT>{134});
}

TEST_F(SongTest, DeckControlsAreBounded)
{
    CTrk* track = LoadOn(0);
    m_song->SelectDeck(0);
    track->SetPan(120);
    m_song->PanRight();
    EXPECT_EQ(track->GetPan(), 127);
    track->SetPan(5);
    m_song->PanLeft();
    EXPECT_EQ(track->GetPan(), 0);
    m_song->SetPan(200, 0, 17);
    EXPECT_EQ(track->GetPan(), 127);
    track->SetVolume(7);
    m_song->VolumeDown(10);
    EXPECT_EQ(track->GetLevel(), 0);
    m_song->SetVolume(150, 0, 17);
    EXPECT_EQ(track->GetLevel(), 100);
    m_song->SetTranspose(30, 0, 17);
    EXPECT_EQ(track->GetTranspose(), 24);

    // Neither the transpose key held nor transposing enabled: no change.
    m_song->m_transposeEnabled = 0;
    m_song->SetTranspose(-3, 0, 17);
    EXPECT_EQ(track->GetTranspose(), 24);
}

}  // namespace
}  // namespace songtest
