// The pattern rewrites of the rhythm and MIDI renders, on pattern parts of
// their own: the random sequence, mirror and align, the beat twist, the time
// adapter's scaling and bar snap, and the Multi-Trigger echoes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "fxoffline/EffectRandom.h"
#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RhythmRenders.h"
#include "mixer/VGlobal.h"
#include "model/Sample.h"
#include "model/Track.h"
#include "model/Trk.h"

namespace {

struct Event {
    DWORD time;
    BYTE status, data1, data2;
    bool operator==(const Event& o) const
    {
        return time == o.time && status == o.status && data1 == o.data1 && data2 == o.data2;
    }
};

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << "{" << e.time << ", 0x" << std::hex << int(e.status) << std::dec << ", " << int(e.data1) << ", "
              << int(e.data2) << "}";
}

using Events = std::vector<Event>;

void SetEvents(CTrack& part, const Events& events)
{
    CMemMidiFile* pattern = part.GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    for (const Event& e : events) {
        const BYTE message[3] = {e.status, e.data1, e.data2};
        pattern->WriteEvent(e.time, message);
    }
    pattern->FinishTrack();
}

Events EventsOf(CTrack& part)
{
    Events events;
    for (const TimedMidiMessage& m : ReadPatternMessages(part))
        events.push_back({DWORD(m.time), m.status, m.data1, m.data2});
    return events;
}

class PatternTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pool.ReserveMemoryPool(4 << 20));
        m_pool.SetQuiet(1);
        m_previous = g_pCurrentPool;
        g_pCurrentPool = &m_pool;
        m_part.reset(new CTrack);
        m_part->SetLoopLength(1920);
    }
    void TearDown() override
    {
        m_part.reset();
        m_track.reset();
        g_pCurrentPool = m_previous;
        m_pool.FreeMemoryPool();
    }
    // A track whose samples cover the given key ranges with the given play lengths.
    CTrk& TrackWithSamples(std::initializer_list<std::pair<std::pair<BYTE, BYTE>, DWORD>> samples)
    {
        m_track.reset(new CTrk);
        EXPECT_EQ(m_track->CreateEmpty(1 << 16), 0);
        CVGlobal* previous = g_pCurrentPool;
        g_pCurrentPool = m_track->GetPool();
        for (const auto& s : samples) {
            CSample* sample = new CSample;
            const std::vector<SHORT> pcm(10, 100);
            EXPECT_TRUE(sample->SetPcm16(pcm.data(), 10, 44100));
            sample->SetKeyRange(s.first.first, s.first.second);
            sample->m_playTicks = s.second;
            m_track->GetSamples().Add(sample);
        }
        g_pCurrentPool = previous;
        return *m_track;
    }

    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    std::unique_ptr<CTrack> m_part;
    std::unique_ptr<CTrk> m_track;
};

TEST(EffectRandom, FollowsTheRunTimeSequence)
{
    // The run-time library's first numbers after srand(1).
    EffectSeedRandom(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724})
        EXPECT_EQ(EffectRandom(), expected);
    EffectSeedRandom(1);
    EXPECT_DOUBLE_EQ(EffectRandomUnit(), 41 / 32767.0);
}

TEST_F(PatternTest, ReadAndWriteKeepEveryKindOfMessageAndSortByTime)
{
    // A program change has one data byte; it comes back with the last byte 0.
    SetEvents(*m_part, {{0, 0xC3, 5, 0}, {10, 0x90, 60, 100}, {20, 0xB0, 7, 99}});
    std::vector<TimedMidiMessage> records = ReadPatternMessages(*m_part);
    ASSERT_EQ(records.size(), 3u);
    records[0].time = 30;
    records.emplace_back(10, 0x80, 60, 0);  // equal times keep their order
    ASSERT_EQ(WritePatternMessages(*m_part, records), 0);
    EXPECT_EQ(EventsOf(*m_part), (Events{{10, 0x90, 60, 100}, {10, 0x80, 60, 0}, {20, 0xB0, 7, 99}, {30, 0xC3, 5, 0}}));
    EXPECT_EQ(m_part->GetPattern()->GetLength(), 30u);
}

TEST_F(PatternTest, AFullPoolKeepsTheOldPattern)
{
    SetEvents(*m_part, {{0, 0x90, 60, 100}});
    CVGlobal tiny;
    ASSERT_TRUE(tiny.ReserveMemoryPool(64));
    tiny.SetQuiet(1);
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &tiny;
    std::vector<TimedMidiMessage> records = {{5, 0x90, 61, 1}};
    EXPECT_EQ(WritePatternMessages(*m_part, records), 0xFFFF);
    g_pCurrentPool = previous;
    tiny.FreeMemoryPool();
    EXPECT_EQ(EventsOf(*m_part), (Events{{0, 0x90, 60, 100}}));
}

TEST_F(PatternTest, MirrorPlaysEachNoteBackwardsInTheLoop)
{
    // Key 60: a 480-tick sample; key 70: none; the second sample of key 60
    // is never asked (the first whose keys hold the note counts).
    CTrk& track = TrackWithSamples({{{50, 65}, 480}, {{60, 60}, 100}});
    SetEvents(*m_part, {{0, 0x90, 60, 100},
                        {100, 0xB0, 7, 90},  // no note: dropped
                        {480, 0x80, 60, 64},
                        {960, 0x91, 70, 80},
                        {1700, 0x90, 60, 100},
                        {1800, 0x81, 70, 0}});
    ASSERT_EQ(MirrorPattern(track, *m_part), 0);
    EXPECT_EQ(EventsOf(*m_part), (Events{{0, 0x90, 60, 100},  // 1920 - 1700 - 480 < 0: 0
                                         {120, 0x81, 70, 0},
                                         {960, 0x91, 70, 80},
                                         {1440, 0x90, 60, 100},
                                         {1920, 0x80, 60, 64}}));
}

TEST_F(PatternTest, AlignMovesNotesEarlierBySampleLengthWrappingOnce)
{
    CTrk& track = TrackWithSamples({{{0, 127}, 480}});
    SetEvents(*m_part, {{0, 0x90, 60, 100}, {300, 0x80, 60, 64}, {960, 0x90, 62, 90}, {1440, 0x80, 62, 64},
                        {1500, 0xB0, 10, 1}});
    ASSERT_EQ(AlignReversedNotes(track, *m_part), 0);
    EXPECT_EQ(EventsOf(*m_part),
              (Events{{480, 0x90, 62, 90}, {960, 0x80, 62, 64}, {1440, 0x90, 60, 100}, {1740, 0x80, 60, 64}}));
}

TEST_F(PatternTest, EmptyPatternsStayAsTheyAre)
{
    CTrk& track = TrackWithSamples({});
    CMemMidiFile* before = m_part->GetPattern();
    EXPECT_EQ(MirrorPattern(track, *m_part), 0);
    EXPECT_EQ(AlignReversedNotes(track, *m_part), 0);
    EXPECT_EQ(BeatTwistPattern(*m_part, 1, 100.0, 50.0), 0);
    EXPECT_EQ(TimeAdaptPattern(*m_part, 2.0), 0);
    EXPECT_EQ(MultiTriggerPattern(*m_part, 240, 0.5, 0, 0, 0, 0), 0);
    EXPECT_EQ(m_part->GetPattern(), before);
    EXPECT_FALSE(m_part->HasEvents());
    EXPECT_EQ(m_part->GetLoopLength(), 1920u);
}

TEST_F(PatternTest, BeatTwistDrawsTimeThenVelocityForEachNoteOn)
{
    SetEvents(*m_part, {{960, 0x90, 60, 100}, {1200, 0x80, 60, 64}, {1440, 0x90, 64, 90}, {1680, 0x80, 64, 64}});
    EffectSeedRandom(1);
    // Draws 41, 18467 for the first note-on, 6334, 26500 for the second:
    // times t + (2r - 1) x 240, velocities 63.5 + r x 63.5 (floor 50 %).
    ASSERT_EQ(BeatTwistPattern(*m_part, 0, 240.0, 50.0), 0);
    EXPECT_EQ(EventsOf(*m_part),
              (Events{{720, 0x90, 60, 99}, {1200, 0x80, 60, 64}, {1292, 0x90, 64, 114}, {1680, 0x80, 64, 64}}));
}

TEST_F(PatternTest, BeatTwistShufflesKeysAndKeepsTimesInsideTheLoop)
{
    SetEvents(*m_part, {{0, 0x90, 60, 100}, {10, 0x90, 64, 100}, {1910, 0x90, 67, 100}, {1915, 0x80, 67, 0}});
    // Seed 7 draws the keys 60, 67, 64; a range of 0 leaves the times.
    EffectSeedRandom(7);
    ASSERT_EQ(BeatTwistPattern(*m_part, 1, 0.0, 100.0), 0);
    EXPECT_EQ(EventsOf(*m_part),
              (Events{{0, 0x90, 60, 127}, {10, 0x90, 67, 127}, {1910, 0x90, 64, 127}, {1915, 0x80, 67, 0}}));

    // A range far beyond the loop is limited to it, and times stay in 0..loop.
    for (unsigned seed = 1; seed < 40; ++seed) {
        SetEvents(*m_part, {{0, 0x90, 60, 100}, {1900, 0x90, 62, 100}});
        EffectSeedRandom(seed);
        ASSERT_EQ(BeatTwistPattern(*m_part, 0, 1e9, 0.0), 0);
        for (const Event& e : EventsOf(*m_part)) {
            EXPECT_LE(e.time, 1920u);
            EXPECT_GE(e.data2, 1);
            EXPECT_LE(e.data2, 127);
        }
    }
}

TEST_F(PatternTest, TimeAdapterScalesTimesAndSnapsOnlyTheLastMessageToItsBar)
{
    struct Case {
        double factor;
        Events in, out;
        DWORD loop;
    } cases[] = {
        // 3845 x 2 = 7690, 10 after bar 4: kept; the loop is the whole beats.
        {2.0, {{0, 0x90, 60, 100}, {1000, 0x80, 60, 0}, {3845, 0xB0, 1, 2}},
         {{0, 0x90, 60, 100}, {2000, 0x80, 60, 0}, {7690, 0xB0, 1, 2}}, 17 * 480},
        // 3843 x 2 = 7686 moves to 7680; an earlier message near a bar line stays.
        {2.0, {{962, 0x90, 60, 100}, {3843, 0x80, 60, 0}}, {{1924, 0x90, 60, 100}, {7680, 0x80, 60, 0}}, 16 * 480},
        // Times truncate; a last message within 10 ticks of bar 0 goes to 0.
        {0.5, {{5, 0x90, 60, 100}, {9, 0x80, 60, 0}}, {{2, 0x90, 60, 100}, {0, 0x80, 60, 0}}, 480},
    };
    for (const Case& c : cases) {
        SetEvents(*m_part, c.in);
        ASSERT_EQ(TimeAdaptPattern(*m_part, c.factor), 0);
        Events expected = c.out;
        std::stable_sort(expected.begin(), expected.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
        EXPECT_EQ(EventsOf(*m_part), expected) << c.factor;
        EXPECT_EQ(m_part->GetLoopLength(), c.loop) << c.factor;
    }
}

struct EchoCase {
    const char* what;
    int delay;
    double decay;
    int count, tailMode, velocityMode, timeMode;
    Events in, out;
};

TEST_F(PatternTest, MultiTriggerEchoes)
{
    const EchoCase cases[] = {
        // Decay 0.5 from velocity 100 works out 4 echoes (100, 50, 25, 12.5
        // stay at 12 or above); each echo falls by level - 0.5^(i+1) x level
        // of the current level. The count found serves the note-off too;
        // at equal times the messages keep the order they were made in.
        {"automatic count", 240, 0.5, 0, 0, 0, 0,
         {{0, 0x90, 60, 100}, {480, 0x80, 60, 64}},
         {{0, 0x90, 60, 100}, {240, 0x90, 60, 50}, {480, 0x90, 60, 12}, {480, 0x80, 60, 64}, {720, 0x90, 60, 1},
          {720, 0x80, 60, 32}, {960, 0x90, 60, 0}, {960, 0x80, 60, 8}, {1200, 0x80, 60, 1}, {1440, 0x80, 60, 0}}},
        // Three echoes falling linearly by (v - 12) / 4; the third lands at
        // 2160, beyond the 1920 loop (1920 itself is not beyond).
        {"tail 0 drops", 240, 0.0, 3, 0, 0, 0,
         {{1440, 0x90, 60, 100}, {1900, 0x80, 60, 64}},
         {{1440, 0x90, 60, 100}, {1680, 0x90, 60, 78}, {1900, 0x80, 60, 64}, {1920, 0x90, 60, 56}}},
        {"tail 1 keeps", 240, 0.0, 3, 1, 0, 0,
         {{1440, 0x90, 60, 100}, {1900, 0x80, 60, 64}},
         {{1440, 0x90, 60, 100}, {1680, 0x90, 60, 78}, {1900, 0x80, 60, 64}, {1920, 0x90, 60, 56},
          {2140, 0x80, 60, 51}, {2160, 0x90, 60, 34}, {2380, 0x80, 60, 38}, {2620, 0x80, 60, 25}}},
        {"tail 2 wraps", 240, 0.0, 3, 2, 0, 0,
         {{1440, 0x90, 60, 100}, {1900, 0x80, 60, 64}},
         {{220, 0x80, 60, 51}, {240, 0x90, 60, 34}, {460, 0x80, 60, 38}, {700, 0x80, 60, 25},
          {1440, 0x90, 60, 100}, {1680, 0x90, 60, 78}, {1900, 0x80, 60, 64}, {1920, 0x90, 60, 56}}},
        // Velocity mode 1 falls by 32 x r and time mode 1 waits delay x r,
        // both drawn per echo from the sequence seeded with the delay.
        {"random falls and times", 240, 0.0, 3, 0, 1, 1,
         {{0, 0x90, 60, 100}},
         {{0, 0x90, 60, 100}, {230, 0x90, 60, 99}, {306, 0x90, 60, 83}, {334, 0x90, 60, 57}}},
        // Time mode 2 steps k x 2 x (delay / note-ons); k walks 1, 2, 1 over
        // the echoes of note-ons; velocity mode 2 keeps the level; other
        // messages are kept as they are.
        {"stepped times", 240, 0.0, 2, 1, 2, 2,
         {{0, 0x90, 60, 100}, {100, 0x80, 60, 0}, {150, 0xB0, 7, 80}, {960, 0x90, 62, 90}},
         {{0, 0x90, 60, 100}, {100, 0x80, 60, 0}, {150, 0xB0, 7, 80}, {240, 0x90, 60, 100}, {340, 0x80, 60, 0},
          {580, 0x80, 60, 0}, {720, 0x90, 60, 100}, {960, 0x90, 62, 90}, {1200, 0x90, 62, 90},
          {1680, 0x90, 62, 90}}},
    };
    for (const EchoCase& c : cases) {
        SetEvents(*m_part, c.in);
        ASSERT_EQ(MultiTriggerPattern(*m_part, c.delay, c.decay, c.count, c.tailMode, c.velocityMode, c.timeMode), 0)
            << c.what;
        EXPECT_EQ(EventsOf(*m_part), c.out) << c.what;
    }
}

TEST_F(PatternTest, MultiTriggerIsRepeatableAndLeavesPatternsWithoutNoteOns)
{
    const Events notes = {{0, 0x90, 60, 100}, {700, 0x90, 64, 80}, {800, 0x80, 64, 0}};
    SetEvents(*m_part, notes);
    ASSERT_EQ(MultiTriggerPattern(*m_part, 333, 0.0, 4, 1, 1, 1), 0);
    const Events first = EventsOf(*m_part);
    EffectSeedRandom(12345);  // the delay seeds the sequence again
    SetEvents(*m_part, notes);
    ASSERT_EQ(MultiTriggerPattern(*m_part, 333, 0.0, 4, 1, 1, 1), 0);
    EXPECT_EQ(EventsOf(*m_part), first);

    // Note-offs and controllers only: nothing to share the delay among.
    const Events offs = {{0, 0x80, 60, 0}, {10, 0xB0, 7, 1}};
    for (int timeMode : {0, 2}) {
        SetEvents(*m_part, offs);
        ASSERT_EQ(MultiTriggerPattern(*m_part, 240, 0.5, 0, 0, 0, timeMode), 0);
        EXPECT_EQ(EventsOf(*m_part), offs);
    }
}

TEST_F(PatternTest, PatternEstimateCountsNoteMessagesTimesEchoes)
{
    EXPECT_EQ(EstimatePatternBytes(*m_part, 5), 0u);
    SetEvents(*m_part, {{0, 0x90, 60, 100}, {10, 0x80, 60, 0}, {20, 0xB0, 7, 1}});
    EXPECT_EQ(EstimatePatternBytes(*m_part, 5), 2u * 5 * 3 + sizeof(CMemMidiFile));
}

}  // namespace
