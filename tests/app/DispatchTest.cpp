// MainWndProc and the idle pass against recording stand-in rooms.
#include <windows.h>

#include <string>

#include "app/MainWnd.h"
#include "app/Requests.h"
#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "tests/app/FakeRooms.h"
#include "tests/app/ShellFixture.h"

namespace {

using Rooms = std::vector<std::string>;

class RoomDispatch : public ShellFixture {};

// Codes 0, 2 and 3 share the remix procedure, while 1, 7 and 9 reach none. Dispatch passes a
// room's own result back, so kRoomResult against 0 confirms separately what the recorded calls
// show.
TEST_F(RoomDispatch, EachRoomCodeReachesItsProcedureAndOthersNone)
{
    const struct {
        int room;
        const char* procedure;  // null: not dispatched
    } cases[] = {{0, "remix"},     {2, "remix"},   {3, "remix"}, {4, "recording"}, {5, "fx"},
                 {6, "control"},   {8, "editor"},  {1, nullptr}, {7, nullptr},     {9, nullptr}};
    for (const auto& c : cases) {
        fakerooms::Reset();
        EnterRoom(c.room);
        const int result = Dispatch(WM_KEYDOWN, 'A');
        if (c.procedure) {
            EXPECT_EQ(RoomsThatGot(WM_KEYDOWN), Rooms{c.procedure}) << "room " << c.room;
            EXPECT_EQ(result, fakerooms::kRoomResult) << "room " << c.room;
        } else {
            EXPECT_TRUE(RoomsThatGot(WM_KEYDOWN).empty()) << "room " << c.room;
            EXPECT_EQ(result, 0) << "room " << c.room;
        }
    }
}

// Only one flag is cleared in each round and it is set again at the end, so each of the three has
// to hold messages back by itself, both through the main window and through RoomTimerProc.
TEST_F(RoomDispatch, RoomsGetNothingBeforeTheyAreReadyOrWithoutASongOrGraphics)
{
    BOOL* const flags[] = {&g_bRoomsReady, &g_bHaveSong, &g_bGraphicsLoaded};
    for (BOOL* flag : flags) {
        fakerooms::Reset();
        *flag = FALSE;
        EXPECT_EQ(Dispatch(WM_KEYDOWN, 'A'), 0);
        EXPECT_EQ(RoomTimerProc(m_window, WM_TIMER, 1234, 0), 0);
        EXPECT_TRUE(fakerooms::RoomCalls().empty());
        *flag = TRUE;
    }
}

TEST_F(RoomDispatch, TheLoadRequestIsTakenBeforeTheRoomsAreReady)
{
    g_bRoomsReady = g_bGraphicsLoaded = FALSE;  // still starting: nothing is drawn
    // The path travels as the text of a window whose handle is in lParam; this hidden STATIC
    // window plays the sender. It has to outlive the Dispatch call, because the handle means
    // nothing once it is destroyed.
    HWND text = CreateWindowExA(0, "STATIC", "C:\\Mixes\\Forwarded.mix", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                nullptr, nullptr);
    Dispatch(RegisterWindowMessageA(kLoadMixRequest), 0, (LPARAM)text);
    DestroyWindow(text);
    EXPECT_EQ(fakerooms::LoadedMixes(), Rooms{"C:\\Mixes\\Forwarded.mix"});
    EXPECT_TRUE(fakerooms::RoomCalls().empty());
}

TEST_F(RoomDispatch, OptionsRequestWaitsForTheRooms)
{
    const UINT options = RegisterWindowMessageA(kOptionsRequest);
    g_bRoomsReady = FALSE;
    Dispatch(options);
    EXPECT_FALSE(Called("ShowOptions"));
}

// The room must record exactly one call for each id, with the id unchanged in wParam: a timer the
// shell acts on is neither swallowed nor delivered twice.
TEST_F(RoomDispatch, ShellTimersRunTheirOwnStepThenReachTheRoomLikeEveryOtherTimer)
{
    EnterRoom(kRoomFxStudio);
    for (UINT_PTR timer : {UINT_PTR(98), UINT_PTR(99), UINT_PTR(1113), UINT_PTR(4321)}) {
        fakerooms::Reset();
        Dispatch(WM_TIMER, timer);
        ASSERT_EQ(fakerooms::RoomCalls().size(), 1u) << timer;
        EXPECT_EQ(fakerooms::RoomCalls()[0].wParam, timer);
    }
}

TEST_F(RoomDispatch, PowerEventsWithASongPlaying)
{
    EnterRoom(kRoomFxStudio);
    m_song->m_playing = 1;
    EXPECT_EQ(Dispatch(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND), 1);  // suspend allowed
    EXPECT_EQ(m_song->m_playing, 0);
    EXPECT_TRUE(fakerooms::RoomCalls().empty());

    EXPECT_EQ(Dispatch(WM_POWERBROADCAST, PBT_APMSUSPEND), 0);
    EXPECT_TRUE(Called("StopInputMonitoring"));
    EXPECT_TRUE(fakerooms::RoomCalls().empty());

    // Resumed: the surfaces come back (the renderer here has none, so the
    // box says so), the room is drawn again, then it gets the message.
    Dispatch(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
    EXPECT_EQ(m_boxes, Rooms{"Error restoring graphics."});
    EXPECT_TRUE(Called("RestoreRoomScreens"));
    EXPECT_TRUE(Called("ShowFxRoom"));
    // Nothing is reset between the three power events, so a single entry here also shows that
    // neither the query nor the suspend got through to the room.
    EXPECT_EQ(RoomsThatGot(WM_POWERBROADCAST), Rooms{"fx"});
}

TEST_F(RoomDispatch, ActivationRepaintsTheRoomOnlyWithASong)
{
    EnterRoom(kRoomEditingStudio);
    // wParam is 1 when the application becomes active and 0 when it loses activation.
    EXPECT_EQ(Dispatch(WM_ACTIVATEAPP, 1), 0);
    EXPECT_FALSE(Called("PrepareEditorRoom")) << "a repaint keeps the undo stack";
    EXPECT_TRUE(Called("ShowEditorRoom"));
    EXPECT_TRUE(RoomsThatGot(WM_ACTIVATEAPP).empty());

    fakerooms::Reset();
    EnterRoom(kRoomRecordingStudio);
    EXPECT_EQ(Dispatch(WM_ACTIVATEAPP, 0), 0);
    EXPECT_TRUE(Called("StopTrackPreview"));
    EXPECT_TRUE(Called("StopInputMonitoring"));

    fakerooms::Reset();
    g_bHaveSong = FALSE;
    EXPECT_EQ(Dispatch(WM_ACTIVATEAPP, 1), 0);
    // Checks Calls() and not just RoomCalls(): without a song the shell must not redraw the room
    // or stop a preview either.
    EXPECT_TRUE(fakerooms::Calls().empty());
    g_bHaveSong = TRUE;
}

TEST_F(RoomDispatch, IdlePassByRoom)
{
    EnterRoom(kRoomFxStudio);
    EXPECT_EQ(StudioIdle(), 0);  // the framework waits for the next message
    EnterRoom(kRoomEditingStudio);
    // A result of 1 asks for another idle pass, so the timeline keeps updating even when no
    // message arrives.
    EXPECT_EQ(StudioIdle(), 1);
    EXPECT_TRUE(Called("TimelineUpdate"));
}

// The idle pass posts the key instead of restarting the mix directly. PeekMessageA finds it only
// because it waits in the window's queue, and PM_REMOVE takes it out without dispatching it, so
// nothing actually starts playing here.
TEST_F(RoomDispatch, AStoppedLoopingMixIsRestartedByAnEnterKey)
{
    EnterRoom(kRoomControlRoom);
    m_song->m_loopMix = 1;
    StudioIdle();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, m_window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (WPARAM)VK_RETURN);
}

TEST_F(RoomDispatch, CommandLineMixIsKeptWhenTheUserCancelsTheSaveQuestion)
{
    g_bGraphicsLoaded = FALSE;  // this renderer has no screen to draw on
    m_song->m_modified = 1;
    fakerooms::SetNewMixResult(1, /*keepsSong=*/true);
    strcpy(g_szCmdLineMix, "C:\\Mixes\\Next.mix");
    EXPECT_EQ(OpenCommandLineDocument(), 1);
    EXPECT_TRUE(fakerooms::LoadedMixes().empty());
    EXPECT_EQ(m_song->m_modified, 1);

    fakerooms::SetNewMixResult(1, false);
    strcpy(g_szCmdLineMix, "C:\\Mixes\\Next.mix");
    EXPECT_EQ(OpenCommandLineDocument(), 1);
    EXPECT_EQ(fakerooms::LoadedMixes(), Rooms{"C:\\Mixes\\Next.mix"});
    // Used once: a second call opens nothing.
    EXPECT_EQ(OpenCommandLineDocument(), 0);
    EXPECT_EQ(fakerooms::LoadedMixes().size(), 1u);
}

}  // namespace

namespace {

TEST_F(RoomDispatch, ALoadRequestWithoutADocumentOpensNothing)
{
    g_bGraphicsLoaded = FALSE;
    HWND text = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    Dispatch(RegisterWindowMessageA(kLoadMixRequest), 0, (LPARAM)text);
    DestroyWindow(text);
    // An empty text has to be dropped before the new-mix step, or the current song could be given
    // up with nothing to replace it. That is why the new-mix count and the failure report are
    // checked as well as the loads.
    EXPECT_TRUE(fakerooms::LoadedMixes().empty());
    EXPECT_EQ(fakerooms::NewMixCalls(), 0);
    EXPECT_FALSE(Called("ReportTrackLoadFailure"));
}

}  // namespace

namespace {

// What another process forwards is not to be trusted: a text longer than any
// path, one that names no mix, a handle that is no window.
TEST_F(RoomDispatch, AHostileForwardOpensNothingAndAFullLengthMixOpens)
{
    g_bGraphicsLoaded = FALSE;
    // 3 characters for the drive, 252 for the name and 4 for the extension make 259, which with
    // the closing zero fills MAX_PATH (260). The 5,007-character text in the table must be refused
    // outright, not shortened and opened.
    const std::string fullLength = "C:\\" + std::string(252, 'm') + ".mix";  // 259 characters
    const struct {
        std::string text;
        bool window;
        Rooms loaded;
    } cases[] = {
        {"C:\\" + std::string(5000, 'x') + ".mix", true, {}},
        {"C:\\Notes\\Party.txt", true, {}},
        {"", false, {}},
        {fullLength, true, {fullLength}},
    };
    for (const auto& c : cases) {
        fakerooms::Reset();
        // The case without a window passes a made-up handle value, so there is no text to read and
        // nothing to destroy afterwards.
        HWND text = c.window ? CreateWindowExA(0, "STATIC", c.text.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                               nullptr, nullptr)
                             : (HWND)(LONG_PTR)0x7FFF1234;
        Dispatch(RegisterWindowMessageA(kLoadMixRequest), 0, (LPARAM)text);
        if (c.window) DestroyWindow(text);
        // A failure prints the length, since the text itself can run to thousands of characters.
        EXPECT_EQ(fakerooms::LoadedMixes(), c.loaded) << c.text.size();
        // Refused or opened, a forward must leave no path behind, or a later
        // OpenCommandLineDocument could act on it.
        EXPECT_EQ(g_szCmdLineMix[0], 0);
    }
}

}  // namespace
