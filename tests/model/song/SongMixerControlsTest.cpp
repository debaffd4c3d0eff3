// The crossfader, transformers and master gain, and the snapshot record.
#include "SongTestSupport.h"
#include "model/CrossfaderStretch.h"
#include "model/KorvelEvent.h"
#include "model/SessionList.h"
#include "model/Trk.h"

namespace songtest {
namespace {

TEST_F(SongTest, CrossfaderPositionsAndGains)
{
    struct Case { int position; int stored; double left, right; };
    const Case cases[] = {
        {0, 0, 1.0, 0.0},      {50, 50, 1.0, 0.5},    {100, 100, 1.0, 1.0}, {101, 103, 0.97, 1.0},
        {150, 153, 0.47, 1.0}, {197, 200, 0.0, 1.0},  {200, 200, 0.0, 1.0}, {-5, 0, 1.0, 0.0},
        {300, 200, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        m_song->SetCrossfader(c.position);
        EXPECT_EQ(m_song->GetCrossfader(), c.stored) << c.position;
        EXPECT_NEAR(m_song->GetLeftGain(), c.left, 1e-9) << c.position;
        EXPECT_NEAR(m_song->GetRightGain(), c.right, 1e-9) << c.position;
    }
}

// A drag restarts from the position before the stretch: for every position
// the song can hold, setting that start again keeps what it holds, however
// often, and one step either way never moves the wrong way.
TEST_F(SongTest, CrossfaderStartBeforeStretchGivesBackWhatTheSongHolds)
{
    for (int set = 0; set <= 200; ++set) {
        m_song->SetCrossfader(set);
        const int held = m_song->GetCrossfader();
        for (int again = 0; again < 5; ++again) {
            m_song->SetCrossfader(CrossfaderBeforeStretch(m_song->GetCrossfader()));
            ASSERT_EQ(m_song->GetCrossfader(), held) << set << " set again " << again;
        }
        const int start = CrossfaderBeforeStretch(held);
        m_song->SetCrossfader(start - 1);
        EXPECT_LE(m_song->GetCrossfader(), held) << set;
        m_song->SetCrossfader(start + 1);
        EXPECT_GE(m_song->GetCrossfader(), held) << set;
    }
}

TEST_F(SongTest, TransformerHoldsItsSideOpen)
{
    m_song->SetCrossfader(100);
    m_song->TransformerOn(0);
    EXPECT_EQ(m_song->GetLeftTransformer(), 1);
    m_song->SetCrossfader(200);
    EXPECT_EQ(m_song->GetLeftGain(), 1.0);
    m_song->TransformerOff(0);
    EXPECT_EQ(m_song->GetLeftGain(), 0.0);

    // A recorded performance that plays back drives the transformers itself.
    m_song->GetSession(0).AddTail(new CKorvelEvent(960, SessionEventType::DeckState, 0, WORD(0x103)));
    ASSERT_TRUE(m_song->GetSession(0).HasContent());
    m_song->TransformerOn(1);
    EXPECT_EQ(m_song->GetRightTransformer(), 0);
    m_song->m_modeBits = kModeRecord;
    m_song->TransformerOn(1);
    EXPECT_EQ(m_song->GetRightTransformer(), 1);
    m_song->m_modeBits = 0;
}

TEST_F(SongTest, MasterGainIsBoundedAndRecordedWhileRecording)
{
    struct Case { double gain, stored; };
    for (const Case& c : {Case{1.5, 1.0}, Case{-1.0, 0.0}, Case{0.25, 0.25}}) {
        m_song->SetMasterGain(c.gain);
        EXPECT_EQ(m_song->GetMasterGain(), c.stored);
    }
    CSessionList& list = m_song->GetSession(0);
    EXPECT_TRUE(list.IsEmpty());
    m_song->m_playing = 1;
    m_song->m_modeBits = kModeRecord;
    m_song->ChangeMasterGain(0.5);
    m_song->ChangeMasterGain(0.75);
    m_song->SetMasterGain(0.6);  // a replayed gain event is not recorded again
    m_song->m_playing = 0;
    m_song->m_modeBits = 0;
    ASSERT_EQ(list.GetCount(), 2);
    const CKorvelEvent* last = list.EventAt(list.GetTailPosition());
    EXPECT_EQ(last->GetType(), SessionEventType::MasterGain);
    EXPECT_EQ(last->GetValue(), 0.75);
}

TEST_F(SongTest, SnapshotStoresAndRecallsEveryDeck)
{
    CTrk* low = LoadOn(0);
    CTrk* high = LoadOn(8);
    low->SetVolume(33);
    low->SetPan(20);
    low->SetTranspose(3);
    high->SetVolume(44);
    m_song->SetTempo(133.7f);
    SongSnapshot snapshot;
    m_song->StoreSnapshot(snapshot);
    // Deck 0's volume sits at index 60, deck 8's at 44.
    EXPECT_EQ(snapshot.values[60], 33);
    EXPECT_EQ(snapshot.values[44], 44);
    EXPECT_EQ(snapshot.values[92], 20);
    EXPECT_EQ(snapshot.values[124], 3);
    EXPECT_EQ(snapshot.values[140], 133);

    low->SetVolume(90);
    low->SetPan(100);
    low->SetTranspose(-7);
    high->SetVolume(1);
    m_song->SetTempo(90.0f);
    m_song->RecallSnapshot(snapshot, 0, 0, 15);
    EXPECT_EQ(low->GetLevel(), 33);
    EXPECT_EQ(low->GetPan(), 20);
    EXPECT_EQ(low->GetTranspose(), 3);
    EXPECT_EQ(high->GetLevel(), 44);
    EXPECT_EQ(m_song->GetTempo(), 133.0f);

    // A snapshot without a loaded deck changes nothing.
    SongSnapshot empty;
    m_song->ResetSnapshot(empty, 1);
    m_song->RecallSnapshot(empty, 1, 0, 15);
    EXPECT_EQ(low->GetLevel(), 33);
    EXPECT_EQ(m_song->GetTempo(), 133.0f);
}

}  // namespace
}  // namespace songtest
