// The tap-tempo key on the studio's clock: taps as times, the song's tempo
// after each.
#include <gtest/gtest.h>

#include <vector>

#include "model/Song.h"
#include "rooms/RemixRoom.h"
#include "rooms/TapHistory.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

class TapTempoTest : public RoomHarness {
protected:
    // Taps at the given gaps (ms); the song's tempo after each.
    std::vector<float> TapAfter(std::vector<DWORD> gaps)
    {
        std::vector<float> tempos;
        for (DWORD gap : gaps) {
            // The clock moves before the tap, so the first gap of a call runs from the last tap of
            // the call before, and tempos[i] is the tempo after tap i + 1.
            Advance(gap);
            TapTempo();
            tempos.push_back(g_pSong->GetTempo());
        }
        return tempos;
    }
    static constexpr float kStart = 99.0f;  // a tempo no tap gives here
    void SetUp() override
    {
        RoomHarness::SetUp();
        g_pSong->SetTempo(kStart);
    }
};

TEST_F(TapTempoTest, TheFifthTapSetsTheFirstTempo)
{
    // The first tap opens the count, so the fifth closes four intervals of 500 ms: 60000 / 500 =
    // 120. The sixth makes the average (4 * 500 + 400) / 5 = 480 ms, which is 125.
    const auto tempos = TapAfter({5000, 500, 500, 500, 500, 400});
    EXPECT_EQ(tempos[3], kStart) << "four taps set nothing";
    EXPECT_FLOAT_EQ(tempos[4], 120.0f);
    EXPECT_FLOAT_EQ(tempos[5], 60000.0f / 480.0f) << "the average of every interval so far";
}

TEST_F(TapTempoTest, APauseOverASecondStartsCountingAgain)
{
    // Four taps give three intervals, one short of a tempo, so the song still has kStart when the
    // pause comes.
    TapAfter({5000, 500, 500, 500});
    const auto tempos = TapAfter({1001, 600, 600, 600, 600});
    EXPECT_EQ(tempos[3], kStart) << "the pause's tap was a first tap again";
    EXPECT_FLOAT_EQ(tempos[4], 100.0f);
    // This gap joins the four of 600 ms: (2400 + 1000) / 5 = 680 ms.
    const auto atTheLimit = TapAfter({1000});
    EXPECT_FLOAT_EQ(atTheLimit[0], 60000.0f / 680.0f) << "exactly a second still counts";
}

TEST_F(TapTempoTest, OnlyTheLast28IntervalsCount)
{
    std::vector<DWORD> gaps{5000};
    gaps.insert(gaps.end(), 28, 400);
    TapAfter(gaps);
    EXPECT_FLOAT_EQ(g_pSong->GetTempo(), 150.0f);
    // The 14 new intervals push out the 14 oldest, leaving an average of 500 ms. Were all 42
    // counted, the tempo would be about 128.6.
    const auto half = TapAfter(std::vector<DWORD>(14, 600));
    EXPECT_FLOAT_EQ(half.back(), 120.0f) << "14 of 400 and 14 of 600";
    const auto all = TapAfter(std::vector<DWORD>(14, 600));
    EXPECT_FLOAT_EQ(all.back(), 100.0f);
}

TEST_F(TapTempoTest, TheSongBoundsWhatTheTapsGive)
{
    // Intervals of 10 ms come to 6000 beats a minute, which the song holds down to 999.
    const auto fast = TapAfter({5000, 10, 10, 10, 10});
    EXPECT_FLOAT_EQ(fast.back(), 999.0f);
    TapHistory taps;
    double bpm = 0.0;
    EXPECT_FALSE(taps.Tap(2000, bpm));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(taps.Tap(2000, bpm));
    EXPECT_TRUE(taps.Tap(2000, bpm)) << "taps in one millisecond still give a tempo for the song to bound";
}

// The millisecond counter wraps after 49.7 days; a clock that steps back
// gives an interval that reads as a long pause.
TEST(TapHistoryTest, TheCounterWrapsAndAClockSteppingBackStartsAgain)
{
    TapHistory taps;
    double bpm = 0.0;
    // This is 2048 ms before the counter wraps. The fifth tap, 2000 ms on, falls just short of the
    // wrap and the sixth lands past it.
    DWORD now = 0xFFFFF800u;
    EXPECT_FALSE(taps.Tap(now, bpm));
    for (int tap = 2; tap <= 9; ++tap) {
        now += 500;
        EXPECT_EQ(taps.Tap(now, bpm), tap >= 5) << "tap " << tap;
    }
    EXPECT_LT(now, 0x1000u) << "the taps crossed the wrap";
    EXPECT_DOUBLE_EQ(bpm, 120.0);
    // Unsigned subtraction turns 100 ms backwards into 0xFFFFFF9C ms, far over a second, so this
    // tap is the first of a new count and the three below are its second to fourth.
    EXPECT_FALSE(taps.Tap(now - 100, bpm));
    for (int tap = 2; tap <= 4; ++tap) EXPECT_FALSE(taps.Tap(now - 100 + 250 * (tap - 1), bpm)) << "counting again";
}

}  // namespace
}  // namespace roomtest
