// Live scratching from the rings and the mouse, on the real scratch
// controller and song, with the cursor and the buttons held by the test.
#include <gtest/gtest.h>

#include <cmath>

#include "mixer/ScratchController.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomServices.h"
#include "rooms/ScratchRing.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

struct RingRow {
    LONG position, delta, pulses;
    bool reversed;
    LONG next;
    double fraction;
};

TEST(ScratchRingTest, PositionStaysWithinThePulsesAndTheFractionFollowsTheTurn)
{
    const RingRow rows[] = {
        {100, 25, 1000, false, 125, 0.125},    // forward
        {100, -25, 1000, false, 75, -0.075},   // back: negative
        {990, 25, 1000, false, 15, 0.015},     // wraps past the end
        {10, -25, 1000, false, 985, -0.985},   // wraps below 0
        {100, 25, 1000, true, 125, -0.125},    // a reversed side mirrors the fraction
        {100, -25, 1000, true, 75, 0.075},
        {100, 3500, 1000, false, 600, 0.6},    // more than a whole buffer at once
        {100, -3500, 1000, false, 600, -0.6},
        {990, 10, 1000, false, 1000, 1.0},     // the end itself is kept
        {100, 25, 0, false, 0, 0.0},           // no pulses: nothing
        {100, 25, -5, false, 0, 0.0},
    };
    for (const RingRow& r : rows) {
        const LONG next = TurnRing(r.position, r.delta, r.pulses);
        EXPECT_EQ(next, r.next) << r.position << " + " << r.delta << " of " << r.pulses;
        if (r.pulses > 0) {
            const double fraction = RingFraction(next, r.delta, r.pulses, r.reversed);
            EXPECT_DOUBLE_EQ(fraction, r.fraction) << r.position << " + " << r.delta;
            EXPECT_LE(std::abs(fraction), 1.0);
        }
    }
}

class ScratchInputTest : public RoomHarness {
protected:
    void Play()
    {
        LoadTone(0);
        LoadTone(8);
        ASSERT_EQ(StartPlayback(0), 1);
        g_pSong->SetPlatterTrack(0);
        g_pSong->SetPlatterTrack(8);
        ASSERT_TRUE(g_ScratchController.AreBuffersReady());
        ASSERT_TRUE(g_pSong->GetPlatterBTrack()->IsLoaded());
        ASSERT_TRUE(g_pSong->GetPlatterATrack()->IsLoaded());
        ASSERT_EQ(IsScratchInputAllowed(), 1);
    }
    void SetPulses(LONG pulses)
    {
        ScratchSettings settings = g_ScratchController.GetSettings();
        settings.pulsesPerBuffer = pulses;
        g_ScratchController.SetSettings(settings);
    }
};

TEST_F(ScratchInputTest, RingsStartAScratchOnlyFromThreePulses)
{
    Play();
    JoystickScratch(0, 1, 0);
    JoystickScratch(0, 2, -2);
    EXPECT_FALSE(g_ScratchController.IsScratching(0));
    EXPECT_FALSE(g_ScratchController.IsScratching(1));
    JoystickScratch(0, 3, 0);
    EXPECT_TRUE(g_ScratchController.IsScratching(0));
    EXPECT_FALSE(g_ScratchController.IsScratching(1));
    JoystickScratch(0, 0, -3);
    EXPECT_TRUE(g_ScratchController.IsScratching(1));
    // Once engaged, single pulses move the record.
    JoystickScratch(0, 1, 0);
    JoystickScratch(0, -1, 0);
    EXPECT_TRUE(g_ScratchController.IsScratching(0));
    ReleaseScratchSide(0);
    EXPECT_FALSE(g_ScratchController.IsScratching(0));
}

TEST_F(ScratchInputTest, RingsWithoutPulsesDoNothing)
{
    Play();
    SetPulses(0);
    JoystickScratch(0, 50, -50);
    EXPECT_FALSE(g_ScratchController.IsScratching(0));
    EXPECT_FALSE(g_ScratchController.IsScratching(1));
}

TEST_F(ScratchInputTest, RingsRestWhileAPerformanceIsReplayed)
{
    LoadTone(8);
    RecordDeckEvents({{8, 0}, {8, 4000}});
    boxes.clear();
    answers.push_back(IDYES);
    ASSERT_EQ(StartPlayback(0), 1);
    RecordDeckEvents({{8, 0}, {8, 4000}});  // the replayed take, not being recorded
    g_pSong->m_modeBits = kModePlayBack;
    JoystickScratch(0, 10, 0);
    EXPECT_FALSE(g_ScratchController.IsScratching(0));
}

// Settings from a .scratch file or a recorded event, and rings and a
// cursor far beyond what a controller and a screen give: the platter the
// controller plays from stays within its buffer.
TEST_F(ScratchInputTest, HostileRingsAndCursorKeepThePlatterInItsBuffer)
{
    Play();
    for (LONG pulses : {0x7FFFFFFF, 1, -7}) {
        SetPulses(pulses);
        for (int i = 0; i < 4; ++i) JoystickScratch(0, 32767, -32768);
        for (int side : {0, 1}) EXPECT_LE(std::abs(g_ScratchController.GetDeckState(side).platter), 1.0) << pulses;
    }
    ReleaseScratchSide(0);
    ReleaseScratchSide(1);
    Hold(VK_LBUTTON);
    PlaceCursor(100, 200);
    MouseScratch(m_window, 1);
    for (int x : {-100000, 1000000, -1000000, 5000000}) {
        PlaceCursor(x, 5);
        MouseScratch(m_window, 0);
        EXPECT_LE(std::abs(g_ScratchController.GetDeckState(0).platter), 1.0) << x;
    }
    Release(VK_LBUTTON);
    MouseScratch(m_window, 0);
}

struct AllowedRow {
    bool uiReady, playing, blank, recording, punch, inRange, scratchRecording;
    int allowed;
};

TEST_F(ScratchInputTest, WhenLiveScratchingMayAct)
{
    const AllowedRow rows[] = {
        {0, 1, 1, 0, 0, 0, 0, 0},  // the room is not ready
        {1, 0, 1, 0, 0, 0, 0, 0},  // stopped
        {1, 1, 1, 0, 0, 0, 0, 1},  // a blank performance
        {1, 1, 1, 0, 1, 0, 0, 1},  // ...whatever the punch says
        {1, 1, 0, 0, 0, 0, 1, 0},  // a performance replayed
        {1, 1, 0, 1, 0, 0, 0, 1},  // recording without a punch
        {1, 1, 0, 1, 1, 1, 1, 1},  // recording in the punch, scratches recorded
        {1, 1, 0, 1, 1, 1, 0, 0},  // ...scratches not recorded
        {1, 1, 0, 1, 1, 0, 1, 0},  // recording outside the punch
    };
    for (const AllowedRow& row : rows) {
        g_bUIReady = row.uiReady;
        g_pSong->m_playing = row.playing;
        g_pSong->m_clockStart = Now() - 1000;
        g_pSong->GetSession(0).Clear();
        if (!row.blank) RecordDeckEvents({{0, 0}, {0, 2000}});
        g_pSong->m_modeBits = row.recording ? kModePlayBack | kModeRecord : kModePlayBack;
        g_pSong->m_punchArmed = row.punch;
        const DWORD tick = g_pSong->GetCurrentTick();
        g_pSong->m_punchIn = row.inRange ? 0 : tick + 10000;
        g_pSong->m_punchOut = row.inRange ? tick + 10000 : tick + 20000;
        g_pSong->m_punchScratch = row.scratchRecording;
        EXPECT_EQ(IsScratchInputAllowed(), row.allowed)
            << row.uiReady << row.playing << row.blank << row.recording << row.punch << row.inRange
            << row.scratchRecording;
    }
    g_pSong->m_playing = 0;
    g_pSong->m_punchArmed = 0;
    g_pSong->GetSession(0).Clear();
}

TEST_F(ScratchInputTest, MouseDragLeftOfTheGrabPointPinsTheCursorThere)
{
    Play();
    const int width = GetSystemMetrics(SM_CXSCREEN);
    Hold(VK_LBUTTON);
    PlaceCursor(width * 3 / 4, 300);
    MouseScratch(m_window, 1);
    EXPECT_FALSE(g_ScratchController.IsScratching(1)) << "the press alone waits";
    PlaceCursor(width * 3 / 4 + 20, 302);
    MouseScratch(m_window, 0);
    ASSERT_TRUE(g_ScratchController.IsScratching(1)) << "the right half scratches platter A";
    const POINT grab = Cursor();
    PlaceCursor(grab.x + 30, grab.y);
    MouseScratch(m_window, 0);
    EXPECT_EQ(Cursor().x, grab.x + 30);
    PlaceCursor(grab.x - 50, grab.y + 8);
    MouseScratch(m_window, 0);
    EXPECT_EQ(Cursor().x, grab.x) << "pinned to the grab point";
    EXPECT_EQ(Cursor().y, grab.y);
    EXPECT_TRUE(g_ScratchController.IsScratching(1));
    Release(VK_LBUTTON);
    MouseScratch(m_window, 0);
    EXPECT_FALSE(g_ScratchController.IsScratching(1)) << "the button up lets go";
}

TEST_F(ScratchInputTest, MouseLeftHalfScratchesPlatterB)
{
    Play();
    Hold(VK_LBUTTON);
    PlaceCursor(100, 200);
    MouseScratch(m_window, 1);
    PlaceCursor(90, 200);
    MouseScratch(m_window, 0);
    EXPECT_TRUE(g_ScratchController.IsScratching(0));
    EXPECT_FALSE(g_ScratchController.IsScratching(1));
}

// A click on a turntable without a drag, and a press the song stopped
// under: the free mouse moving afterwards must not scratch.
TEST_F(ScratchInputTest, MouseMovesAfterAClickWithoutADragScratchNothing)
{
    Play();
    Hold(VK_LBUTTON);
    PlaceCursor(100, 200);
    MouseScratch(m_window, 1);
    Release(VK_LBUTTON);
    MouseScratch(m_window, 0);
    PlaceCursor(140, 200);
    MouseScratch(m_window, 0);
    EXPECT_FALSE(g_ScratchController.IsScratching(0)) << "released without a move";

    Hold(VK_LBUTTON);
    MouseScratch(m_window, 1);
    Release(VK_LBUTTON);
    g_pSong->Stop();
    MouseScratch(m_window, 0);
    ASSERT_EQ(StartPlayback(0), 1);
    PlaceCursor(180, 200);
    MouseScratch(m_window, 0);
    EXPECT_FALSE(g_ScratchController.IsScratching(0)) << "pressed before the song stopped";

    // A press that is dragged still scratches.
    Hold(VK_LBUTTON);
    MouseScratch(m_window, 1);
    PlaceCursor(220, 200);
    MouseScratch(m_window, 0);
    EXPECT_TRUE(g_ScratchController.IsScratching(0));
    Release(VK_LBUTTON);
    MouseScratch(m_window, 0);
    g_pSong->Stop();
}

TEST_F(ScratchInputTest, DefaultScratchSettingsComeFromThePreferences)
{
    LoadDefaultScratchSettings();
    ASSERT_EQ(Shell().scratchSettingsLoaded.size(), 1u);
    EXPECT_EQ(Shell().scratchSettingsLoaded[0], "Default.scratch");
}

}  // namespace
}  // namespace roomtest
