// The Remixing Studio and the Control Room on a real (Wine and Xvfb) screen
// from the generated skin: clicks at the skin builder's rectangles go
// through the studio's main window, the renderer's hit tests and the room
// procedures; screenshots of the rooms and of the XY pad, idle and active,
// are kept as test artefacts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/EffectPresets.h"
#include "app/MainWindow.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/BubbleHelp.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/QuickBrowse.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "rooms/XYPad.h"
#include "rooms/EditorRoom.h"
#include "tests/rooms/SkinnedRoom.h"

namespace roomtest {
namespace {

// Item id of deck 0's light: adding a deck number gives that deck's light, so kTrackLight + 3 is
// the one that selects deck 3.
constexpr int kTrackLight = kItemLightsState1;
constexpr int kCopyButton = kItemRemixButtonsUp + 13;
constexpr int kPasteButton = kItemRemixButtonsUp + 15;
constexpr int kBackButton = kItemRemixButtonsUp + 5;
constexpr int kPlayButton = kItemRemixButtonsUp + 1;
constexpr int kRemixDoor = kItemControlButtonsUp + 5;
constexpr int kEditorDoor = kItemControlButtonsUp + 7;

// Runs each test on a skinned room with an effect bank of its own, and can read back the inputs
// queued in the song as well as arm the Effects-folder offer.
class RemixScreenTest : public SkinnedRoom {
protected:
    // The bank New Mix has loaded (its slots "Disabled" here) gives way to
    // an empty one whose current slot takes a drag.
    void SetUp() override
    {
        // The base comes first because ScopedEffectBank remembers the bank it finds in
        // g_pDSPPresets and puts that one back at the end.
        SkinnedRoom::SetUp();
        m_effects = std::make_unique<ScopedEffectBank>();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the earlier bank is current again before the base takes the room
        // down.
        m_effects.reset();
        // The flag is a global and would otherwise stay armed for the tests that follow.
        g_bOfferSwevFolder = 0;
        SkinnedRoom::TearDown();
    }
    // Pairs of code and kind for the first m_inputTop entries of the song's queue. Setting
    // m_inputTop to 0 therefore empties the list, which the macro tests use to drop earlier
    // inputs.
    std::vector<std::pair<int, int>> Inputs() const
    {
        std::vector<std::pair<int, int>> inputs;
        for (int i = 0; i < g_pSong->m_inputTop; ++i) inputs.emplace_back(g_pSong->m_inputCodes[i], g_pSong->m_inputKinds[i]);
        return inputs;
    }
    // The Effects-folder offer asks its question as a dialog of its own.
    void ArmEffectsFolderOffer()
    {
        g_bOfferSwevFolder = 1;
        g_bSwevFolderPrompt = 1;
        // A dialog found after this call was opened by what the test did since.
        dialogs.clear();
    }

    std::unique_ptr<ScopedEffectBank> m_effects;
};

TEST_F(RemixScreenTest, PaintsTheRemixingStudioWithTracksAndASelection)
{
    LoadTone(0, "Bass Loop");
    LoadTone(3, "Drums");
    LoadTone(9, "Pad");
    g_pSong->m_title = "Rooms Smoke";
    m_ui->ShowRemixRoom();
    SelectTrack(3);
    m_ui->DrawMixName();
    EXPECT_GT(KeepScreenshot("remix-studio.png", CaptureSkin()), 20) << "the skin was drawn, not an empty screen";
    EXPECT_EQ(m_ui->m_room, kRoomRemixingStudio);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RemixScreenTest, ClicksSelectCopyAndPasteATrackThenLeaveForTheControlRoom)
{
    LoadTone(3, "Drums");
    m_ui->ShowRemixRoom();
    // The copy takes the track of the current deck, so the light of deck 3 has to be clicked
    // before the copy button, and the light of deck 5 before the paste.
    Click(Centre(kTrackLight + 3));
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 3);
    Click(Centre(kCopyButton));
    ASSERT_NE(ClipboardTrack(), nullptr) << ::testing::PrintToString(BoxTexts());
    Click(Centre(kTrackLight + 5));
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 5);
    Click(Centre(kPasteButton));
    EXPECT_FALSE(g_pSong->IsDeckTrackEmpty(5));
    EXPECT_STREQ(g_pSong->GetDeckTrack(5)->GetTitle(), "Drums");
    Click(Centre(kBackButton));
    EXPECT_EQ(m_ui->m_room, kRoomControlRoom);
    EXPECT_GT(KeepScreenshot("control-room.png", CaptureSkin()), 10);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(RemixScreenTest, ThePlayButtonStartsTheMixWaitingForTheFirstTrigger)
{
    LoadTone(0);
    m_ui->ShowRemixRoom();
    Click(Centre(kPlayButton));
    EXPECT_TRUE(g_pSong->IsPlaying());
    EXPECT_TRUE(g_pSong->IsWaitingForTrigger());
}

TEST_F(RemixScreenTest, AMacroLetGoEarlyRecallsItsSnapshotAndStoresNothing)
{
    LoadTone(0);
    m_ui->ShowRemixRoom();
    ASSERT_EQ(StartPlayback(0), 1);
    // Emptied after the start, so that the list below holds just what the macro's press and
    // release queue.
    g_pSong->m_inputTop = 0;
    const POINT macro3 = Centre(kItemMacrosUp + 2);
    Mouse(WM_LBUTTONDOWN, macro3, MK_LBUTTON);
    EXPECT_EQ(g_bMacroTimerArmed, 1) << "held: the snapshot is stored after a second";
    EXPECT_EQ(g_nMacroIndex, 2);
    Mouse(WM_LBUTTONUP, macro3);
    // The queued code is 34 plus the macro's index: index 2 gives 36, and the first macro gives 34
    // in the next test.
    EXPECT_EQ(Inputs(), (std::vector<std::pair<int, int>>{{36, kKeyDown}})) << "recall of snapshot 3";
    EXPECT_EQ(g_bMacroTimerArmed, 0) << "the hold ends with the release";
}

TEST_F(RemixScreenTest, AMacroPressedWhileStoppedStartsTheMixAndItsReleaseRecalls)
{
    LoadTone(0);
    m_ui->ShowRemixRoom();
    const POINT macro1 = Centre(kItemMacrosUp);
    Mouse(WM_LBUTTONDOWN, macro1, MK_LBUTTON);
    ASSERT_TRUE(g_pSong->IsPlaying());
    // Cleared between press and release: the press has started the mix, and the check is about
    // what the release adds.
    g_pSong->m_inputTop = 0;
    Mouse(WM_LBUTTONUP, macro1);
    EXPECT_EQ(Inputs(), (std::vector<std::pair<int, int>>{{34, kKeyDown}}));
}

TEST_F(RemixScreenTest, TheControlRoomsDoorsOfferTheEffectsFolderButCtrlEDoesNot)
{
    m_ui->ShowControlRoom();
    ArmEffectsFolderOffer();
    // Gives the undo stack an entry, so that a depth of 0 afterwards shows that entering the
    // Editing Studio emptied it.
    PushEditorUndo();
    // The key message carries no modifier; Control is seen through the held-key set, and is let go
    // again before the clicks below.
    Hold(VK_CONTROL);
    SendKey(WM_KEYDOWN, 'E');
    Release(VK_CONTROL);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(EditorUndoDepth(), 0) << "the Editing Studio was prepared";
    ResetShellFakes();
    m_ui->ShowControlRoom();
    PushEditorUndo();
    Click(Centre(kEditorDoor));
    EXPECT_EQ(EditorUndoDepth(), 0) << "the Editing Studio was prepared";
    EXPECT_FALSE(dialogs.empty()) << "the door offers the Effects folder";
    m_ui->ShowControlRoom();
    ArmEffectsFolderOffer();
    Click(Centre(kRemixDoor));
    EXPECT_EQ(m_ui->m_room, kRoomRemixingStudio);
    EXPECT_FALSE(dialogs.empty());
}

TEST_F(RemixScreenTest, ARightClickInTheControlRoomRunsNothing)
{
    m_ui->ShowControlRoom();
    const POINT door = Centre(kRemixDoor);
    Mouse(WM_RBUTTONDOWN, door, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, door);
    EXPECT_EQ(m_ui->m_room, kRoomControlRoom);
    // A left release without a press: had the right click left the door marked as pressed, this
    // would walk through it.
    Mouse(WM_LBUTTONUP, door);
    EXPECT_EQ(m_ui->m_room, kRoomControlRoom) << "the right click left no pending button";
}

TEST_F(RemixScreenTest, ARightClickOnATrackLightOpensItsPopupWhileStoppedAndSelectsWhilePlaying)
{
    LoadTone(0);
    m_ui->ShowRemixRoom();
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    g_pSong->m_prefs.m_folders[4] = folder;
    std::vector<POINT> shown;
    // Notes where the popup would open and returns 0, for no item chosen, so no modal menu loop
    // holds up the test.
    Rooms().trackPopupMenu = [&shown](HMENU, UINT, int x, int y, HWND) {
        shown.push_back({x, y});
        return 0;
    };
    const POINT light4 = Centre(kTrackLight + 4);
    Mouse(WM_RBUTTONDOWN, light4, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, light4);
    ASSERT_EQ(shown.size(), 1u);
    POINT corner{ItemRect(kTrackLight + 4).right, ItemRect(kTrackLight + 4).top};
    // The popup is placed in screen coordinates, while the item rectangles are in those of the
    // window.
    ClientToScreen(m_window, &corner);
    EXPECT_EQ(shown[0].x, corner.x) << "at the light's top-right corner";
    EXPECT_EQ(shown[0].y, corner.y);
    EXPECT_EQ(g_nQuickBrowseDeck, 4);
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 4);
    // Still set although the fake menu has already returned; the next click is what clears it.
    EXPECT_EQ(g_bPopupMenuOpen, 1);
    // The click that ends the popup does nothing else.
    Click(Centre(kTrackLight + 0));
    EXPECT_EQ(g_bPopupMenuOpen, 0);
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 4);

    ASSERT_EQ(StartPlayback(0), 1);
    const POINT light2 = Centre(kTrackLight + 2);
    Mouse(WM_RBUTTONDOWN, light2, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, light2);
    EXPECT_EQ(shown.size(), 1u) << "no popup while playing";
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 2);
}

TEST_F(RemixScreenTest, RestingOnATrackLightNamesItsTrackWhileStopped)
{
    CBubbleHelp bubbles(SkinFile("ehelp.txt").c_str());
    CBubbleHelp* previous = g_pBubbleHelp;
    // The bubble help lives on this test's stack, so the global pointer has to be put back before
    // the test ends.
    g_pBubbleHelp = &bubbles;
    CTrk* drums = LoadTone(3, "Drums");
    m_ui->ShowRemixRoom();
    Mouse(WM_MOUSEMOVE, Centre(kTrackLight + 3));
    EXPECT_EQ(g_nQuickBrowseDeck, 3);
    EXPECT_EQ(g_pCurrentTrack, drums);
    EXPECT_STREQ(bubbles.GetText(), " Drums ");
    EXPECT_STREQ(bubbles.GetKey(), "hlpx_track_indicator_lights");
    EXPECT_TRUE(bubbles.IsArmed());
    // Deck 6 is empty, so the text is the general hint instead of a track title.
    Mouse(WM_MOUSEMOVE, Centre(kTrackLight + 6));
    EXPECT_EQ(g_nQuickBrowseDeck, 6);
    EXPECT_STREQ(bubbles.GetText(), "Double-click to load or preview a track.\nRight-click to quick-browse.");
    ASSERT_EQ(StartPlayback(0), 1);
    Mouse(WM_MOUSEMOVE, Centre(kTrackLight + 3));
    // The 6 is left from the move made while stopped; a light that still answered would have set
    // 3.
    EXPECT_EQ(g_nQuickBrowseDeck, 6) << "while playing the lights name nothing";
    bubbles.HideBubble();
    g_pBubbleHelp = previous;
}

TEST_F(RemixScreenTest, TheXYPadShowsItsCrosshairIdleAndItsBallWhenDriven)
{
    LoadTone(0, "Bass Loop");
    m_ui->ShowRemixRoom();
    CXYPad* pad = m_ui->m_pXYPad;
    ASSERT_NE(pad, nullptr) << "the room makes its pad when first shown";
    const XYRect area = pad->GetRect();
    const POINT origin = m_ui->GetOrigin();
    EXPECT_EQ(area.left, origin.x + 103);
    EXPECT_EQ(area.top, origin.y + 303);
    EXPECT_EQ(area.right - area.left, 109);
    EXPECT_EQ(area.bottom - area.top, 54);
    pad->Paint();
    const std::vector<DWORD> idle = CaptureSkin();
    EXPECT_GT(KeepScreenshot("xy-pad-idle.png", idle), 20);

    pad->BeginDrag(area.left + 20, area.top + 10);
    ASSERT_EQ(pad->IsActive(), 1);
    // Given as shares of the full screen, a fifth across and four fifths down, so the target does
    // not depend on the test screen's size.
    pad->MoveTo(GetSystemMetrics(SM_CXFULLSCREEN) / 5, GetSystemMetrics(SM_CYFULLSCREEN) * 4 / 5);
    const std::vector<DWORD> active = CaptureSkin();
    EXPECT_GT(KeepScreenshot("xy-pad-active.png", active), 20);
    // The pad's pixels differ between the two pictures, nothing else does.
    int padChanges = 0, elsewhere = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (idle[y * 640 + x] == active[y * 640 + x]) continue;
            // The pad's rectangle in skin coordinates, right and bottom excluded: 103 + 109 = 212
            // and 303 + 54 = 357.
            const bool inPad = x >= 103 && x < 212 && y >= 303 && y < 357;
            ++(inPad ? padChanges : elsewhere);
        }
    EXPECT_GT(padChanges, 100);
    EXPECT_EQ(elsewhere, 0);
    pad->EndDrag();
    EXPECT_EQ(pad->IsActive(), 0);
}

TEST_F(RemixScreenTest, ReenteringTheRoomShowsTheSamePadIdle)
{
    m_ui->ShowRemixRoom();
    CXYPad* pad = m_ui->m_pXYPad;
    ASSERT_NE(pad, nullptr);
    // The drag is not ended here, so the first change of room has to end it; the second visit
    // shows that an idle pad stays idle.
    pad->BeginDrag(pad->GetRect().left + 5, pad->GetRect().top + 5);
    ASSERT_EQ(pad->IsActive(), 1);
    for (int visit = 0; visit < 2; ++visit) {
        m_ui->ShowControlRoom();
        m_ui->ShowRemixRoom();
        EXPECT_EQ(m_ui->m_pXYPad, pad) << "made once";
        EXPECT_EQ(pad->IsActive(), 0) << "idle again";
        EXPECT_NE(GetCapture(), m_window);
    }
}

TEST_F(RemixScreenTest, ADoubleClickOnThePadWhileTheMixWaitsLeavesNoDragBehind)
{
    LoadTone(0);
    m_ui->ShowRemixRoom();
    CXYPad* pad = m_ui->m_pXYPad;
    ASSERT_NE(pad, nullptr);
    Click(Centre(kPlayButton));
    ASSERT_TRUE(g_pSong->IsWaitingForTrigger());
    const XYRect area = pad->GetRect();
    const POINT inPad{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    // The order in which Windows reports a double click: press, release, double click in place of
    // the second press, release.
    Mouse(WM_LBUTTONDOWN, inPad, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, inPad);
    Mouse(WM_LBUTTONDBLCLK, inPad, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, inPad);
    EXPECT_EQ(pad->IsActive(), 0) << "the release ends whatever the press began";
    EXPECT_NE(GetCapture(), m_window);
    EXPECT_FALSE(g_pDSPPresets->IsEffectOn());
    // Once the clock runs the double click drags as a press does.
    SendKey(WM_KEYDOWN, 'I');
    g_pSong->Update();
    ASSERT_TRUE(g_pSong->IsClockRunning());
    // No plain press comes before it, so the drag can only stem from the double-click message.
    Mouse(WM_LBUTTONDBLCLK, inPad, MK_LBUTTON);
    EXPECT_EQ(pad->IsActive(), 1);
    Mouse(WM_LBUTTONUP, inPad);
    EXPECT_EQ(pad->IsActive(), 0);
}

}  // namespace
}  // namespace roomtest
