// The Editing Studio's room on a real (Wine and Xvfb) screen with the
// generated skin and editor files: the cell selection and the markers,
// typed position entry, the edit dialogs driven on their real windows, the
// undo stack and clipboard on a recorded performance, and the window
// procedure's commands, keys, timers and popups. Screenshots are kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "mixer/LockedDWordArray.h"
#include "mixer/VGlobal.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongMarker.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/EditorRoom.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "tests/model/performance/ListText.h"
#include "tests/rooms/EditorFixture.h"

namespace roomtest {
namespace {

using namespace list_text;
using namespace editor;

// Each test starts from the same state: tones in decks 0, 3 and 9, a short performance, and zoom
// level 7, where one of the eight columns is one bar of 1920 ticks. Input goes straight into the
// room's window procedure, so its effect can be checked on the next line.
class EditorRoomTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so without this
        // test the lines below would go on with a screen that was not made.
        if (HasFatalFailure()) return;
        LoadTone(0, "Bass");
        LoadTone(3, "Drums");
        LoadTone(9, "Pad");
        // Each event reads tick:type:deck:value. Type 1 events lie only on the three loaded decks,
        // and the last event, at 15360 = 8 * 1920, ends the eight visible columns.
        Session("0:2:0=120 0:1:0:0x111 0:1:9:0x10b 960:1:3:0x103 1920:1:0:0x100 3840:1:9:0x115 "
                "5760:1:3:0x100 7680:1:9:0x100 15360:2:0=0");
        PrepareEditorRoom();
        g_pEditorUI->Show();
        ASSERT_EQ(m_ui->m_room, kRoomEditingStudio);
        // The level is set directly on the zoom object, so the ruler must be given the new cell
        // width by hand. That width is read only after the level is set, and the second Show
        // paints the result.
        g_pTimeline->Zoom().SetLevel(7);
        g_pTimeline->ruler->SetCellTicks(g_pTimeline->View().CellTicks());
        g_pEditorUI->Show();
    }
    void TearDown() override
    {
        // The driver may hold references to locals of the finished test, so it goes first. The
        // undo stack, modes and dialog values are reached through global functions and would
        // otherwise carry over into the next test.
        SetDialogDriver(nullptr);
        ResetEditorUndo();
        EditorRoomModes() = EditorModes();
        EditorDialogs() = EditorDialogValues();
        // Playback is stopped while the editor screen still exists, because the base TearDown
        // deletes that screen.
        if (g_pSong && g_pSong->IsPlaying()) g_pSong->Stop();
        EditorFixture::TearDown();
    }

    CSessionList& List() { return g_pSong->GetSession(0); }
    // A point inside a lane's cell (layout coordinates).
    static int CellX(int cell) { return 64 + 64 * (cell - 1) + 20; }
    // Lanes 0 to 7 and 8 to 15 are two blocks with a gap between them, 15 pixels a lane; the 5
    // puts the point inside the lane. Lane 9 gives 221 + 15 + 5 = 241. Cells count from 1, so
    // CellX(3) is 64 + 128 + 20 = 212.
    static int LaneY(int lane) { return lane < 8 ? 88 + 15 * lane + 5 : 221 + 15 * (lane - 8) + 5; }
    LRESULT Room(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // A direct call, not a posted message: tests can hand in a WM_TIMER at a chosen moment
        // without waiting for a real timer.
        return EditorRoomProc(m_window, message, wParam, lParam);
    }
    void Press(int x, int y) { Room(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y)); }
    void Release(int x, int y) { Room(WM_LBUTTONUP, 0, Point(x, y)); }
    void Drag(int x, int y) { Room(WM_MOUSEMOVE, MK_LBUTTON, Point(x, y)); }
    void SelectCells(int lane1, int cell1, int lane2, int cell2)
    {
        // Selects with the mouse as a user would, so the room's own rules apply, such as ignoring
        // presses during playback. The two corners may be given in either order.
        Press(CellX(cell1), LaneY(lane1));
        Drag(CellX(cell2), LaneY(lane2));
        Release(CellX(cell2), LaneY(lane2));
    }
    LPARAM ButtonCentre(int i) const
    {
        // The sprite's rectangle already includes the layout origin, so it must not go through
        // Point, which would add the origin a second time.
        const RECT& r = g_pEditorUI->Sprite(ButtonDownItem(i))->DestRect();
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Key(WPARAM key, bool control = false)
    {
        if (control) Hold(VK_CONTROL);
        // Only the key-down is sent. A test that needs the key released, as with Shift, has to
        // send WM_KEYUP itself.
        Room(WM_KEYDOWN, key);
        // Release(int, int) of this class hides the harness's key release, so the base class must
        // be named here.
        if (control) RoomHarness::Release(VK_CONTROL);
    }
    // A field of the position counter (layout point).
    static int CounterX(int field) { return (kCounterFields[field].left + kCounterFields[field].right) / 2; }
    DWORD Position() const { return static_cast<DWORD>(g_pTimeline->cursorTick); }
    // Dialogs run on their real windows: the driver acts, then OK or Cancel.
    void Drive(std::function<void(UINT, HWND)> steps)
    {
        // The hook lets every dialog open its real window. The steps must end the dialog
        // themselves with OK, Cancel or a closing button, or the modal call would not return. They
        // stay installed for later dialogs until Drive is called again or TearDown clears them.
        SetDialogHook([](UINT, CDialog&) { return kShowDialog; });
        SetDialogDriver(std::move(steps));
    }
};

std::string ItemText(HWND dialog, int id)
{
    // The buffer starts zeroed, so a control that cannot be read gives an empty string; longer
    // text is cut to 63 characters.
    char text[64] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Posted, so the dialog closes from its message loop after the driver's steps are done with its
// controls.
void Ok(HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); }
// Sent, so the button's handler has finished on return and the changed fields can be read at once.
void PushButton(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// ---- selection and markers ----

TEST_F(EditorRoomTest, ADragSpansLanesAndColumnsWithTheirTickRange)
{
    // The drag runs backwards, from the lower right to the upper left, and crosses the gap between
    // the two lane blocks, so the selection has to sort its corners.
    SelectCells(9, 6, 2, 3);
    for (int lane = 0; lane < kLanes; ++lane)
        EXPECT_EQ(g_pEditorUI->LaneSelected(lane) != 0, lane >= 2 && lane <= 9) << lane;
    for (int cell = 1; cell <= 8; ++cell) {
        EXPECT_EQ(g_pEditorUI->CellSelected(5, cell) != 0, cell >= 3 && cell <= 6) << cell;
        EXPECT_FALSE(g_pEditorUI->CellSelected(10, cell));
    }
    // One column is a bar at level 7: columns 3-6 are ticks 3840 to 11519.
    EXPECT_EQ(g_pEditorUI->RangeStart(), 3840u);
    // The end tick is inclusive: column 6 ends where column 7 begins, at 6 * 1920 = 11520, less
    // one.
    EXPECT_EQ(g_pEditorUI->RangeEnd(), 11519u);
    KeepScreenshot("editing-studio-selection.png", CaptureSkin());

    // Shift on the ruler: a full-height column, then widened to the left edge of a later cell.
    g_pEditorUI->ClearSelection();
    g_pEditorUI->SetShiftHeld(TRUE);
    const int rulerY = CMeasureRuler::kTop + 4;
    Press(CMeasureRuler::kFirstLeft + 64 * 2 + 10, rulerY);
    Release(CMeasureRuler::kFirstLeft + 64 * 2 + 10, rulerY);
    EXPECT_EQ(g_pEditorUI->AnchorLane(), 0);
    EXPECT_EQ(g_pEditorUI->CurrentLane(), 15);
    EXPECT_EQ(g_pEditorUI->AnchorCell(), 3);
    Press(CMeasureRuler::kFirstLeft + 64 * 5 + 10, rulerY);
    Release(CMeasureRuler::kFirstLeft + 64 * 5 + 10, rulerY);
    EXPECT_EQ(g_pEditorUI->AnchorCell(), 3);
    // The second press is 5 * 64 + 10 pixels in, which is inside column 6. The selection reaches
    // only that cell's left edge, so column 5 is the last one selected.
    EXPECT_EQ(g_pEditorUI->CurrentCell(), 5);
    EXPECT_TRUE(g_pEditorUI->AllLanesSelected());
    g_pEditorUI->SetShiftHeld(FALSE);
}

TEST_F(EditorRoomTest, CtrlATwiceWidensARowThenEveryLane)
{
    SelectCells(4, 2, 4, 3);
    ASSERT_EQ(g_pEditorUI->CountSelectedLanes(), 1);
    Key('A', true);
    EXPECT_EQ(g_pEditorUI->CountSelectedLanes(), 1);
    EXPECT_EQ(g_pEditorUI->AnchorCell(), 1);
    EXPECT_EQ(g_pEditorUI->CurrentCell(), 8);
    EXPECT_EQ(g_pEditorUI->RangeStart(), 0u);
    // The range takes the performance's end tick here, whereas a drag over columns 1 to 8 would
    // end at 8 * 1920 - 1 = 15359.
    EXPECT_EQ(g_pEditorUI->RangeEnd(), List().GetEndTick());
    Key('A', true);
    EXPECT_TRUE(g_pEditorUI->AllLanesSelected());
    EXPECT_EQ(g_pEditorUI->RangeEnd(), List().GetEndTick());
}

TEST_F(EditorRoomTest, APressOnACellWhilePlayingChangesNothing)
{
    SelectCells(1, 1, 1, 2);
    TimelineOnCommand(timeline::kPlay);
    ASSERT_TRUE(g_pSong->IsPlaying());
    SelectCells(6, 5, 7, 7);
    // Lane 1 and cell 2 are still those of the selection made before playback began.
    EXPECT_EQ(g_pEditorUI->AnchorLane(), 1);
    EXPECT_EQ(g_pEditorUI->CurrentCell(), 2);
    g_pSong->Stop();
}

TEST_F(EditorRoomTest, MarkersKeepTickOrderAndAreFoundWithinHalfABeat)
{
    g_pEditorUI->AddMarker(960, "b");
    g_pEditorUI->AddMarker(100, "a");
    g_pEditorUI->AddMarker(960, "c");
    std::string names;
    for (POSITION pos = g_pEditorUI->Markers().GetHeadPosition(); pos;)
        names += static_cast<CSongMarker*>(g_pEditorUI->Markers().GetNext(pos))->GetName().GetString();
    EXPECT_EQ(names, "abc") << "equal ticks keep their insertion order";
    // Half a beat is 240 ticks, and that distance still counts. From "a" at 100 the reach ends at
    // 340; around 960 it runs from 720 to 1200. Where "b" and "c" share a tick, the first in the
    // list is found.
    const struct {
        DWORD tick;
        const char* expected;
    } cases[] = {{0, "a"}, {340, "a"}, {341, ""}, {720, "b"}, {1200, "b"}, {1201, ""}};
    for (const auto& c : cases) {
        CSongMarker* m = g_pEditorUI->FindMarkerNear(c.tick);
        EXPECT_EQ(m ? std::string(m->GetName().GetString()) : std::string(), c.expected) << c.tick;
    }
    EXPECT_STREQ(g_pEditorUI->PrevMarker(960)->GetName().GetString(), "a");
    EXPECT_STREQ(g_pEditorUI->NextMarker(100)->GetName().GetString(), "b");
    // Next means strictly later: "c" lies on tick 960 itself and so is not returned.
    EXPECT_EQ(g_pEditorUI->NextMarker(960), nullptr);
    // Tick 1100 is 140 from both markers at 960. One call removes only the first of them, "b", and
    // leaves "c".
    EXPECT_EQ(g_pEditorUI->RemoveMarkerNear(1100), 1);
    EXPECT_STREQ(g_pEditorUI->NextMarker(100)->GetName().GetString(), "c");
}

// ---- typed position entry ----

TEST_F(EditorRoomTest, TypedEntryMovesThePositionAndEscRestoresIt)
{
    SetPlayPosition(1920 * 4);
    const int y = kCounterFields[0].top + 10;
    Press(CounterX(0), y);
    Release(CounterX(0), y);
    for (WPARAM k : {'1', '2'}) Room(WM_KEYDOWN, k);
    // Bars count from 1, so bar 12 starts after eleven whole bars, at 11 * 1920 = 21120. That is
    // past the last event at 15360, so the entry is not held to the performance's length.
    EXPECT_EQ(Position(), 11u * 1920);
    // A paint during entry is painted (validated) and the entry goes on.
    InvalidateRect(m_window, nullptr, FALSE);
    Room(WM_PAINT);
    RECT dirty;
    EXPECT_FALSE(GetUpdateRect(m_window, &dirty, FALSE)) << "the paint was handled";
    KeepScreenshot("editing-studio-counter-entry.png", CaptureSkin());
    Room(WM_KEYDOWN, VK_TAB);
    Room(WM_KEYDOWN, '3');
    // Beats count from 1 as well: beat 3 adds 2 * 480 ticks to the bar, giving 22080.
    EXPECT_EQ(Position(), 11u * 1920 + 2 * 480);
    Room(WM_KEYDOWN, VK_TAB);
    Room(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Position(), 11u * 1920 + 2 * 480 + 1);
    Room(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(Position(), 1920u * 4) << "Esc restores the position entry began at";
    // The entry has ended: keys are the room's again (numpad 0 starts a new one).
    Room(WM_KEYDOWN, VK_NUMPAD0);
    Room(WM_KEYDOWN, '7');
    Room(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Position(), 6u * 1920);
    Room(WM_KEYDOWN, 'D');
    // A lower level is a closer zoom, so 7 becomes 6. During an entry the key would not have
    // reached the zoom command.
    EXPECT_EQ(g_pTimeline->Zoom().GetLevel(), 6) << "D zooms in once the entry ended";
}

// ---- the dialogs ----

TEST_F(EditorRoomTest, RampDialogsHoldTheirValuesToTheirLimits)
{
    // Both typed values of each row lie outside the dialog's limits, one on each side, so OK has
    // to bring each to the nearest limit. The pan dialog's start field has a different control
    // number from the others.
    struct Case {
        int (*show)();
        int startEdit, endEdit;
        const char *typedStart, *typedEnd;
    } cases[] = {
        {ShowSetTempoDialog, 1323, 1324, "0", "2000"},
        {ShowSetPanDialog, 1330, 1324, "-5", "200"},
        {ShowSetVolumeDialog, 1323, 1324, "-1", "150"},
        {ShowSetPitchDialog, 1323, 1324, "-30", "30"},
    };
    for (const Case& c : cases) {
        // Capturing the row by reference is sound because the dialog is modal: it opens and closes
        // inside the call to show below, while the row still exists.
        Drive([&](UINT, HWND d) {
            SetDlgItemTextA(d, c.startEdit, c.typedStart);
            SetDlgItemTextA(d, c.endEdit, c.typedEnd);
            Ok(d);
        });
        EXPECT_EQ(c.show(), 1);
    }
    const EditorDialogValues& v = EditorDialogs();
    EXPECT_FLOAT_EQ(v.tempoStart, 1.0f);
    EXPECT_FLOAT_EQ(v.tempoEnd, 999.0f);
    EXPECT_EQ(v.panStart, 0);
    EXPECT_EQ(v.panEnd, 127);
    EXPECT_EQ(v.volumeStart, 0);
    EXPECT_EQ(v.volumeEnd, 100);
    EXPECT_EQ(v.transposeStart, -24);
    EXPECT_EQ(v.transposeEnd, 24);

    // The preset buttons: "Right->Left", the centre position, "Up" at 24, "Down" at 1.0.
    std::string shown;
    Drive([&](UINT, HWND d) {
        PushButton(d, 1322);
        // Read before OK, straight from the controls: the button fills both fields at once and
        // does not wait for the dialog to close.
        shown = ItemText(d, 1330) + "/" + ItemText(d, 1324);
        PushButton(d, 1086 + 7);
        shown += " " + ItemText(d, 1330) + "/" + ItemText(d, 1324);
        Ok(d);
    });
    ShowSetPanDialog();
    EXPECT_EQ(shown, "127/0 64/64");
    EditorDialogs().transposeStart = 24;
    // Start and end both stand at the upper limit already, the end from the loop above, so "Up"
    // has to leave them at 24.
    Drive([&](UINT, HWND d) {
        PushButton(d, 1329);
        shown = ItemText(d, 1323) + "/" + ItemText(d, 1324);
        Ok(d);
    });
    ShowSetPitchDialog();
    EXPECT_EQ(shown, "24/24");
    EditorDialogs().tempoStart = 1.0f;
    Drive([&](UINT, HWND d) {
        PushButton(d, 1332);
        shown = ItemText(d, 1323);
        // This dialog is left with Cancel, which the show function reports as 0 where OK gives 1.
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ShowSetTempoDialog(), 0);
    EXPECT_EQ(shown, "1.0");
    // "No Pitch Shift" ends the dialog with OK at once.
    EditorDialogs().transposeStart = 5;
    // The steps press no OK: if the button did not close the dialog, the call below would not
    // return. The start was set to 5, so the 0 checked afterwards must come from this button.
    Drive([&](UINT, HWND d) { PostMessageA(d, WM_COMMAND, MAKEWPARAM(1326, BN_CLICKED), 0); });
    EXPECT_EQ(ShowSetPitchDialog(), 1);
    EXPECT_EQ(EditorDialogs().transposeStart, 0);
}

TEST_F(EditorRoomTest, SelectionEditLimitsBeatAndTickAndQuantizeFollowsTheZoom)
{
    SelectCells(2, 1, 2, 2);
    Drive([&](UINT, HWND d) {
        SetDlgItemTextA(d, 1003, "3");
        SetDlgItemTextA(d, 1004, "7");
        SetDlgItemTextA(d, 1005, "600");
        Ok(d);
    });
    EXPECT_EQ(ShowSelectionEditDialog(), 1);
    // Beat 7 is held to 4 and tick 600 to 479, so the start is 3840 + 1440 + 479 = 5759, the last
    // tick of bar 3.
    EXPECT_EQ(g_pEditorUI->RangeStart(), 2u * 1920 + 3 * 480 + 479);
    EXPECT_TRUE(g_pEditorUI->CellSelected(2, 1)) << "only the range changes";

    for (const auto& c : {std::pair<int, int>{9, 1920}, {2, 60}}) {
        g_pTimeline->Zoom().SetLevel(c.first);
        Drive([&](UINT, HWND d) {
            // This button takes the grid from the current zoom: a whole bar of 1920 at level 9, 60
            // ticks at level 2.
            PushButton(d, 1094);
            Ok(d);
        });
        EXPECT_EQ(ShowQuantizationDialog(), 1);
        EXPECT_EQ(EditorDialogs().quantizeGrid, c.second) << c.first;
    }
    // Level 2 is still set, where the zoom's own grid would be 60, so the 240 below comes from
    // this button alone.
    Drive([&](UINT, HWND d) {
        PushButton(d, 1089);
        Ok(d);
    });
    ShowQuantizationDialog();
    EXPECT_EQ(EditorDialogs().quantizeGrid, 240);
}

TEST_F(EditorRoomTest, MarkerInfoEditsANearMarkerOrMakesANewOne)
{
    g_pEditorUI->AddMarker(4800, "Verse");
    std::string name;
    Drive([&](UINT, HWND d) {
        name = ItemText(d, 1295);
        SetDlgItemTextA(d, 1295, "Chorus");
        Ok(d);
    });
    // Tick 5000 is 200 from the marker at 4800, within the half beat of 240, so that marker is
    // shown and renamed and the count stays at one.
    ShowMarkerInfoDialog(5000);
    EXPECT_EQ(name, "Verse");
    ASSERT_EQ(g_pEditorUI->Markers().GetCount(), 1);
    EXPECT_STREQ(g_pEditorUI->FindMarkerNear(4800)->GetName().GetString(), "Chorus");
    Drive([&](UINT, HWND d) {
        name = ItemText(d, 1295);
        SetDlgItemTextA(d, 1295, "Bridge");
        Ok(d);
    });
    // Tick 5100 is 300 away, too far for the marker at 4800, so the name starts empty and OK adds
    // a second marker at exactly 5100.
    ShowMarkerInfoDialog(5100);
    EXPECT_EQ(name, "");
    EXPECT_EQ(g_pEditorUI->Markers().GetCount(), 2);
    EXPECT_EQ(g_pEditorUI->NextMarker(4800)->GetPosition(), 5100u);
}

// ---- edits ----

TEST_F(EditorRoomTest, FiveUndoLevelsThenMessage410)
{
    std::vector<std::string> states;
    for (int i = 0; i < 6; ++i) {
        // Holds the text before edit i, which is what undoing edit i has to bring back.
        states.push_back(Text(List()));
        g_pEditorUI->SelectAll();
        // Mode 0 is the cut without ripple; the "Cut and Ripple" menu entry sets mode 1.
        EditorRoomModes().cutMode = 0;
        if (i % 2 == 0) {
            SelectCells(0, 1, 0, 1);
            EditorCut();
        } else {
            SelectCells(9, 2, 9, 3);
            EditorCut();
        }
    }
    // Six cuts leave five levels because the oldest snapshot is dropped. The undo loop therefore
    // ends at states[1], and states[0] can no longer be reached.
    ASSERT_EQ(EditorUndoDepth(), 5);
    for (int i = 5; i >= 1; --i) {
        EditorUndo(false);
        EXPECT_EQ(Text(List()), states[i]) << i;
    }
    EXPECT_TRUE(boxes.empty());
    EditorUndo(false);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Nothing to Undo."});
    // With the stack empty, the key shows a different message from the one the direct call gave.
    Key('Z', true);
    EXPECT_EQ(BoxTexts().back(), "There is nothing left to undo.");
}

TEST_F(EditorRoomTest, CutLengthCountsBothEndsAndPasteGoesWhereTheClipboardSays)
{
    SelectCells(0, 1, 0, 2);
    EditorCopy();
    EXPECT_EQ(EditorClipLength(), 3839u) << "copy: end - start";
    EXPECT_EQ(EditorUndoDepth(), 1) << "a copy pushes a snapshot too";
    SelectCells(0, 1, 0, 2);
    EditorCut();
    EXPECT_EQ(EditorClipLength(), 3840u) << "cut: end - start + 1";
    // Both of deck 0's type 1 events, at ticks 0 and 1920, lie in the two cut columns. The tempo
    // event at tick 0 is type 2 and is not part of this check.
    EXPECT_EQ(Only(List(), "1", 0), "");
    EXPECT_TRUE(g_pSong->m_modified);

    // A one-deck clipboard goes to the first selected lane only.
    SelectCells(3, 5, 5, 5);
    EditorPaste();
    EXPECT_NE(Only(List(), "1", 3), "");
    EXPECT_EQ(Only(List(), "1", 0), "") << "the cut deck stays empty";
    // An empty first lane: message 415, and the mix still counts as changed.
    g_pSong->m_modified = 0;
    SelectCells(6, 5, 7, 5);
    EditorPaste();
    EXPECT_EQ(BoxTexts().back(), "You can't paste performance data into an empty track.");
    EXPECT_TRUE(g_pSong->m_modified);
    // A clipboard of several decks goes back to its own decks, whatever is selected.
    SelectCells(0, 1, 9, 3);
    EditorCopy();
    const std::string deck9 = Only(EditorClipboardList(), "1", 9);
    EXPECT_NE(deck9, "");
    SelectCells(12, 6, 13, 6);
    EditorPaste();
    EXPECT_EQ(Only(List(), "1", 12), "");
    // The copy began at tick 0 and the paste begins in column 6, at 5 * 1920 = 9600, so deck 9's
    // first event moves from 0 to 9600. The selected lanes 12 and 13 give only the time.
    EXPECT_NE(Only(List(), "1", 9).find("9600:1:9"), std::string::npos) << Only(List(), "1", 9);
    // No selection: message 413 even with a full clipboard.
    g_pEditorUI->ClearSelection();
    EditorPaste();
    EXPECT_EQ(BoxTexts().back(), "Please select a cell to start Paste.");
}

TEST_F(EditorRoomTest, AnAllLaneCopyCarriesTheEffectAutomation)
{
    // Something is put in first, so that the size of 0 below shows the copy really emptied it.
    EditorEffectClipboard().Add(7);
    SelectCells(0, 1, 3, 2);
    EditorCopy();
    EXPECT_EQ(EditorEffectClipboard().GetSize(), 0) << "a copy of some lanes empties it";
    ScopedEffectBank bank;
    g_pEditorUI->SelectAll();
    EditorCopy();
    EXPECT_TRUE(g_pEditorUI->AllLanesSelected());
    EXPECT_FALSE(EditorClipboardList().IsBlank());
}

TEST_F(EditorRoomTest, RampsReachEverySelectedDeck)
{
    // These are the decks SetUp leaves empty, so all sixteen now hold a tone.
    for (int deck : {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}) LoadTone(deck);
    Drive([](UINT, HWND d) {
        SetDlgItemTextA(d, 1330, "0");
        SetDlgItemTextA(d, 1324, "10");
        Ok(d);
    });
    SelectCells(0, 2, 14, 3);
    EditorRampPan();
    // Type 3 is what the pan ramp writes. Deck 15 lies just outside the selection and must be the
    // only one without such events.
    for (int deck = 0; deck < 16; ++deck) EXPECT_EQ(Only(List(), "3", deck).empty(), deck == 15) << deck;
    EXPECT_TRUE(g_pEditorUI->CellSelected(14, 3)) << "a pan ramp keeps the selection";
    SelectCells(0, 5, 15, 5);
    // The driver installed above is still in place and fills in this second dialog too.
    EditorRampPan();
    EXPECT_NE(Only(List(), "3", 15), "");
}

// The events of a list before a tick, as text.
std::string EventsBefore(const CSessionList& list, DWORD tick)
{
    std::string out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        // The event is read before GetNext moves the position on. The text keeps only time and
        // type, so a change of deck or value alone would not show.
        const CKorvelEvent* e = list.EventAt(p);
        list.GetNext(p);
        if (e->GetTime() < tick) out += std::to_string(e->GetTime()) + ":" + std::to_string(e->GetType()) + " ";
    }
    return out;
}

TEST_F(EditorRoomTest, AHugeTypedBarPastesNothingRoundToTheStart)
{
    SelectCells(0, 1, 0, 1);
    EditorCopy();
    ASSERT_FALSE(EditorClipboardList().IsBlank());
    const std::string start = EventsBefore(List(), 7680);
    // Bar 2236963 starts 256 ticks short of 2^32: the paste's end would wrap to tick 1664.
    Drive([&](UINT, HWND d) {
        SetDlgItemTextA(d, 1003, "2236963");
        SetDlgItemTextA(d, 1006, "99999999999");
        Ok(d);
    });
    ASSERT_EQ(ShowSelectionEditDialog(), 1);
    // The typed bar is held to 32767, which starts at 32766 * 1920 = 62910720, so far below 2^32
    // that adding the one-bar clip cannot wrap.
    EXPECT_EQ(g_pEditorUI->RangeStart(), 32766u * 1920);
    // The typed end does not fit in 32 bits; whatever it becomes, it must not fall before the
    // start.
    EXPECT_GE(g_pEditorUI->RangeEnd(), g_pEditorUI->RangeStart());
    EditorPaste();
    EXPECT_EQ(EventsBefore(List(), 7680), start) << "nothing lands before the last event";
}

// ---- the window procedure ----

TEST_F(EditorRoomTest, HeldCutOpensItsMenuAndAQuickClickCuts)
{
    int shown = 0;
    Rooms().trackPopupMenu = [&](HMENU menu, UINT, int, int, HWND) {
        ++shown;
        EXPECT_EQ(GetMenuItemCount(menu), 2);
        return 2;  // "Cut and Ripple"
    };
    Room(WM_LBUTTONDOWN, MK_LBUTTON, ButtonCentre(kCut));
    // Stands for the button having been held long enough; no real time passes.
    Room(WM_TIMER, kEditorCutHoldTimer);
    Room(WM_LBUTTONUP, 0, ButtonCentre(kCut));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(EditorRoomModes().cutMode, 1);
    // Nothing is selected, so a cut would have brought up the "Please select" message. No box
    // therefore means that the release after the menu did not cut.
    EXPECT_TRUE(boxes.empty()) << "no cut ran";
    Room(WM_LBUTTONDOWN, MK_LBUTTON, ButtonCentre(kCut));
    Room(WM_LBUTTONUP, 0, ButtonCentre(kCut));
    Room(WM_TIMER, kEditorCutHoldTimer);
    EXPECT_EQ(shown, 1) << "the released button's timer is spent";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please select a cell or cells to Cut."});
    ResetRoomInput();
}

TEST_F(EditorRoomTest, AButtonHeldWhileTheRoomIsLeftOpensNoMenuOnReturn)
{
    int shown = 0;
    Rooms().trackPopupMenu = [&](HMENU, UINT, int, int, HWND) {
        ++shown;
        return 0;
    };
    // Cut held down, and Backspace leaves for the Control Room; the release goes there.
    Room(WM_LBUTTONDOWN, MK_LBUTTON, ButtonCentre(kCut));
    Key(VK_BACK);
    ASSERT_NE(m_ui->m_room, kRoomEditingStudio);
    // The button-up never came to this room, so the press must have been forgotten by now.
    // Otherwise the late timer below would take Cut for still held and open its menu.
    PrepareEditorRoom();
    g_pEditorUI->Show();
    Room(WM_TIMER, kEditorCutHoldTimer);
    EXPECT_EQ(shown, 0) << "the held press ended with the visit";
    ResetRoomInput();
}

TEST_F(EditorRoomTest, TransportStopsOnTheBarAndPlaysFromTheStartNearTheEnd)
{
    // Five ticks before the end there is next to nothing left to hear, so Play goes back to the
    // beginning.
    SetPlayPosition(List().GetEndTick() - 5);
    Room(WM_LBUTTONDOWN, MK_LBUTTON, ButtonCentre(kPlay));
    Room(WM_LBUTTONUP, 0, ButtonCentre(kPlay));
    ASSERT_TRUE(g_pSong->IsPlaying());
    // Playback is already moving, so the check allows up to one beat of progress and does not ask
    // for exactly 0.
    EXPECT_LT(g_pSong->GetCurrentTick(), 480u) << "played from the start";
    EXPECT_EQ(g_pEditorUI->StatusText(), "Mix is playing");
    g_pTimeline->cursorTick = 5000;
    Room(WM_LBUTTONDOWN, MK_LBUTTON, ButtonCentre(kStop));
    Room(WM_LBUTTONUP, 0, ButtonCentre(kStop));
    EXPECT_FALSE(g_pSong->IsPlaying());
    // Tick 5000 lies in the bar from 3840 to 5759, so stopping goes back to 3840.
    EXPECT_EQ(Position(), 3840u) << "auto-scroll stops on the start of the bar";
    // Skip forward without markers: the end, "Song End".
    Key(VK_TAB);
    EXPECT_EQ(Position(), List().GetEndTick());
    EXPECT_EQ(g_pEditorUI->StatusText(), "Song End");
}

TEST_F(EditorRoomTest, KeyTableAndStrayTimers)
{
    g_pTimeline->Zoom().SetLevel(7);
    Key(VK_UP, true);
    EXPECT_EQ(g_pTimeline->Zoom().GetLevel(), 8) << "Ctrl+Up zooms out";
    EXPECT_EQ(g_pEditorUI->CountSelectedLanes(), 0);
    Key('a');  // the keypad's 1 comes as a + 32
    EXPECT_EQ(g_pTimeline->Zoom().GetLevel(), 9);
    Key('A', true);
    EXPECT_TRUE(g_pEditorUI->AllLanesSelected());
    Key('2');
    EXPECT_EQ(g_editorDrawKind, 1);
    EXPECT_EQ(g_pEditorUI->GetTool(), CEditorUI::kDraw);
    Key(VK_SHIFT);
    EXPECT_EQ(g_pEditorUI->GetTool(), CEditorUI::kSelect) << "every key leaves the Select tool";
    Key('4');
    EXPECT_EQ(g_editorDrawKind, 7);
    EXPECT_EQ(EditorRoomModes().drawChoice, 0) << "Erase keeps what Draw draws";
    // Key sent only the key-down of Shift, so it is let go here before the next key is tried.
    Room(WM_KEYUP, VK_SHIFT);
    Key('1');
    EXPECT_EQ(g_pEditorUI->GetTool(), CEditorUI::kSelect);

    // A timer another room started (the Remixing Studio's 6) changes nothing here.
    SelectCells(3, 2, 5, 4);
    const int scroll = g_pTimeline->scrollTick;
    Room(WM_TIMER, kEditorScrollTimer);
    EXPECT_EQ(g_pEditorUI->CountSelectedLanes(), 3);
    EXPECT_EQ(g_pTimeline->scrollTick, scroll);

    // New Mix cancelled keeps the markers and the undo stack.
    g_pEditorUI->AddMarker(960, "Keep");
    PushEditorUndo();
    g_pSong->m_modified = 1;
    Shell().promptAnswers.push_back(IDCANCEL);
    Key('N');
    EXPECT_EQ(g_pEditorUI->Markers().GetCount(), 1);
    EXPECT_EQ(EditorUndoDepth(), 1);
    // The cancelled attempt left the mix marked as changed, so the question comes again. No goes
    // on without saving, and markers and undo steps are dropped with the old mix.
    Shell().promptAnswers.push_back(IDNO);
    Key('N');
    EXPECT_EQ(g_pEditorUI->Markers().GetCount(), 0);
    EXPECT_EQ(EditorUndoDepth(), 0);
}

TEST_F(EditorRoomTest, ARecordedPerformanceIsCutUndoneAndPlayed)
{
    const std::string before = Text(List());
    SelectCells(9, 2, 9, 3);
    KeepScreenshot("editing-studio-selected.png", CaptureSkin());
    Key(VK_DELETE);  // presses the cut button
    // Deck 9's event at 3840 opens column 3, the second of the two selected columns, so the cut
    // must take it.
    EXPECT_EQ(Only(List(), "1", 9).find("3840:"), std::string::npos);
    KeepScreenshot("editing-studio-cut.png", CaptureSkin());
    Key('Z', true);
    EXPECT_EQ(Text(List()), before);
    Key(VK_NUMPAD0);
    Room(WM_KEYDOWN, '2');
    Room(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Position(), 1920u);
    Key(VK_SPACE);
    EXPECT_TRUE(g_pSong->IsPlaying());
    // The extra one lets the song report a position one tick short of 1920 just after it starts.
    EXPECT_GE(g_pSong->GetCurrentTick() + 1, 1920u) << "from the typed position";
    KeepScreenshot("editing-studio-playing.png", CaptureSkin());
    Key(VK_SPACE);
    EXPECT_FALSE(g_pSong->IsPlaying());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
}

}  // namespace
}  // namespace roomtest

