// The trigger engine: the deck state operations, the grid wait, re-attack
// and release, chords by song tick, the partner modes, the phrase modes with
// bounded capture, and stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "PatternSupport.h"
#include "model/DirectionTrack.h"

namespace {

using Messages_ = std::vector<Message>;

struct Call {
    short result;
    Messages_ messages;
};

// A trigger part over the events on channel 0, started at 0 and idle.
void Arm(CDirectionTrack& track, WORD directionMode, WORD partnerMode,
         std::initializer_list<PatternEvent> events, DWORD loopLength = 1920)
{
    track.SetDirectionMode(directionMode);
    track.SetPartnerMode(partnerMode);
    WritePattern(*track.GetPattern(), events);
    track.SetLoopLength(loopLength);
    track.Restart(0);
}

// A trigger part in chord mode over a 40-note chord at tick 0 (keys 20-59).
void ArmChordAtZero(CDirectionTrack& track, WORD partnerMode)
{
    track.SetDirectionMode(3);
    track.SetPartnerMode(partnerMode);
    CMemMidiFile& pattern = *track.GetPattern();
    pattern.Reset(0, 1, TICKS_PER_BEAT);
    for (BYTE key = 20; key < 60; ++key) {
        const BYTE noteOn[3] = {0x90, key, 100};
        pattern.WriteEvent(0, noteOn);
    }
    pattern.FinishTrack();
    track.SetLoopLength(1920);
    track.Restart(0);
}

// A partner player on channel 1, started at 0.
void ArmPartner(CTrack& partner, std::initializer_list<PatternEvent> events)
{
    partner.SetChannel(1);
    WritePattern(*partner.GetPattern(), events);
    partner.SetLoopLength(1920);
    partner.Start(0);
}

Call Play(CDirectionTrack& track, DWORD songTick, CTrack* partner = nullptr, CTrack* phrase = nullptr,
          short maxBytes = kMessageLimit)
{
    BYTE buffer[kMessageBufferBytes + 16];
    std::memset(buffer, 0xEE, sizeof buffer);
    short length = -1;
    const short result = track.GetEvents(songTick, buffer, maxBytes, length, partner, phrase);
    for (int i = maxBytes + 3; i < int(sizeof buffer); ++i)
        EXPECT_EQ(buffer[i], 0xEE) << "written past the limit at " << i;
    return {result, Messages(buffer, length)};
}

std::vector<Message> StreamMessages(CMemMidiFile& stream)
{
    std::vector<Message> messages;
    const DWORD saved = stream.GetPosition();
    if (stream.Rewind() == 0) {
        DWORD tick = 0;
        BYTE m[3];
        while (stream.ReadEventBytes(tick, m) == 0)
            messages.push_back({m[0], m[1], m[2]});
    }
    stream.Seek(LONG(saved), CFile::begin);
    return messages;
}

std::vector<DWORD> StreamTicks(CMemMidiFile& stream)
{
    std::vector<DWORD> ticks;
    if (stream.Rewind() == 0) {
        DWORD tick = 0;
        BYTE m[3];
        while (stream.ReadEventBytes(tick, m) == 0)
            ticks.push_back(tick);
    }
    return ticks;
}

}  // namespace

TEST(TriggerEngineTest, StateOperationsOnTheDeckWord)
{
    using Op = void (CDirectionTrack::*)();
    struct Case {
        const char* name;
        Op op;
        WORD before;
        short playStateBefore;
        WORD after;
        short playStateAfter;
    };
    const Case cases[] = {
        {"trigger", &CDirectionTrack::Trigger, 0x100, TrackIdle, 0x101, TrackRunning},
        {"resume", &CDirectionTrack::Resume, 0x100, TrackIdle, 0x101, TrackTriggerPending},
        {"stop", &CDirectionTrack::Stop, 0x31F, TrackRunning, 0x300, TrackStopPending},
        {"press idle", &CDirectionTrack::PressKey, 0x000, TrackIdle, 0x011, TrackTriggerPending},
        {"press playing", &CDirectionTrack::PressKey, 0x003, TrackRunning, 0x013, TrackRunning},
        {"press suspended", &CDirectionTrack::PressKey, 0x007, TrackIdle, 0x017, TrackTriggerPending},
        {"release unlatched", &CDirectionTrack::ReleaseKey, 0x119, TrackRunning, 0x100, TrackStopPending},
        {"release latched, suspended", &CDirectionTrack::ReleaseKey, 0x017, TrackRunning, 0x007, TrackStopPending},
        {"release latched", &CDirectionTrack::ReleaseKey, 0x013, TrackRunning, 0x003, TrackRunning},
        {"latch idle", &CDirectionTrack::Latch, 0x010, TrackIdle, 0x010, TrackIdle},
        {"latch", &CDirectionTrack::Latch, 0x011, TrackRunning, 0x013, TrackRunning},
        {"unlatch", &CDirectionTrack::Unlatch, 0x013, TrackRunning, 0x011, TrackRunning},
        {"suspend latched", &CDirectionTrack::Suspend, 0x003, TrackRunning, 0x007, TrackStopPending},
        {"suspend latched, key held", &CDirectionTrack::Suspend, 0x013, TrackRunning, 0x017, TrackRunning},
        {"suspend idle", &CDirectionTrack::Suspend, 0x002, TrackIdle, 0x002, TrackIdle},
        {"end suspend latched", &CDirectionTrack::EndSuspend, 0x007, TrackStopPending, 0x003, TrackRunning},
        {"end suspend", &CDirectionTrack::EndSuspend, 0x005, TrackIdle, 0x001, TrackIdle},
        {"transpose", &CDirectionTrack::MarkTransposed, 0x001, TrackRunning, 0x009, TrackRunning},
        {"transpose idle", &CDirectionTrack::MarkTransposed, 0x000, TrackIdle, 0x000, TrackIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDirectionTrack track;
        track.GetState().Set(0, 1, 0, c.before);
        track.SetPlayState(c.playStateBefore);
        (track.*c.op)();
        EXPECT_EQ(track.GetState().GetState(), c.after);
        EXPECT_EQ(track.GetPlayState(), c.playStateAfter);
    }
}

TEST(TriggerEngineTest, GridModeWaitsForTheNextGridPoint)
{
    CDirectionTrack track;
    Arm(track, 2, 0, {On(0, 60), Off(100, 60), On(1000, 62), Off(1100, 62)});
    EXPECT_EQ(Play(track, 50).result, 0);  // idle: the note at 0 is recorded for re-attack
    track.PressKey();
    EXPECT_EQ(Play(track, 100).result, 0);
    EXPECT_TRUE(track.IsWaiting());
    EXPECT_EQ(track.GetWaitRemainder(), 140u);
    EXPECT_EQ(Play(track, 239).result, 0);
    const Call fire = Play(track, 241);
    EXPECT_EQ(fire.result, 1);
    EXPECT_EQ(fire.messages, (Messages_{{0x90, 60, 100}}));
    EXPECT_TRUE(track.IsHeld());
    EXPECT_EQ(track.GetPlayState(), TrackRunning);
    // The pattern's own next note releases the re-attacked one first.
    EXPECT_EQ(Play(track, 1000).messages, (Messages_{{0x80, 60, 100}, {0x90, 62, 100}}));
    EXPECT_FALSE(track.IsHeld());

    // When the pattern's own next note comes before the grid point it simply plays on.
    CDirectionTrack soon;
    Arm(soon, 2, 0, {On(0, 60), On(200, 62)});
    soon.SetPlayState(TrackIdle);
    Play(soon, 10);
    soon.PressKey();
    EXPECT_EQ(Play(soon, 100).result, 0);
    EXPECT_EQ(soon.GetPlayState(), TrackRunning);
    EXPECT_EQ(Play(soon, 200).messages, (Messages_{{0x90, 62, 100}}));
}

// A press whose pattern's next note is far off waits for the grid point and
// re-attacks there, also when the current message is that note-on itself
// (measured from the cursor's own tick that distance would always be 0 and
// the deck would run at once, silent until the note at 1500).
TEST(TriggerEngineTest, GridModeWaitsWhenTheNextNoteOnIsFarOff)
{
    for (WORD directionMode : {2, 4}) {
        SCOPED_TRACE(directionMode);
        CDirectionTrack track;
        Arm(track, directionMode, 0, {On(0, 60), On(1500, 62)});
        Play(track, 50);  // idle: the note at 0 is recorded, the cursor is at the note-on at 1500
        track.PressKey();
        EXPECT_EQ(Play(track, 100).result, 0);
        EXPECT_EQ(track.GetPlayState(), TrackTriggerPending);
        EXPECT_TRUE(track.IsWaiting());
        EXPECT_TRUE(Play(track, 239).messages.empty());
        // The re-attack (mode 4 holds the restart's note and the recorded one as a chord).
        const Messages_ fired = Play(track, 241).messages;
        ASSERT_FALSE(fired.empty());
        for (const Message& m : fired)
            EXPECT_EQ(m, (Message{0x90, 60, 100}));
        EXPECT_EQ(track.GetPlayState(), TrackRunning);
    }
}

TEST(TriggerEngineTest, ReattackSkipsDueNoteOffsAndReleasesBeforeTheNextMessage)
{
    struct Case {
        DWORD reattackWindow;
        BOOL noteOffsRing;
        BYTE releaseVelocity;
    };
    for (const Case c : {Case{0, 0, 100}, Case{0, 1, 0x80}, Case{300, 0, 100}}) {
        SCOPED_TRACE(c.reattackWindow);
        CDirectionTrack track;
        track.SetReattackWindow(c.reattackWindow);
        track.SetNoteOffsRing(c.noteOffsRing);
        Arm(track, 1, 0, {On(0, 60), Off(100, 60), On(480, 62), Off(580, 62)});
        Play(track, 0);
        track.PressKey();
        EXPECT_EQ(Play(track, 50).messages, (Messages_{{0x90, 60, 100}}));
        EXPECT_EQ(Play(track, 200).result, 0);  // the due note-off is skipped, still held
        EXPECT_TRUE(track.IsHeld());
        EXPECT_EQ(Play(track, 480).messages, (Messages_{{0x80, 60, c.releaseVelocity}, {0x90, 62, 100}}));
        // The note just played is the next one to re-attack.
        EXPECT_EQ(StreamMessages(track.GetHeldNotes()), (Messages_{{0x90, 62, 100}}));
    }
    // Inside the window new note-ons only feed the held notes.
    CDirectionTrack track;
    track.SetReattackWindow(1000);
    Arm(track, 1, 0, {On(0, 60), On(200, 64), On(1500, 62)});
    Play(track, 0);
    track.PressKey();
    Play(track, 50);
    EXPECT_EQ(Play(track, 300).result, 0);
    EXPECT_EQ(StreamMessages(track.GetHeldNotes()), (Messages_{{0x90, 64, 100}}));
    EXPECT_EQ(Play(track, 1500).messages, (Messages_{{0x80, 60, 100}, {0x90, 62, 100}}));
}

TEST(TriggerEngineTest, ChordsAreCollectedBySongTick)
{
    CDirectionTrack track;
    Arm(track, 3, 0, {On(0, 60), On(60, 64), On(119, 67), On(121, 72)});
    for (DWORD tick : {0u, 60u, 119u})
        Play(track, tick);
    // The restart's first note opens the chord that starts at song tick 0.
    EXPECT_EQ(StreamMessages(track.GetHeldNotes()),
              (Messages_{{0x90, 60, 100}, {0x90, 60, 100}, {0x90, 64, 100}, {0x90, 67, 100}}));
    EXPECT_EQ(track.GetChordStart(), 0u);
    Play(track, 121);
    EXPECT_EQ(StreamMessages(track.GetHeldNotes()), (Messages_{{0x90, 72, 100}}));
    EXPECT_EQ(track.GetChordStart(), 121u);

    // Notes 200 ticks apart in the pattern join one chord when one call takes them.
    CDirectionTrack late;
    Arm(late, 3, 0, {On(0, 60), On(200, 64)});
    late.Restart(1000);
    Play(late, 1300);
    EXPECT_EQ(late.GetChordStart(), 1300u);
    EXPECT_EQ(StreamMessages(late.GetHeldNotes()), (Messages_{{0x90, 60, 100}, {0x90, 64, 100}}));
    late.PressKey();
    const Call chord = Play(late, 1310);
    EXPECT_EQ(chord.result, 2);
    EXPECT_EQ(chord.messages, (Messages_{{0x90, 60, 100}, {0x90, 64, 100}}));
    EXPECT_EQ(StreamMessages(late.GetReleaseNotes()), (Messages_{{0x80, 60, 100}, {0x80, 64, 100}}));
}

TEST(TriggerEngineTest, AChordTooLargeForTheBufferIsCutAtTheLimit)
{
    CDirectionTrack track;
    track.SetDirectionMode(3);
    CMemMidiFile& pattern = *track.GetPattern();
    pattern.Reset(0, 1, TICKS_PER_BEAT);
    for (BYTE key = 20; key < 70; ++key) {
        const BYTE noteOn[3] = {0x90, key, 100};
        pattern.WriteEvent(0, noteOn);
    }
    pattern.FinishTrack();
    track.SetLoopLength(1920);
    track.Restart(0);
    Play(track, 0);
    track.PressKey();
    const Call chord = Play(track, 10);
    EXPECT_EQ(chord.messages.size(), 42u);  // a 43rd note would need 129 bytes
    EXPECT_EQ(StreamMessages(track.GetReleaseNotes()).size(), 42u);
    track.Stop();
    EXPECT_EQ(Play(track, 20).messages.size(), 42u);
}

// A stop hands out a note-off for every note it leaves sounding: the
// re-attacked chord leaves room for the notes both players still track.
TEST(TriggerEngineTest, StopAfterALargeChordEndsEveryNote)
{
    struct Case {
        const char* what;
        WORD partnerMode;
        bool ownNotesSound;  // else the partner's
    };
    for (const Case c : {Case{"own notes sounding", 0, true}, Case{"partner notes sounding", 1, false}}) {
        SCOPED_TRACE(c.what);
        CDirectionTrack track;
        ArmChordAtZero(track, c.partnerMode);
        CTrack partner;
        ArmPartner(partner, {On(0, 70), On(0, 71), On(0, 72), On(0, 73), On(0, 74), On(0, 75), Off(900, 70)});
        if (c.ownNotesSound) {
            track.Trigger();
            ASSERT_EQ(Play(track, 0, &partner).messages.size(), 40u);  // six of them tracked
            track.Resume();
        } else {
            Play(track, 0, &partner);  // idle: the chord is recorded silently
            track.PressKey();
        }
        const Call chord = Play(track, 10, &partner);
        ASSERT_TRUE(track.IsHeld());
        if (!c.ownNotesSound) {
            partner.Start(0);  // the partner sounds its six notes while the chord is held
            partner.SetPlayState(TrackRunning);
            BYTE scratch[kMessageBufferBytes];
            short length = 0;
            partner.GetEvents(10, scratch, kMessageLimit, length);
            ASSERT_EQ(partner.GetActiveNotes(), 6);
        }
        track.Stop();
        const Call stop = Play(track, 20, &partner);
        for (const Message& on : chord.messages) {
            const bool ended = std::any_of(stop.messages.begin(), stop.messages.end(),
                                           [&](const Message& off) { return off.status == 0x80 && off.key == on.key; });
            EXPECT_TRUE(ended) << "re-attacked key " << int(on.key) << " never ends";
        }
        if (!c.ownNotesSound) {
            for (BYTE key = 70; key < 76; ++key) {
                const Message off{0x81, key, 0x80};
                EXPECT_NE(std::find(stop.messages.begin(), stop.messages.end(), off), stop.messages.end())
                    << "partner key " << int(key) << " never ends";
            }
        }
    }
}

// A latched chord that hands the sound to its partner: the partner's first
// note is also tracked by the trigger part, so a stop has more note-offs
// than the re-attack left room for. The ones that do not fit come at the
// next call; none is dropped.
TEST(TriggerEngineTest, StopOfALatchedChordWithItsPartnerEndsEveryNote)
{
    CDirectionTrack track;
    ArmChordAtZero(track, 2);
    CTrack partner;
    ArmPartner(partner, {On(0, 70), On(0, 71), On(0, 72), On(0, 73), On(0, 74), On(0, 75), Off(900, 70)});
    Play(track, 0, &partner);  // idle: the chord is recorded silently
    track.PressKey();
    const Call chord = Play(track, 10, &partner);
    track.Latch();
    partner.Start(0);
    ASSERT_EQ(Play(track, 20, &partner).messages.size(), 6u);  // the partner sounds for the latched deck
    track.Stop();
    Messages_ offs = Play(track, 30, &partner).messages;
    const Messages_ more = Play(track, 40, &partner).messages;
    offs.insert(offs.end(), more.begin(), more.end());
    EXPECT_EQ(track.GetPlayState(), TrackIdle);
    auto ended = [&](BYTE status, BYTE key) {
        return std::any_of(offs.begin(), offs.end(), [&](const Message& m) { return m.status == status && m.key == key; });
    };
    for (const Message& on : chord.messages)
        EXPECT_TRUE(ended(0x80, on.key)) << "re-attacked key " << int(on.key) << " never ends";
    for (BYTE key = 70; key < 76; ++key)
        EXPECT_TRUE(ended(0x81, key)) << "partner key " << int(key) << " never ends";
    EXPECT_TRUE(Play(track, 50, &partner).messages.empty());
}

// The key pressed again before a stop's last note-offs came out: those
// note-offs come first, and the new press sounds only after every note the
// stop left on has ended.
TEST(TriggerEngineTest, PressBeforeTheStopsLastNoteOffsEndsThemFirst)
{
    CDirectionTrack track;
    ArmChordAtZero(track, 2);
    CTrack partner;
    ArmPartner(partner, {On(0, 70), On(0, 71), On(0, 72), On(0, 73), On(0, 74), On(0, 75), Off(900, 70)});
    // What the synthesizer hears sounding, by channel and key.
    std::set<std::pair<int, int>> sounding;
    auto hear = [&](const Messages_& messages) {
        for (const Message& m : messages) {
            if ((m.status & 0xF0) == 0x90)
                sounding.insert({m.status & 0x0F, m.key});
            else if ((m.status & 0xF0) == 0x80)
                sounding.erase({m.status & 0x0F, m.key});
        }
    };
    Play(track, 0, &partner);  // idle: the chord is recorded silently
    track.PressKey();
    hear(Play(track, 10, &partner).messages);
    track.Latch();
    partner.Start(0);
    hear(Play(track, 20, &partner).messages);  // the partner sounds for the latched deck
    track.Stop();
    hear(Play(track, 30, &partner).messages);
    const auto leftOn = sounding;
    ASSERT_FALSE(leftOn.empty()) << "the fixture no longer leaves note-offs for a later call";
    track.PressKey();
    const Messages_ after = Play(track, 40, &partner).messages;
    const auto firstOn = std::find_if(after.begin(), after.end(), [](const Message& m) { return (m.status & 0xF0) == 0x90; });
    for (const auto& [channel, key] : leftOn) {
        const auto off = std::find_if(after.begin(), firstOn, [&](const Message& m) {
            return m.status == BYTE(0x80 | channel) && m.key == key;
        });
        EXPECT_NE(off, firstOn) << "channel " << channel << " key " << key << " is still on when the press sounds";
    }
    hear(after);
    // The press sounds at the next call, and nothing from before the stop
    // is left on then.
    const Messages_ chord = Play(track, 50, &partner).messages;
    EXPECT_FALSE(chord.empty());
    hear(chord);
    for (const auto& note : leftOn)
        EXPECT_EQ(sounding.count(note), 0u) << "channel " << note.first << " key " << note.second << " never ends";
}

TEST(TriggerEngineTest, PartnerModesDecideWhoSounds)
{
    struct Case {
        WORD directionMode;
        WORD partnerMode;
        bool latched;
        short result;
        Messages_ messages;
        DWORD partnerNextTick;  // 0 = the partner did not move
    };
    const Message own = {0x90, 60, 100};
    const Message other = {0x91, 70, 100};
    const Case cases[] = {
        {1, 0, false, 1, {own}, 0},
        {1, 1, false, 2, {own, other}, 240},
        {1, 1, true, 1, {own}, 240},
        {1, 2, true, 1, {other}, 240},
        {1, 2, false, 1, {own}, 240},
        {1, 3, false, 1, {own}, 240},
        {0, 0, false, 1, {own}, 0},
        {0, 1, false, 2, {own, other}, 240},
        {0, 1, true, 1, {own}, 0},
        {0, 2, true, 1, {other}, 240},
        {0, 3, false, 0, {}, 0},
        {0, 4, false, 1, {own}, 240},
        {9, 0, false, 1, {own}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.directionMode << ", partner " << c.partnerMode
                                        << (c.latched ? ", latched" : ""));
        CDirectionTrack track;
        Arm(track, c.directionMode, c.partnerMode, {On(0, 60), Off(240, 60)});
        CTrack partner;
        ArmPartner(partner, {On(0, 70), Off(240, 70)});
        track.Trigger();
        if (c.latched)
            track.Latch();
        const Call call = Play(track, 0, &partner);
        EXPECT_EQ(call.result, c.result);
        EXPECT_EQ(call.messages, c.messages);
        EXPECT_EQ(partner.GetNextTick(), c.partnerNextTick);
    }
}

// A deck resumed in straight mode is running once its first message sounds,
// whatever its partner mode.
TEST(TriggerEngineTest, StraightModeRunsAfterItsFirstMessage)
{
    for (WORD partnerMode : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "partner " << partnerMode);
        CDirectionTrack track;
        Arm(track, 0, partnerMode, {On(0, 60), Off(240, 60)});
        CTrack partner;
        ArmPartner(partner, {On(500, 70)});
        track.Resume();
        EXPECT_EQ(Play(track, 0, &partner).messages, (Messages_{{0x90, 60, 100}}));
        EXPECT_EQ(track.GetPlayState(), TrackRunning);
    }
}

// The track's time offset shifts the trigger part and its partner once each.
TEST(TriggerEngineTest, TimeOffsetShiftsThePartnerOnce)
{
    for (LONG offset : {-240, 240}) {
        SCOPED_TRACE(offset);
        CDirectionTrack track;
        track.SetTimeOffset(offset);
        Arm(track, 0, 1, {On(480, 60)});
        CTrack partner;
        partner.SetTimeOffset(offset);
        ArmPartner(partner, {On(480, 70)});
        track.Trigger();
        const DWORD due = DWORD(480 - offset);
        EXPECT_TRUE(Play(track, due - 1, &partner).messages.empty());
        EXPECT_EQ(Play(track, due, &partner).messages, (Messages_{{0x90, 60, 100}, {0x91, 70, 100}}));
    }
}

TEST(TriggerEngineTest, PartnerInFrontSoundsUntilTheDeckPlaysItself)
{
    CDirectionTrack track;
    Arm(track, 1, 4, {On(960, 60), Off(1000, 60)});
    CTrack partner;
    ArmPartner(partner, {On(0, 70), Off(900, 70)});
    track.PressKey();
    EXPECT_EQ(Play(track, 0, &partner).messages, (Messages_{{0x90, 60, 100}}));  // the restart's first note
    EXPECT_EQ(track.GetPlayState(), TrackPartnerFirst);
    // The partner's first message releases the re-attacked note.
    EXPECT_EQ(Play(track, 10, &partner).messages, (Messages_{{0x80, 60, 100}, {0x91, 70, 100}}));
    const Call own = Play(track, 960, &partner);
    EXPECT_EQ(own.messages, (Messages_{{0x81, 70, 64}, {0x90, 60, 100}}));
    EXPECT_EQ(track.GetPlayState(), TrackRunning);
}

TEST(TriggerEngineTest, StraightModeLetsThePartnerLeadUntilTheDeckPlays)
{
    CDirectionTrack track;
    Arm(track, 0, 4, {On(960, 60), Off(1000, 60)});
    CTrack partner;
    ArmPartner(partner, {On(0, 70), Off(900, 70)});
    track.Resume();
    EXPECT_EQ(Play(track, 0, &partner).messages, (Messages_{{0x91, 70, 100}}));
    EXPECT_EQ(track.GetPlayState(), TrackPartnerFirst);
    EXPECT_EQ(Play(track, 960, &partner).messages, (Messages_{{0x90, 60, 100}, {0x81, 70, 64}}));
    EXPECT_EQ(track.GetPlayState(), TrackRunning);
    EXPECT_EQ(partner.GetPlayState(), TrackIdle);
}

TEST(TriggerEngineTest, StopEndsOwnHeldAndPartnerNotes)
{
    struct Case {
        BOOL stopLetsRing;
        BYTE velocity;
    };
    for (const Case c : {Case{0, 64}, Case{1, 0x80}}) {
        CDirectionTrack track;
        track.SetStopLetsRing(c.stopLetsRing);
        Arm(track, 1, 1, {On(0, 60), On(10, 62), Off(900, 62)});
        CTrack partner;
        ArmPartner(partner, {On(0, 70), Off(900, 70)});
        Play(track, 0, &partner);  // idle: records note 60
        track.PressKey();
        Play(track, 5, &partner);  // re-attacks 60, held
        partner.SetPlayState(TrackIdle);
        partner.Start(0);
        partner.SetPlayState(TrackRunning);
        BYTE scratch[kMessageBufferBytes];
        short length = 0;
        partner.GetEvents(0, scratch, kMessageLimit, length);  // the partner sounds note 70
        track.Stop();
        const Call stop = Play(track, 20, &partner);
        EXPECT_EQ(stop.messages, (Messages_{{0x80, 60, c.velocity}, {0x81, 70, c.velocity}}));
        EXPECT_EQ(track.GetPlayState(), TrackIdle);
        EXPECT_FALSE(track.IsHeld());
        EXPECT_FALSE(track.IsPlaying());
    }
}

// A pattern that has played to its end still owes a stop its note-offs: the
// re-attacked note of a key pressed just before the end, and a phrase
// player's note whose note-off lay beyond its phrase. Without them the
// notes would sound on after the key is let go.
TEST(TriggerEngineTest, AStopAfterThePatternEndedStillEndsItsNotes)
{
    CDirectionTrack track;
    track.SetStopLetsRing(0);
    Arm(track, 1, 0, {On(0, 60), Off(100, 60), On(200, 62), Off(300, 62)});
    track.SetLoop(0);
    Play(track, 0);  // idle: records note 60
    track.PressKey();
    EXPECT_EQ(Play(track, 250).messages, (Messages_{{0x90, 60, 100}}));
    EXPECT_EQ(Play(track, 400).result, 0);  // the due note-off is skipped, then the end
    ASSERT_TRUE(track.IsEnded());
    EXPECT_TRUE(track.IsHeld());
    EXPECT_EQ(Play(track, 500).result, -1);
    track.ReleaseKey();
    EXPECT_EQ(Play(track, 600).messages, (Messages_{{0x80, 60, 64}}));
    EXPECT_FALSE(track.IsHeld());
    const Call after = Play(track, 700);
    EXPECT_EQ(after.result, -1);
    EXPECT_TRUE(after.messages.empty());
    EXPECT_EQ(track.GetPlayState(), TrackIdle);

    CTrack phrase;
    phrase.SetStopLetsRing(0);
    WritePattern(*phrase.GetPattern(), {On(0, 64)});
    phrase.SetLoop(0);
    phrase.Start(0);
    phrase.SetPlayState(TrackRunning);
    BYTE buffer[kMessageBufferBytes];
    short length = 0;
    EXPECT_EQ(phrase.GetEvents(0, buffer, kMessageLimit, length), 1);
    EXPECT_EQ(phrase.GetEvents(10, buffer, kMessageLimit, length), -1);
    phrase.SetPlayState(TrackStopPending);
    EXPECT_EQ(phrase.GetEvents(20, buffer, kMessageLimit, length), 1);
    EXPECT_EQ(Messages(buffer, length), (Messages_{{0x80, 64, 64}}));
    EXPECT_EQ(phrase.GetActiveNotes(), 0);
    EXPECT_EQ(phrase.GetEvents(30, buffer, kMessageLimit, length), -1);
}

TEST(TriggerEngineTest, PhraseModeCutsPhrasesAtGaps)
{
    CDirectionTrack track;
    Arm(track, 5, 0, {On(0, 60), On(480, 62), On(900, 64), On(2000, 65)}, 3840);
    CTrack phrase;
    EXPECT_EQ(Play(track, 0, nullptr, &phrase).result, 0);
    EXPECT_EQ(StreamTicks(*phrase.GetPattern()), (std::vector<DWORD>{0, 480, 900}));
    EXPECT_EQ(phrase.GetLoopLength(), 900u);
    track.PressKey();
    EXPECT_EQ(Play(track, 100, nullptr, &phrase).result, 3);
    EXPECT_EQ(phrase.GetPlayState(), TrackRunning);
    EXPECT_EQ(phrase.GetLoopStart(), 100u);
    EXPECT_EQ(track.GetPlayState(), TrackRunning);
    EXPECT_EQ(Play(track, 200, nullptr, &phrase).result, 3);
    // The next phrase starts at its own first event; the trigger waits again.
    Play(track, 2000, nullptr, &phrase);
    EXPECT_EQ(StreamTicks(*phrase.GetPattern()), (std::vector<DWORD>{0}));
    EXPECT_EQ(phrase.GetLoopStart(), 2000u);
    track.Stop();
    Play(track, 2100, nullptr, &phrase);
    EXPECT_EQ(phrase.GetPlayState(), TrackStopPending);
}

// A phrase is cut ahead of the song, so nothing holds a note-off back
// behind a swung note-on there: the same key's note-off of another channel
// read in between must not leave the swung note ending before it starts.
TEST(TriggerEngineTest, SwungNotesCutIntoAPhraseEndAfterTheyStart)
{
    CDirectionTrack track;
    track.SetSwing(100);
    Arm(track, 5, 0, {{0, 0x91, 60, 100}, On(240, 60), {260, 0x81, 60, 0}, Off(300, 60)}, 3840);
    CTrack phrase;
    Play(track, 0, nullptr, &phrase);
    EXPECT_EQ(StreamTicks(*phrase.GetPattern()), (std::vector<DWORD>{0, 360, 361, 361}));
}

TEST(TriggerEngineTest, PhraseCaptureEndsAfterOnePassWithoutAGap)
{
    CDirectionTrack track;
    Arm(track, 5, 0, {On(0, 60), On(240, 61), On(480, 62), On(720, 63), On(960, 64), On(1200, 65), On(1440, 66),
                      On(1680, 67)});
    CTrack phrase;
    Play(track, 0, nullptr, &phrase);
    EXPECT_EQ(StreamTicks(*phrase.GetPattern()).size(), 8u);
    EXPECT_EQ(phrase.GetLoopLength(), 1680u);
    EXPECT_EQ(track.GetNextTick(), 1920u);
}

TEST(TriggerEngineTest, GridAndTogglePhraseModes)
{
    CDirectionTrack grid;
    Arm(grid, 6, 0, {On(0, 60)}, 1920);
    CTrack phrase;
    Play(grid, 0, nullptr, &phrase);
    grid.PressKey();
    EXPECT_EQ(Play(grid, 100, nullptr, &phrase).result, 0);
    EXPECT_EQ(grid.GetWaitRemainder(), 140u);
    EXPECT_EQ(Play(grid, 239, nullptr, &phrase).result, 0);
    EXPECT_EQ(Play(grid, 241, nullptr, &phrase).result, 3);
    EXPECT_EQ(grid.GetPlayState(), TrackTriggerPending);  // fires again at every grid point
    EXPECT_EQ(Play(grid, 242, nullptr, &phrase).result, 0);
    EXPECT_EQ(Play(grid, 481, nullptr, &phrase).result, 3);

    CDirectionTrack toggle;
    toggle.SetStopLetsRing(0);
    Arm(toggle, 7, 0, {On(0, 60)}, 1920);
    CTrack loop;
    Play(toggle, 0, nullptr, &loop);
    toggle.PressKey();
    EXPECT_EQ(Play(toggle, 10, nullptr, &loop).result, 3);
    EXPECT_EQ(loop.GetPlayState(), TrackRunning);
    toggle.Resume();
    EXPECT_EQ(Play(toggle, 20, nullptr, &loop).result, 3);
    EXPECT_EQ(loop.GetPlayState(), TrackStopPending);
    EXPECT_EQ(toggle.GetPlayState(), TrackTriggerPending);
}

TEST(TriggerEngineTest, RestartDefaultsAndCopies)
{
    CDirectionTrack track;
    track.SetChannel(4);
    WritePattern(*track.GetPattern(), {{0, 0xB0, 7, 100}, {100, 0x92, 65, 90}});
    track.Restart(0);
    EXPECT_EQ(StreamMessages(track.GetHeldNotes()), (Messages_{{0x94, 65, 90}}));

    EXPECT_EQ(track.GetDirectionMode(), 1);
    EXPECT_EQ(track.GetGrid(), 240u);
    EXPECT_EQ(track.GetChordWindow(), 120u);
    EXPECT_EQ(track.GetPhraseGap(), 960u);
    EXPECT_EQ(track.GetPoolBytes(), track.GetPattern()->GetBufferSize() + 1004);

    track.SetDirectionMode(8);
    track.SetPartnerMode(5);
    track.SetGrid(60);
    track.SetSwing(70);
    track.GetState().Set(0, 1, 3, 0x301);
    CDirectionTrack copy;
    copy.CopySettings(track);
    EXPECT_EQ(copy.GetDirectionMode(), 8);
    EXPECT_EQ(copy.GetPartnerMode(), 5);
    EXPECT_EQ(copy.GetGrid(), 60u);
    EXPECT_EQ(copy.GetSwing(), 70);
    EXPECT_EQ(copy.GetChannel(), 4);
    EXPECT_EQ(copy.GetState().GetState(), 0x301);
    EXPECT_FALSE(copy.GetPattern()->HasEvents());
}
