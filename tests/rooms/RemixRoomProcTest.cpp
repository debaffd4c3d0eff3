// The Remixing Studio's window procedure on the real song: keys while the
// song is stopped and while it plays, Alt with a track key, the stop, and
// the room's timers sent straight to the main window.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mixer/ScratchController.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomServices.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

using Input = std::pair<int, int>;  // code, kind

// Sends key and timer messages to the Remixing Studio's window and reads the outcome from the real
// song, the scratch controller and the room's globals. While the song plays, a track key's press
// goes onto the song's input stack as a code and kind and stays there until a pass takes it, so
// the tests read that stack to tell a queued command from one already carried out. Tests about
// playback call Play first, which leaves the stack empty, and then send their messages. Timer
// messages are sent by hand, so nothing waits for real time.
class RemixRoomProcTest : public RoomHarness {
protected:
    // Loads one deck from each hand's circle. The stack is emptied last, so whatever a test finds
    // there came from its own messages.
    void Play()
    {
        LoadTone(0);
        LoadTone(8);
        ASSERT_EQ(StartPlayback(0), 1);
        ClearInputs();
    }
    // What the room pushed onto the song's input stack and no pass has taken.
    std::vector<Input> Inputs() const
    {
        std::vector<Input> inputs;
        // m_inputTop is the number of entries in use, so the list comes out oldest first, and
        // reading it takes nothing off the stack.
        for (int i = 0; i < g_pSong->m_inputTop; ++i) inputs.emplace_back(g_pSong->m_inputCodes[i], g_pSong->m_inputKinds[i]);
        return inputs;
    }
    void ClearInputs() { g_pSong->m_inputTop = 0; }
    // SendMessageA returns only after the window has handled the message, so the result can be
    // checked on the next line. No timer with that id has to be running.
    void Timer(UINT_PTR timer) { SendMessageA(m_window, WM_TIMER, timer, 0); }
    // Both platters under the hand, as the rings start them.
    void ScratchBothSides()
    {
        // The platters get their tracks first, because StartScratch is handed whatever the two
        // getters return.
        g_pSong->SetPlatterTrack(0);
        g_pSong->SetPlatterTrack(8);
        // Read once so that both sides start from the same tick.
        const DWORD tick = g_pSong->GetCurrentTick();
        g_ScratchController.StartScratch(g_pSong->GetPlatterBTrack(), 0, tick, 5);
        g_ScratchController.StartScratch(g_pSong->GetPlatterATrack(), 1, tick, 5);
        ASSERT_TRUE(g_ScratchController.IsScratching(0));
        ASSERT_TRUE(g_ScratchController.IsScratching(1));
    }
};

// L is deck 2 in the key map. While stopped, the press moves both the current deck and the
// quick-browse deck there and queues nothing for a later playback.
TEST_F(RemixRoomProcTest, TrackKeyWhileStoppedSelectsTheDeckAndSoundsNothing)
{
    LoadTone(2);
    SendKey(WM_KEYDOWN, 'L');
    SendKey(WM_KEYUP, 'L');
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 2);
    EXPECT_EQ(g_nQuickBrowseDeck, 2);
    EXPECT_FALSE(g_pSong->IsPlaying());
    EXPECT_TRUE(Inputs().empty());
}

// The press is checked on its own because an empty stack after the release would look the same if
// nothing had ever been queued.
TEST_F(RemixRoomProcTest, TrackKeyWhilePlayingIsQueuedAndItsReleaseStepsTheSong)
{
    Play();
    SendKey(WM_KEYDOWN, 'I');
    EXPECT_EQ(Inputs(), (std::vector<Input>{{0, kKeyDown}})) << "the press waits for the next idle pass";
    SendKey(WM_KEYUP, 'I');
    EXPECT_TRUE(Inputs().empty()) << "the release runs the song's pass at once, taking both";
    EXPECT_TRUE(g_pSong->IsPlaying());
}

TEST_F(RemixRoomProcTest, AltWithATrackKeyOnlyMakesTheDeckCurrentOnItsReleaseWhilePlaying)
{
    LoadTone(3);
    g_pSong->SetCurrentDeck(3);
    SendKey(WM_SYSKEYDOWN, 'I');
    SendKey(WM_SYSKEYUP, 'I');
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 3) << "stopped: nothing";
    Play();
    // Set again after Play, so that the move to deck 0 below can only come from the release of
    // Alt+I.
    g_pSong->SetCurrentDeck(3);
    SendKey(WM_SYSKEYDOWN, 'I');
    EXPECT_TRUE(Inputs().empty()) << "the press does nothing";
    SendKey(WM_SYSKEYUP, 'I');
    EXPECT_TRUE(Inputs().empty()) << "the deck is not triggered";
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 0);
}

// The key map gives Esc a command code on release as well, so the room has to tell the two kinds
// apart; a release that acted again could queue an input or raise a message.
TEST_F(RemixRoomProcTest, EscapeStopsOnThePressAndItsReleaseOnlyDrawsTheButton)
{
    Play();
    SendKey(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(g_pSong->IsPlaying());
    EXPECT_TRUE(Inputs().empty());
    SendKey(WM_KEYUP, VK_ESCAPE);
    EXPECT_FALSE(g_pSong->IsPlaying());
    EXPECT_TRUE(Inputs().empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Shell().calls.empty());
}

TEST_F(RemixRoomProcTest, AStopWhileThePlattersAreHeldLetsGoOfBothSides)
{
    Play();
    ScratchBothSides();
    SendKey(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(g_pSong->IsPlaying());
    EXPECT_FALSE(g_ScratchController.IsScratching(0));
    EXPECT_FALSE(g_ScratchController.IsScratching(1));
}

// Timer's end stores what a release with Shift would: indexes 0 to 7 give 42 plus the index, and 8
// to 11 give 117 plus the index less 8. The rows take both ends of each range, so 7 gives 49 and
// 11 gives 120.
TEST_F(RemixRoomProcTest, TheHeldMacroStoresItsSnapshotWhenItsTimerEnds)
{
    Play();
    const struct {
        int index, store;
    } rows[] = {{0, 42}, {7, 49}, {8, 117}, {11, 120}};
    for (const auto& row : rows) {
        ClearInputs();
        // Cleared for each row, since a 1 left by the row before would hide a store that failed to
        // mark the song as modified.
        g_pSong->m_modified = 0;
        g_nMacroIndex = row.index;
        g_bMacroTimerArmed = 1;
        Timer(kMacroHoldTimer);
        EXPECT_EQ(Inputs(), (std::vector<Input>{{row.store, kKeyDown}})) << "macro " << row.index;
        EXPECT_EQ(g_bMacroTimerArmed, 0);
        EXPECT_EQ(g_pSong->m_modified, 1);
    }
}

// Each side has two timers, indexed like the controller's sides. The pause timer leaves the side
// scratching, and only the stop timer ends it.
TEST_F(RemixRoomProcTest, ScratchRingTimersHoldThenLetGoOfTheRecord)
{
    Play();
    ScratchBothSides();
    Timer(kScratchPauseTimer[0]);
    EXPECT_TRUE(g_ScratchController.IsScratching(0)) << "held after the pause timeout";
    Timer(kScratchStopTimer[0]);
    EXPECT_FALSE(g_ScratchController.IsScratching(0)) << "let go after the stop timeout";
    EXPECT_TRUE(g_ScratchController.IsScratching(1)) << "the other side is its own";
    Timer(kScratchPauseTimer[1]);
    Timer(kScratchStopTimer[1]);
    EXPECT_FALSE(g_ScratchController.IsScratching(1));
}

TEST_F(RemixRoomProcTest, TheCrossfaderHighlightEndsOnItsTimer)
{
    g_pSongUI->m_crossfaderHighlight = 1;
    Timer(kCrossfaderHighlightTimer);
    EXPECT_EQ(g_pSongUI->m_crossfaderHighlight, 0);
}

TEST_F(RemixRoomProcTest, LeavingTheRoomEndsItsTimers)
{
    // The main window's timers reach whichever room is shown; another room
    // gives ids such as 6 a meaning of its own.
    const UINT_PTR timers[] = {kCrossfaderHighlightTimer, kMouseScratchRestTimer, kMacroHoldTimer,
                               kScratchPauseTimer[0], kScratchPauseTimer[1], kScratchStopTimer[0],
                               kScratchStopTimer[1]};
    // A minute is far longer than the test runs, so none of these fires by itself before the room
    // is left.
    for (const UINT_PTR timer : timers) SetTimer(m_window, timer, 60000, nullptr);
    // This flag and the next are normally cleared when their timers fire. Once the timers are
    // killed, leaving the room has to clear them itself.
    g_pSongUI->m_crossfaderHighlight = 1;
    g_bMacroTimerArmed = 1;
    SendKey(WM_KEYDOWN, VK_BACK);
    ASSERT_EQ(g_pSongUI->m_room, kRoomControlRoom);
    // KillTimer returns zero when no such timer exists, so a false result means the room had
    // already ended it.
    for (const UINT_PTR timer : timers) EXPECT_FALSE(KillTimer(m_window, timer)) << "timer " << timer;
    EXPECT_EQ(g_pSongUI->m_crossfaderHighlight, 0) << "nothing would end it";
    EXPECT_EQ(g_bMacroTimerArmed, 0);
}

// Alt with an arrow moves to the next multiple of 25 instead of adding 25: from 60 a step right
// gives 75, not 85, and the next gives 100. Going left it stops at 0, which the repeated last row
// checks.
TEST_F(RemixRoomProcTest, SliderKeysStepTheSelectedControl)
{
    LoadTone(0);
    g_pSong->SetCurrentDeck(0);
    g_pSongUI->m_sliderMode = 2;  // volume
    g_pSong->SetVolume(60, 1, CSong::kDeckMeansCurrent);
    const struct {
        UINT key;
        bool alt;
        int volume;
    } rows[] = {{VK_RIGHT, true, 75}, {VK_RIGHT, true, 100}, {VK_LEFT, true, 75}, {VK_LEFT, true, 50},
                {VK_LEFT, true, 25},  {VK_LEFT, true, 0},    {VK_LEFT, true, 0}};
    for (const auto& row : rows) {
        SendKey(row.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, row.key);
        EXPECT_EQ(g_pSong->GetDeckVolume(0), row.volume);
    }
}

TEST_F(RemixRoomProcTest, PlayWithoutTracksSaysSoAndStaysStopped)
{
    SendKey(WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(g_pSong->IsPlaying());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You must load at least one track before playing."});
}

// Enter starts the song either way; what has been recorded decides whether it waits for a deck or
// plays back at once.
TEST_F(RemixRoomProcTest, EnterWaitsForTheFirstTriggerOrPlaysTheRecordedPerformance)
{
    LoadTone(0);
    SendKey(WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(g_pSong->IsPlaying());
    EXPECT_TRUE(g_pSong->IsWaitingForTrigger()) << "nothing recorded: the clock waits for a deck";
    SendKey(WM_KEYDOWN, VK_ESCAPE);
    SendKey(WM_KEYUP, VK_ESCAPE);
    ASSERT_FALSE(g_pSong->IsPlaying());
    // Gives the song two events on deck 0, at 0 and 960, so the second Enter has a performance to
    // play.
    RecordDeckEvents({{0, 0}, {0, 960}});
    SendKey(WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(g_pSong->IsPlaying());
    EXPECT_FALSE(g_pSong->IsWaitingForTrigger());
    EXPECT_TRUE(g_pSong->m_modeBits & kModePlayBack) << "the recorded performance plays";
}

TEST_F(RemixRoomProcTest, TheCreditsScreenTakesOnlyBackspace)
{
    // With a track loaded Enter could really start the song, so staying stopped shows that the
    // credits screen ignored the key.
    LoadTone(0);
    g_pSongUI->m_room = kRoomCredits;
    SendKey(WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(g_pSong->IsPlaying());
    SendKey(WM_KEYDOWN, VK_BACK);
    EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
}

}  // namespace
}  // namespace roomtest
