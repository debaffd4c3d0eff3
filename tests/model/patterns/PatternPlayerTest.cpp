// The pattern player: swing, loop arithmetic, seeking, handing out messages
// against the song tick, stopping, the output limit, and cutting patterns.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "PatternSupport.h"
#include "model/DirectionTrack.h"
#include "model/Track.h"

namespace {

// A player over the events, started at `start` and playing (state 1).
void Arm(CTrack& track, std::initializer_list<PatternEvent> events, DWORD loopLength, DWORD start = 0)
{
    // The events and the loop length go in before Start, because Start places the cursor on the
    // pattern as it is then; a player started over an empty pattern is ended at once.
    WritePattern(*track.GetPattern(), events);
    track.SetLoopLength(loopLength);
    track.Start(start);
    track.SetPlayState(TrackRunning);
}

// One call with a 128-byte buffer and the usual limit.
struct Call {
    short result;
    std::vector<Message> messages;
};
Call Play(CTrack& track, DWORD songTick, short maxBytes = kMessageLimit)
{
    BYTE buffer[kMessageBufferBytes + 16];
    // The filler makes stray writes visible, since the bytes past the allowed end are compared
    // with 0xEE afterwards.
    std::memset(buffer, 0xEE, sizeof buffer);
    short length = -1;
    const short result = track.GetEvents(songTick, buffer, maxBytes, length);
    // Three bytes beyond the limit are allowed, because the player may finish a whole message
    // there: a limit of 5 gives two messages, 6 bytes. A limit of -4 gives -1, which is raised to
    // 0, so the whole buffer must stay untouched.
    for (int i = maxBytes + 3 > 0 ? maxBytes + 3 : 0; i < int(sizeof buffer); ++i)
        EXPECT_EQ(buffer[i], 0xEE) << "written past the limit at " << i;
    return {result, Messages(buffer, length)};
}

}  // namespace

TEST(PatternPlayerTest, SwingMovesNoteOnsInsideTheOffBeatWindows)
{
    struct Case {
        WORD amount;
        DWORD tick;
        DWORD swung;
    };
    // The results follow a shift of (amount - 50) * 240 / 100 ticks, cut toward zero, for ticks
    // more than 120 and less than 360 into a beat. With 75, tick 700 is 220 into its beat and
    // moves by 60 to 760. With 1 the shift is -117.6, cut to -117, so 240 becomes 123. An amount
    // of 50 gives no shift, and 0 switches swing off instead of giving the largest negative one.
    const Case cases[] = {
        {100, 240, 360}, {100, 360, 360}, {100, 120, 120}, {100, 121, 241}, {100, 0, 0},
        {100, 1920 + 1440 + 300, 1920 + 1440 + 420},  // the last beat of the second bar
        {75, 700, 760}, {25, 240, 180}, {1, 240, 123}, {99, 240, 357},
        {50, 240, 240}, {0, 240, 240},
    };
    CTrack track;
    for (const Case& c : cases)
        EXPECT_EQ(track.ApplySwing(c.tick, c.amount), c.swung) << c.amount << " at " << c.tick;
    track.SetBeatsPerBar(3);  // windows per beat of a 3-beat bar
    // Bars are now 1440 ticks, so this is the first off-beat of the second bar.
    EXPECT_EQ(track.ApplySwing(1440 + 240, 100), 1440u + 360u);
    track.SetBeatsPerBar(0);  // read as one beat, never a division by zero
    EXPECT_EQ(track.ApplySwing(240, 100), 360u);
}

TEST(PatternPlayerTest, SwingDelaysNoteOnsButNeverPastTheirOwnNoteOff)
{
    CTrack track;
    track.SetSwing(100);
    // The second note would be swung from 720 to 840, past its note-off at 780.
    Arm(track, {On(240, 60), Off(470, 60), On(720, 62), Off(780, 62), On(960, 64)}, 1920);
    struct Step {
        DWORD tick;
        std::vector<Message> messages;
    };
    // Each call continues where the one before stopped, so the ticks must rise. 359 and 839 lie
    // one tick before the swung note-ons and prove that nothing comes early. The note-off at 470
    // and the note-on at 960 keep their own ticks.
    const Step steps[] = {
        {359, {}},
        {360, {{0x90, 60, 100}}},
        {470, {{0x80, 60, 0}}},
        {839, {}},
        {840, {{0x90, 62, 100}}},
        {841, {{0x80, 62, 0}}},  // at least one tick long
        {960, {{0x90, 64, 100}}},
    };
    for (const Step& s : steps)
        EXPECT_EQ(Play(track, s.tick).messages, s.messages) << "at " << s.tick;
}

// An off-beat chord of eight notes, each note-off within the swing shift of
// its note-on: every note-off still comes after its own note-on.
TEST(PatternPlayerTest, EverySwungNoteOfALargeChordStaysAtLeastOneTickLong)
{
    CTrack track;
    track.SetSwing(100);
    CMemMidiFile& pattern = *track.GetPattern();
    pattern.Reset(0, 1, TICKS_PER_BEAT);
    for (BYTE status : {0x90, 0x80}) {
        // Eight notes are more than the six a player keeps track of for stopping, so the rule has
        // to hold without relying on that list.
        for (BYTE key = 60; key < 68; ++key) {
            const BYTE message[3] = {status, key, 100};
            // The note-ons at 240 swing to 360, which puts the written note-offs at 300 before
            // them.
            pattern.WriteEvent(status == 0x90 ? 240 : 300, message);
        }
    }
    pattern.FinishTrack();
    track.SetLoopLength(1920);
    track.Start(0);
    track.SetPlayState(TrackRunning);
    // The note-offs are already due by their written tick 300, but they have to wait for their
    // note-ons.
    EXPECT_TRUE(Play(track, 359).messages.empty());
    const Call ons = Play(track, 360);
    ASSERT_EQ(ons.messages.size(), 8u);
    for (const Message& m : ons.messages)
        EXPECT_EQ(m.status, 0x90) << "key " << int(m.key) << " ends in the call that starts it";
    // All eight note-offs come one tick after the swung start.
    EXPECT_EQ(Play(track, 361).messages.size(), 8u);
}

// A loop length or an event tick that would carry the next tick past the
// ended tick ends the pattern instead of wrapping 32 bits (a wrapped tick
// is due again at once, and a catch-up to it never ends).
TEST(PatternPlayerTest, TicksThatWouldWrapEndThePattern)
{
    struct Case {
        const char* what;
        DWORD loopLength;
        DWORD secondTick;
    };
    const Case cases[] = {
        {"loop length of 2^32 - 1", 0xFFFFFFFF, 10},
        {"loop length past the ended tick", kEndedTick, 10},
        {"event tick near 2^32", 1920, 0xFFFFFF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTrack track;
        Arm(track, {On(0, 60), Off(c.secondTick, 60)}, c.loopLength);
        // The last value is the highest a 32-bit tick can hold, so the player is driven over the
        // whole range. What it plays on the way does not matter, only that each call returns and
        // the pattern ends.
        for (DWORD tick : {DWORD(0), DWORD(1000), DWORD(0x7FFFFFFF), DWORD(0xFFFFFFFF)})
            Play(track, tick);
        EXPECT_TRUE(track.IsEnded());
    }
}

TEST(PatternPlayerTest, LoopLengthsRoundUpToWholeBars)
{
    struct Case {
        int beatsPerBar;
        DWORD length;
        DWORD loop;
    };
    // One tick past a bar line is forgiven: 1921 still gives one bar of 1920, and 1922 gives two.
    // Any other length rounds up, so 1 gives a full bar, while 0 stays 0. Zero beats per bar
    // counts as one beat, so 481 gives 480 and 482 gives 960.
    const Case cases[] = {
        {4, 0, 0}, {4, 1, 1920}, {4, 1920, 1920}, {4, 1921, 1920}, {4, 1922, 3840},
        {3, 1441, 1440}, {3, 1442, 2880}, {0, 481, 480}, {0, 482, 960},
    };
    for (const Case& c : cases) {
        CTrack track;
        track.SetBeatsPerBar(c.beatsPerBar);
        track.SetLoopFromLength(c.length);
        EXPECT_EQ(track.GetLoopLength(), c.loop) << c.beatsPerBar << " beats, " << c.length;
    }
    CTrack track;
    // 2 bars of 3 beats are 6 beats of 480 ticks, 2880 in all.
    track.SetLoopBars(2, 3);
    EXPECT_EQ(track.GetLoopLength(), 2880u);
    EXPECT_EQ(track.GetLoopBeats(), 6);
    // A negative number of bars gives no loop instead of a huge unsigned length.
    track.SetLoopBars(-1, 4);
    EXPECT_EQ(track.GetLoopLength(), 0u);
    // Unlike bars, a beat count of 0 is raised to one beat.
    track.SetLoopBeats(0);
    EXPECT_EQ(track.GetLoopLength(), 480u);

    struct Beats {
        std::initializer_list<PatternEvent> events;
        short beats;
    };
    // Beats follow the last event's tick with the same one-tick allowance: 481 is still one beat,
    // 482 is two. An event at tick 0 already makes one beat, and only a pattern without events has
    // none.
    const Beats patterns[] = {{{On(1, 60)}, 1}, {{On(0, 60)}, 1}, {{On(481, 60)}, 1}, {{On(482, 60)}, 2}};
    for (const Beats& p : patterns) {
        WritePattern(*track.GetPattern(), p.events);
        EXPECT_EQ(track.GetPatternBeats(), p.beats);
    }
    track.ClearPattern();
    EXPECT_EQ(track.GetPatternBeats(), 0);
    WritePattern(*track.GetPattern(), {On(0, 60), Off(3000, 60)});
    track.SetBeatsPerBar(4);
    // The last event at 3000 lies in the second bar of 1920, so the loop becomes two bars.
    track.SetLoopLengthFromPattern();
    EXPECT_EQ(track.GetLoopLength(), 3840u);
}

TEST(PatternPlayerTest, SeekPlacesTheCursorInsideTheLoop)
{
    struct Case {
        DWORD songTick;
        DWORD loopStart;
        DWORD nextTick;
        BYTE key;
    };
    // The player starts at 0 with a loop of 1920, so song tick 4000 falls into the pass beginning
    // at 2 * 1920 = 3840, at pattern tick 160. The events at 0 and 100 are skipped, and the next
    // one is due at 3840 + 480 = 4320.
    const Case cases[] = {
        {4000, 3840, 3840 + 480, 62},  // first event at or after pattern tick 160
        {3840, 3840, 3840, 60},        // on a loop boundary the first event is due at once
        {3840 + 480, 3840, 3840 + 480, 62},
    };
    for (const Case& c : cases) {
        CTrack track;
        Arm(track, {On(0, 60), Off(100, 60), On(480, 62), Off(600, 62)}, 1920);
        track.SeekTick(c.songTick);
        EXPECT_EQ(track.GetLoopStart(), c.loopStart) << c.songTick;
        EXPECT_EQ(track.GetNextTick(), c.nextTick) << c.songTick;
        EXPECT_EQ(track.GetCurrentMessage()[1], c.key) << c.songTick;
    }
    // Past the last event the pattern is rewound and the next tick kept.
    CTrack track;
    Arm(track, {On(0, 60), Off(100, 60)}, 1920);
    // Pattern tick 500 lies beyond the last event at 100.
    track.SeekTick(1920 + 500);
    EXPECT_EQ(track.GetNextTick(), 0u);
    // Rewound means position 4, just behind the four-byte count, where the first event begins.
    EXPECT_EQ(track.GetPattern()->GetPosition(), 4u);
    // Without a loop length nothing moves.
    CTrack unlooped;
    Arm(unlooped, {On(0, 60)}, 0);
    // A length of 0 gives no pass to place the tick in, so it must not be used as a divisor.
    unlooped.SeekTick(5000);
    EXPECT_EQ(unlooped.GetLoopStart(), 0u);
}

TEST(PatternPlayerTest, LoopingPlaybackFollowsTheSongTick)
{
    CTrack track;
    track.SetChannel(3);
    // 200 & 0x7F is key 72, while the velocity 200 stays above the MIDI range on purpose. The 0xB5
    // message carries channel 5, although the player is set to channel 3.
    Arm(track, {On(0, 60), Off(240, 60), {240, 0xB5, 7, 100}, On(480, 200 & 0x7F, 200)}, 960, 100);
    struct Step {
        DWORD tick;
        short result;
        std::vector<Message> messages;
    };
    // Event ticks count from the start at 100, so pattern tick 240 is due at 340 and 480 at 580.
    // In this table one message answers 1, and two or eight answer 2. Tick 2500 catches up on two
    // whole passes, which begin at 1060 and 2020; the last event of the second falls exactly on
    // 2020 + 480 = 2500.
    const Step steps[] = {
        {99, 0, {}},
        {100, 1, {{0x93, 60, 100}}},
        {340, 2, {{0x83, 60, 0}, {0xB3, 7, 100}}},     // channel forced
        {580, 1, {{0x93, 72, 127}}},                    // velocity clamped to 127
        {1059, 0, {}},
        {2500, 2, {{0x93, 60, 100}, {0x83, 60, 0}, {0xB3, 7, 100}, {0x93, 72, 127},
                   {0x93, 60, 100}, {0x83, 60, 0}, {0xB3, 7, 100}, {0x93, 72, 127}}},
    };
    for (const Step& s : steps) {
        const Call call = Play(track, s.tick);
        EXPECT_EQ(call.result, s.result) << "at " << s.tick;
        EXPECT_EQ(call.messages, s.messages) << "at " << s.tick;
    }
    // That event was also the last of its pass, so the loop start has already moved on to 2980.
    EXPECT_EQ(track.GetLoopStart(), 100u + 3 * 960);  // the cursor waits in the fourth pass
}

TEST(PatternPlayerTest, TimeOffsetShiftsTheSongTick)
{
    CTrack late;
    late.SetTimeOffset(-240);
    Arm(late, {On(0, 60), On(10, 61)}, 1920);
    // 100 - 240 lies before tick 0 and must not wrap to a huge unsigned tick, which would make
    // both notes due at once.
    EXPECT_EQ(Play(late, 100).result, 0);
    EXPECT_EQ(late.GetNextTick(), 0u);  // the cursor did not move
    // 240 - 240 is pattern tick 0, so the second note at 10 is not due yet.
    EXPECT_EQ(Play(late, 240).messages, (std::vector<Message>{{0x90, 60, 100}}));

    CTrack early;
    // A positive offset plays ahead: song tick 0 counts as 10 and both notes are due.
    early.SetTimeOffset(10);
    Arm(early, {On(0, 60), On(10, 61)}, 1920);
    EXPECT_EQ(Play(early, 0).messages, (std::vector<Message>{{0x90, 60, 100}, {0x90, 61, 100}}));
}

TEST(PatternPlayerTest, IdlePlayerRunsSilentlyAndEndedPatternsAnswerMinusOne)
{
    CTrack track;
    track.SetLoop(0);
    Arm(track, {On(0, 60), Off(100, 60), On(200, 62)}, 0);
    track.SetPlayState(TrackIdle);
    // An idle player still moves its cursor: the events at 0 and 100 are passed without output, so
    // a later start does not bring them in late.
    EXPECT_EQ(Play(track, 150).result, 0);
    EXPECT_EQ(track.GetNextTick(), 200u);
    track.SetPlayState(TrackRunning);
    // With looping off, playing the last event ends the pattern in the same call.
    EXPECT_EQ(Play(track, 500).messages, (std::vector<Message>{{0x90, 62, 100}}));
    EXPECT_TRUE(track.IsEnded());
    EXPECT_EQ(Play(track, 501).result, -1);
    // The call that answers -1 also puts the player back to idle.
    EXPECT_EQ(track.GetPlayState(), TrackIdle);

    CTrack empty;
    empty.ClearPattern();
    empty.Start(0);
    EXPECT_TRUE(empty.IsEnded());
    // Looping is on in a new player, and starting without events turns it off.
    EXPECT_EQ(empty.GetLoop(), 0);
    EXPECT_EQ(Play(empty, 0).result, -1);
}

TEST(PatternPlayerTest, LoopWithoutALengthEndsInsteadOfRepeatingForever)
{
    CTrack track;
    Arm(track, {On(0, 60), Off(10, 60)}, 0);
    // With a loop length of 0 the second pass would begin at the same tick as the first, and
    // catching up to 100000 would never finish.
    const Call call = Play(track, 100000);
    EXPECT_EQ(call.messages.size(), 2u);
    EXPECT_TRUE(track.IsEnded());
}

TEST(PatternPlayerTest, StopEndsTheSoundingNotesWithoutMovingTheCursor)
{
    struct Case {
        BOOL stopLetsRing;
        BYTE velocity;
    };
    // The setting decides the release velocity of the flushed note-offs: 0x80, one above the
    // highest MIDI velocity, when a stop lets notes ring, and 64 otherwise.
    for (const Case c : {Case{1, 0x80}, Case{0, 64}}) {
        CTrack track;
        track.SetChannel(2);
        track.SetStopLetsRing(c.stopLetsRing);
        Arm(track, {On(0, 60), On(0, 61), On(0, 62), On(0, 63), On(0, 64), On(0, 65), On(0, 66), Off(10, 61),
                    On(500, 70)},
            1920);
        ASSERT_EQ(Play(track, 0).messages.size(), 7u);
        EXPECT_EQ(track.GetActiveNotes(), 6);  // the seventh is played but not tracked
        track.SetPlayState(TrackStopPending);
        // Tick 400 is past the written note-off at 10, but a pending stop sends only the note-offs
        // of the tracked notes and reads nothing from the pattern. The cursor therefore still
        // waits at 10 afterwards.
        const Call stop = Play(track, 400);
        EXPECT_EQ(stop.result, 2);
        EXPECT_EQ(stop.messages, (std::vector<Message>{{0x82, 60, c.velocity}, {0x82, 61, c.velocity},
                                                       {0x82, 62, c.velocity}, {0x82, 63, c.velocity},
                                                       {0x82, 64, c.velocity}, {0x82, 65, c.velocity}}));
        EXPECT_EQ(track.GetPlayState(), TrackIdle);
        EXPECT_EQ(track.GetActiveNotes(), 0);
        EXPECT_EQ(track.GetNextTick(), 10u);
    }
}

// A flush that runs out of room keeps the notes it could not end, for the next flush.
TEST(PatternPlayerTest, FlushKeepsTheNotesWhoseNoteOffsDoNotFit)
{
    CTrack track;
    Arm(track, {On(0, 60), On(0, 61), On(0, 62)}, 1920);
    ASSERT_EQ(Play(track, 0).messages.size(), 3u);
    BYTE buffer[kMessageBufferBytes];
    short length = 0;
    // Six bytes hold exactly two messages, so the note-off for key 62 has to wait.
    EXPECT_EQ(track.FlushNotes(length, buffer, 6), 2);
    EXPECT_EQ(Messages(buffer, length), (std::vector<Message>{{0x80, 60, 64}, {0x80, 61, 64}}));
    EXPECT_EQ(track.GetActiveNotes(), 1);
    length = 0;
    // Only the kept note is ended; keys 60 and 61 are not sent again.
    EXPECT_EQ(track.FlushNotes(length, buffer), 1);
    EXPECT_EQ(Messages(buffer, length), (std::vector<Message>{{0x80, 62, 64}}));
    EXPECT_EQ(track.GetActiveNotes(), 0);
}

TEST(PatternPlayerTest, OutputSplitsAtTheLimitAndNeverPassesIt)
{
    CTrack track;
    track.ClearPattern();
    CMemMidiFile& pattern = *track.GetPattern();
    // 50 messages of three bytes are 150, more than one buffer holds. The rising numbers show
    // where the output was split.
    for (BYTE key = 0; key < 50; ++key) {
        const BYTE message[3] = {0xB0, key, 1};
        pattern.WriteEvent(0, message);
    }
    pattern.FinishTrack();
    track.SetLoopLength(1920);
    track.Start(0);
    track.SetPlayState(TrackRunning);
    const Call first = Play(track, 0);
    ASSERT_EQ(first.messages.size(), 42u);  // 126 bytes
    // The same song tick again: the cursor stayed on message 42, so the remaining eight follow
    // without a loss or a repeat.
    const Call rest = Play(track, 0);
    ASSERT_EQ(rest.messages.size(), 8u);
    EXPECT_EQ(rest.messages[0].key, 42);

    // Starting again puts the cursor back on the first message, so the small limits also have
    // output waiting.
    track.Start(0);
    track.SetPlayState(TrackRunning);
    EXPECT_EQ(Play(track, 0, 5).messages.size(), 2u);
    EXPECT_EQ(Play(track, 0, -4).messages.size(), 0u);
}

TEST(PatternPlayerTest, RingingNoteOffsAndChannelOverride)
{
    CTrack track;
    track.SetChannel(9);
    track.SetChannelOverride(0);
    track.SetNoteOffsRing(1);
    Arm(track, {{0, 0x94, 60, 100}, {10, 0x84, 60, 33}}, 1920);
    // With the override off, the stored channel 4 is kept instead of the player's 9. With ringing
    // note-offs, the written release velocity 33 is replaced by 0x80.
    EXPECT_EQ(Play(track, 10).messages, (std::vector<Message>{{0x94, 60, 100}, {0x84, 60, 0x80}}));
}

TEST(PatternPlayerTest, NextNoteTickLooksPastOtherMessages)
{
    CTrack track;
    Arm(track, {{0, 0xB0, 7, 100}, {100, 0xB0, 7, 90}, On(700, 60)}, 1920, 1000);
    EXPECT_EQ(track.GetNextTick(), 1000u);
    // The search runs over the controller at 1100 to the note at 1000 + 700 without moving the
    // cursor, since the call at 1100 below still starts from the first message.
    EXPECT_EQ(track.GetNextNoteTick(), 1700u);
    Play(track, 1100);
    EXPECT_EQ(track.GetNextNoteTick(), 1700u);  // the current message is the note-on
}

TEST(PatternPlayerTest, CuttingAPatternEndsTheNotesStillOpen)
{
    CTrack track;
    WritePattern(*track.GetPattern(),
                 {On(0, 60), On(0, 60), On(100, 64), Off(200, 64), Off(300, 60), {960, 0x93, 67, 100}});
    // The caller owns the returned stream. Cutting also sets the source player's loop length to
    // the cut tick, which the next check relies on.
    std::unique_ptr<CMemMidiFile> cut(track.CopyPatternUpTo(960));
    ASSERT_TRUE(cut);
    EXPECT_EQ(track.GetLoopLength(), 960u);
    CMemMidiFile expected;
    // Key 60 is started twice and ended once, so one note-off is still owed; key 64 is already
    // closed. The added note-off goes to 959, the last tick before the cut, and the event at 960
    // itself is left out.
    WritePattern(expected, {On(0, 60), On(0, 60), On(100, 64), Off(200, 64), Off(300, 60),
                            {959, 0x83, 60, 64}});
    EXPECT_EQ(StreamBytes(*cut), StreamBytes(expected));

    // Running out of events leaves the copy unfinished (header 0).
    std::unique_ptr<CMemMidiFile> whole(track.CopyPatternUpTo(5000));
    const std::vector<BYTE> bytes = StreamBytes(*whole);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4), (std::vector<BYTE>{0, 0, 0, 0}));
    // Equal sizes mean that every event was copied and no note-offs were added for the notes still
    // open.
    EXPECT_EQ(bytes.size(), StreamBytes(*track.GetPattern()).size());

    CTrack copy;
    copy.ClearPattern();
    // Rewound to byte 0, so that the copy covers the four-byte count too and both streams match
    // from their first byte.
    copy.GetPattern()->SeekToBegin();
    copy.CopyPattern(track);
    EXPECT_EQ(StreamBytes(*copy.GetPattern()), StreamBytes(*track.GetPattern()));
    // Releasing the pointer hands the stream to the player, so it must not be deleted here as
    // well.
    copy.SetPattern(cut.release());
    EXPECT_EQ(copy.GetPattern()->GetLength(), 959u);
}

TEST(PatternPlayerTest, CopySettingsLeavesPatternAndCursorAlone)
{
    CTrack source;
    source.SetChannel(7);
    source.SetLoop(0);
    source.SetLoopLength(960);
    source.SetChannelOverride(0);
    source.SetNoteOffsRing(1);
    source.SetStopLetsRing(0);
    source.SetTimeOffset(-30);
    source.SetSwing(80);
    source.SetBeatsPerBar(3);
    source.SetPlayState(TrackRunning);
    CTrack copy;
    copy.CopySettings(source);
    EXPECT_EQ(copy.GetChannel(), 7);
    EXPECT_EQ(copy.GetLoop(), 0);
    EXPECT_EQ(copy.GetLoopLength(), 960u);
    EXPECT_EQ(copy.GetChannelOverride(), 0);
    EXPECT_EQ(copy.GetNoteOffsRing(), 1);
    EXPECT_EQ(copy.GetStopLetsRing(), 0);
    EXPECT_EQ(copy.GetTimeOffset(), -30);
    EXPECT_EQ(copy.GetSwing(), 80);
    // The source has 3 beats per bar and is running, but the copy keeps the 4 beats and idle state
    // of a new player. These two are not among the copied settings, so a caller has to set them
    // itself.
    EXPECT_EQ(copy.GetBeatsPerBar(), 4);
    EXPECT_EQ(copy.GetPlayState(), TrackIdle);
    // The pool estimate covers the stream's buffer, at least the sizes the
    // stream and player objects were always given, and what they take here.
    const DWORD buffer = copy.GetPattern()->GetBufferSize();
    EXPECT_GE(copy.GetPoolBytes(), buffer + 356);
    EXPECT_GE(copy.GetPoolBytes(), buffer + sizeof(CMemMidiFile) + sizeof(CDirectionTrack));
}
