// Starting the mix and the record command from the Remixing Studio, through
// the studio's main window and dispatch.
#include <gtest/gtest.h>

#include "model/SessionList.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

// Each test calls the room's start or record command through the harness, then checks the return
// value, the message boxes caught in boxes and the state left in g_pSong. Replies to a question
// must be queued in answers before the call that raises it. LoadTone(0) gives the mix something to
// play, and RecordDeckEvents puts content into session 0, which is what makes a start ask about
// erasing.
const char kLoadSomeTracks[] =
    "You must load some Tracks or a Mix file before you can Play a mix.\nClick on 'Open Mix' to load a Mix file,  or "
    "double-click on a turntable direction to load a Track.";
const char kErasePerformance[] =
    "Before you can play a new mix,\nyour current performance must be erased.\n\nDo you want to erase your current "
    "performance?";

class TransportTest : public RoomHarness {};

TEST_F(TransportTest, NoTracksSaysHowToLoadSome)
{
    EXPECT_EQ(StartPlayback('I'), 0);
    EXPECT_FALSE(g_pSong->IsPlaying());
    // This must be an ASSERT, because the lines below index boxes[0], which does not exist if no
    // box came up.
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{kLoadSomeTracks});
    EXPECT_EQ(boxes[0].type & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_GT(boxes[0].controllerSuspended, 0) << "the controller is quiet while the box is open";
}

TEST_F(TransportTest, StartsOnlyFromTheRemixingStudio)
{
    LoadTone(0);
    // The track is already loaded, so the room alone accounts for the 0 here and the 1 below.
    g_pSongUI->m_room = kRoomControlRoom;
    EXPECT_EQ(StartPlayback(0), 0);
    g_pSongUI->m_room = kRoomRemixingStudio;
    EXPECT_EQ(StartPlayback(0), 1);
    EXPECT_TRUE(g_pSong->IsPlaying());
    EXPECT_EQ(StartPlayback(0), 1) << "already playing";
    // This covers the refused start as well: the wrong room is turned down silently, unlike a
    // missing track.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TransportTest, APerformanceMustBeErasedFirstAndNoKeepsIt)
{
    LoadTone(0);
    RecordDeckEvents({{0, 0}, {0, 960}});
    answers.push_back(IDNO);
    EXPECT_EQ(StartPlayback('I'), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kErasePerformance});
    EXPECT_FALSE(g_pSong->IsPlaying());
    EXPECT_TRUE(g_pSong->GetSession(0).HasContent());

    answers.push_back(IDYES);
    // Session 0 still has its content after the No, so the same question comes up again and takes
    // the new answer.
    EXPECT_EQ(StartPlayback('I'), 1);
    EXPECT_TRUE(g_pSong->IsPlaying());
    EXPECT_TRUE(g_pSong->GetSession(0).IsBlank());
    EXPECT_EQ(g_pSong->m_ignoreNextPress, 1) << "the track key that started it does not trigger its deck too";
}

TEST_F(TransportTest, ErasingForAKeyThatIsNoTrackKeyIgnoresNothing)
{
    LoadTone(0);
    RecordDeckEvents({{0, 0}, {0, 960}});
    answers.push_back(IDYES);
    // Only the key differs from the Yes case above, so the flag depends on which key started the
    // mix.
    EXPECT_EQ(StartPlayback(VK_F1), 1);
    EXPECT_EQ(g_pSong->m_ignoreNextPress, 0);
}

TEST_F(TransportTest, HeldPlattersReachTheRunningSong)
{
    LoadTone(0);
    g_ScratchHoldFlags[0] = g_ScratchHoldFlags[1] = 1;
    ASSERT_EQ(StartPlayback(0), 1);
    // The room's key map turns the keys into the platter touches, which the
    // playing room pushes onto the song's input stack.
    std::vector<int> pressed;
    // Reading from index 0 up to m_inputTop gives the codes in push order, so 102 must come before
    // 103.
    for (int i = 0; i < g_pSong->m_inputTop; ++i)
        if (g_pSong->m_inputKinds[i] == kKeyDown) pressed.push_back(g_pSong->m_inputCodes[i]);
    EXPECT_EQ(pressed, (std::vector<int>{102, 103}));
    EXPECT_EQ(g_ScratchHoldFlags[0], 1);
    EXPECT_EQ(g_ScratchHoldFlags[1], 1);
}

TEST_F(TransportTest, RecordWaitsForTheFirstTrigger)
{
    LoadTone(0);
    RecordDeckEvents({{0, 0}, {0, 960}});
    CSessionList backup;
    g_pBackupPerformance = &backup;
    g_pSong->m_punchAutomation = 0;
    StartPerformanceRecording();
    // The global points at a local list and must be cleared before that list goes out of scope.
    g_pBackupPerformance = nullptr;
    EXPECT_TRUE(backup.HasContent()) << "the performance it replaces is kept for the Editing Studio's undo";
    backup.Clear();
    // Recording over a performance asks nothing, so no answer is queued here.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(g_pSong->IsPlaying());
    EXPECT_TRUE(g_pSong->IsWaitingForTrigger());
    EXPECT_TRUE(g_pSong->m_modeBits & kModeRecord);
}

TEST_F(TransportTest, RecordWithoutTracksSaysSo)
{
    // A non-zero mode beforehand shows that the refused recording clears the bits.
    g_pSong->m_modeBits = kModePlayBack;
    StartPerformanceRecording();
    EXPECT_FALSE(g_pSong->IsPlaying());
    EXPECT_EQ(g_pSong->m_modeBits, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You must load at least one track before recording."});
}

}  // namespace
}  // namespace roomtest
