// The Editing Studio on a real (Wine and Xvfb) screen with the generated
// skin and editor files: a recorded performance on the timeline at three
// zoom levels, the blinking XOR cursor driven by the studio's clock, blocks
// painted and erased with the draw tool, the hover test, and the performance
// the room never shows empty. The screenshots are kept as test artefacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "mixer/VGlobal.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "rooms/RoomServices.h"
#include "tests/model/performance/ListText.h"
#include "tests/rooms/EditorFixture.h"

namespace roomtest {
namespace {

using namespace list_text;

// The block strips' colours as the display shows them (an 8-bit display
// takes the skin palette's nearest entries), by display category.
DWORD kKeyHeld = 0, kLatched = 0, kTransposed = 0, kHeldSuspended = 0;

class EditorScreenTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (HasFatalFailure()) return;
        TakeStripColours();
    }

    // Decks 0, 3 and 9 hold tracks and play a short performance.
    void LoadPerformance()
    {
        LoadTone(0, "Bass");
        LoadTone(3, "Wave Drums");
        LoadTone(5, "Keys");
        LoadTone(9, "Pad");
        Session("0:2:0=120 0:1:0:0x111 0:1:9:0x10b 960:1:3:0x103 1920:1:0:0x100 3840:1:9:0x115 "
                "5760:1:3:0x100 7680:1:9:0x100 15360:2:0=0");
    }
    // Each strip drawn on its own at the top left, its middle row read back.
    void TakeStripColours()
    {
        DWORD* colours[] = {&kKeyHeld, &kLatched, &kTransposed, &kHeldSuspended};
        const int categories[] = {1, 2, 4, 5};
        for (int i = 0; i < 4; ++i) {
            CGraphicDD* strip = g_pEditorUI->Sprite(editor::BlockStripItem(categories[i]));
            ASSERT_NE(strip, nullptr);
            strip->DrawPart(m_origin.x, m_origin.y, RECT{0, 0, 16, timeline::kBlockHeight});
            *colours[i] = At(CaptureSkin(), 8, 3);
        }
    }
    // A pixel of the layout, 0xRRGGBB.
    static DWORD At(const std::vector<DWORD>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * 640 + x]; }
    static bool Near(DWORD a, DWORD b)
    {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -12 || d > 12) return false;
        }
        return true;
    }
    // The middle row of lane i's block at layout x.
    static int RowMiddle(int lane) { return timeline::kLaneRowY[lane] + 3; }
    void SetLevel(int level)
    {
        g_pTimeline->Zoom().SetLevel(level);
        g_pTimeline->ruler->SetCellTicks(g_pTimeline->View().CellTicks());
        g_pEditorUI->Show();
    }
};

TEST_F(EditorScreenTest, ShowsTheRecordedPerformanceAtThreeZoomLevels)
{
    LoadPerformance();
    g_pSong->m_title = "Editing Smoke";
    g_pEditorUI->Show();
    EXPECT_EQ(m_ui->m_room, kRoomEditingStudio);
    EXPECT_EQ(g_pTimeline->Lanes().Count(), 7);
    // The palette keeps the four kinds of block apart.
    const DWORD kinds[] = {kKeyHeld, kLatched, kTransposed, kHeldSuspended};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(Near(kinds[i], kinds[j])) << i << " and " << j;

    // Level 7: a bar is 64 pixels.
    SetLevel(7);
    std::vector<DWORD> shot = CaptureSkin();
    KeepScreenshot("editing-studio-level7.png", shot);
    EXPECT_TRUE(Near(At(shot, 70, RowMiddle(0)), kKeyHeld));
    EXPECT_TRUE(Near(At(shot, 125, RowMiddle(0)), kKeyHeld));
    EXPECT_FALSE(Near(At(shot, 140, RowMiddle(0)), kKeyHeld)) << "stopped after one bar";
    EXPECT_TRUE(Near(At(shot, 100, RowMiddle(3)), kLatched));
    EXPECT_FALSE(Near(At(shot, 90, RowMiddle(3)), kLatched)) << "starts at beat 3";
    EXPECT_TRUE(Near(At(shot, 150, RowMiddle(9)), kTransposed));
    EXPECT_TRUE(Near(At(shot, 250, RowMiddle(9)), kHeldSuspended));
    EXPECT_FALSE(Near(At(shot, 330, RowMiddle(9)), kHeldSuspended));
    EXPECT_EQ(At(shot, 300, RowMiddle(1)), 0u) << "an empty lane is cleared";

    // Level 4: the view is one bar, the first block fills it.
    SetLevel(4);
    shot = CaptureSkin();
    KeepScreenshot("editing-studio-level4.png", shot);
    EXPECT_TRUE(Near(At(shot, 500, RowMiddle(0)), kKeyHeld));
    EXPECT_TRUE(Near(At(shot, 400, RowMiddle(3)), kLatched));
    EXPECT_FALSE(Near(At(shot, 300, RowMiddle(3)), kLatched)) << "starts at beat 3";

    // Level 10: a bar is 8 pixels; the whole performance sits at the left.
    SetLevel(10);
    shot = CaptureSkin();
    KeepScreenshot("editing-studio-level10.png", shot);
    EXPECT_TRUE(Near(At(shot, 66, RowMiddle(0)), kKeyHeld));
    EXPECT_FALSE(Near(At(shot, 76, RowMiddle(0)), kKeyHeld));
    EXPECT_TRUE(Near(At(shot, 85, RowMiddle(9)), kHeldSuspended));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditorScreenTest, TheCursorBlinksWithTheClockAndLeavesNoTrail)
{
    LoadPerformance();
    g_pEditorUI->Show();
    g_pTimeline->cursorTick = 3 * 1920;  // pixel 192 at level 7
    Advance(50);
    TimelineUpdate();
    const int x = 64 + 192, y = 150;
    // Run frames until the line is off, then take the picture without it.
    for (int i = 0; i < 20 && g_pTimeline->CursorDrawn(); ++i) Advance(50), TimelineUpdate();
    ASSERT_FALSE(g_pTimeline->CursorDrawn());
    const std::vector<DWORD> without = CaptureSkin();
    bool seen = false;
    for (int i = 0; i < 40; ++i) {
        Advance(50);
        TimelineUpdate();
        if (!g_pTimeline->CursorDrawn()) continue;
        const std::vector<DWORD> with = CaptureSkin();
        if (!seen) KeepScreenshot("editing-studio-cursor.png", with);
        seen = true;
        EXPECT_NE(At(with, x, y), At(without, x, y)) << "the line is drawn at the cursor's x";
        EXPECT_EQ(At(with, x + 3, y), At(without, x + 3, y));
        EXPECT_EQ(At(with, x, 212), At(without, x, 212)) << "no line over the marker strip";
    }
    EXPECT_TRUE(seen) << "the cursor was shown within two seconds";
    EXPECT_EQ(g_pTimeline->counter->Bar(), 4);
    EXPECT_STREQ(g_pTimeline->counter->BarText(), "  4") << "a jump by whole bars shows the new bar";
    for (int i = 0; i < 20 && g_pTimeline->CursorDrawn(); ++i) Advance(50), TimelineUpdate();
    ASSERT_FALSE(g_pTimeline->CursorDrawn());
    EXPECT_EQ(CaptureSkin(), without) << "every line drawn was taken off again";
}

TEST_F(EditorScreenTest, TheDrawToolPaintsAndErasesBlocks)
{
    LoadPerformance();
    g_pEditorUI->Show();
    // A press and release on one spot of lane 5: one beat from tick 480.
    g_editorDrawKind = 1;
    EXPECT_EQ(TimelineOnMessage(m_window, WM_LBUTTONDOWN, 0, Point(80, RowMiddle(5))), 0);
    EXPECT_EQ(g_pTimeline->GestureLane(), 5);
    EXPECT_EQ(TimelineOnMessage(m_window, WM_LBUTTONUP, 0, Point(80, RowMiddle(5))), 0);
    EXPECT_EQ(Only(g_pSong->GetSession(0), "1", 5), "480:1:5:0x111 959:1:5:0x100");

    // A drag on lane 6 from x 100 to x 200 with the latched brush.
    LoadTone(6, "Strings");
    g_editorDrawKind = 2;
    EXPECT_EQ(TimelineOnMessage(m_window, WM_LBUTTONDOWN, 0, Point(100, RowMiddle(6))), 0);
    Hold(VK_LBUTTON);
    EXPECT_EQ(TimelineOnMessage(m_window, WM_MOUSEMOVE, MK_LBUTTON, Point(200, RowMiddle(6))), 0);
    Release(VK_LBUTTON);
    EXPECT_EQ(TimelineOnMessage(m_window, WM_LBUTTONUP, 0, Point(200, RowMiddle(6))), 0);
    EXPECT_EQ(Only(g_pSong->GetSession(0), "1", 6), "960:1:6:0x103 4319:1:6:0x100");

    // The erase brush cuts deck 3's events from bar 3 on.
    g_editorDrawKind = 7;
    EXPECT_EQ(TimelineOnMessage(m_window, WM_LBUTTONDOWN, 0, Point(200, RowMiddle(3))), 0);
    Hold(VK_LBUTTON);
    TimelineOnMessage(m_window, WM_MOUSEMOVE, MK_LBUTTON, Point(300, RowMiddle(3)));
    Release(VK_LBUTTON);
    TimelineOnMessage(m_window, WM_LBUTTONUP, 0, Point(300, RowMiddle(3)));
    const std::string deck3 = Only(g_pSong->GetSession(0), "1", 3);
    EXPECT_NE(deck3.find("960:1:3:0x103"), std::string::npos) << deck3;
    EXPECT_EQ(deck3.find("5760:1:3:0x100"), std::string::npos) << deck3;
    EXPECT_EQ(g_pTimeline->Lanes().Lane(3).First()->block.tick, 960);

    // A press off the lanes is not the timeline's.
    EXPECT_EQ(TimelineOnMessage(m_window, WM_LBUTTONDOWN, 0, Point(300, 20)), 1);
    EXPECT_EQ(g_pTimeline->GestureLane(), 16);
    EXPECT_EQ(TimelineOnMessage(m_window, WM_LBUTTONUP, 0, Point(300, 20)), 1);

    TimelineUpdate();
    const std::vector<DWORD> shot = CaptureSkin();
    KeepScreenshot("editing-studio-drawn.png", shot);
    EXPECT_TRUE(Near(At(shot, 88, RowMiddle(5)), kKeyHeld));
    EXPECT_FALSE(Near(At(shot, 100, RowMiddle(5)), kKeyHeld));
    EXPECT_TRUE(Near(At(shot, 150, RowMiddle(6)), kLatched));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditorScreenTest, HoverNamesControlsAndLightsTheLaneOnce)
{
    LoadPerformance();
    g_pEditorUI->Show();
    CGraphicDD* sprite = nullptr;
    CGraphicDD* play = g_pEditorUI->Sprite(editor::ButtonDownItem(editor::kPlay));
    ASSERT_NE(play, nullptr);
    const RECT r = play->DestRect();
    EXPECT_EQ(g_pEditorUI->HitTest(r.left + 2, r.top + 2, &sprite, g_pSong), editor::kPlay);
    EXPECT_EQ(sprite, play);
    CGraphicDD* slider = g_pEditorUI->Sprite(editor::kItemZoomSlider);
    EXPECT_EQ(g_pEditorUI->HitTest(slider->DestRect().left + 1, slider->DestRect().top + 1, &sprite, g_pSong), 1);
    EXPECT_EQ(sprite, slider);

    // A cell of lane 3: its track's name (one blank before a W) and its lamp.
    const int cellX = m_origin.x + 200, cellY = m_origin.y + 88 + 15 * 3 + 5;
    EXPECT_EQ(g_pEditorUI->HitTest(cellX, cellY, &sprite, g_pSong), 5);
    EXPECT_EQ(g_pEditorUI->LastHoveredLane(), 3);
    EXPECT_EQ(g_pEditorUI->StatusText(), " Wave Drums");
    const std::vector<DWORD> lit = CaptureSkin();
    KeepScreenshot("editing-studio-hover.png", lit);
    const editor::Point lamp = editor::RingLamp(3);
    const std::vector<DWORD> before = lit;
    // Leaving the cells clears the name and the lamp, once.
    EXPECT_EQ(g_pEditorUI->HitTest(m_origin.x + 300, m_origin.y + 20, &sprite, g_pSong), 11);
    EXPECT_EQ(g_pEditorUI->StatusText(), "");
    const std::vector<DWORD> unlit = CaptureSkin();
    EXPECT_NE(At(unlit, lamp.x + 4, lamp.y + 4), At(before, lamp.x + 4, lamp.y + 4));
    g_pEditorUI->ShowStatusText("kept");
    g_pEditorUI->HitTest(m_origin.x + 300, m_origin.y + 20, &sprite, g_pSong);
    EXPECT_EQ(g_pEditorUI->StatusText(), "kept") << "nothing was lit, nothing is reset";
    EXPECT_EQ(g_pEditorUI->HitTest(m_origin.x + 2, m_origin.y + 478, &sprite, g_pSong), editor::kCommandNone);
    EXPECT_EQ(sprite, nullptr);

    // The slider's ends.
    EXPECT_EQ(g_pEditorUI->ZoomLevelAtX(slider->DestRect().left - 1), 14);
    EXPECT_EQ(g_pEditorUI->ZoomLevelAtX(slider->DestRect().right + 1), 0);
}

// A reload after an edit, a second repaint and a visit to another room while
// the line is on the screen: once the line is off, no trace of it is left.
TEST_F(EditorScreenTest, TheCursorLineLeavesNoTraceAcrossReloadsAndVisits)
{
    LoadPerformance();
    g_pEditorUI->Show();
    g_pTimeline->cursorTick = 2 * 1920 + 240;
    const auto lineOff = [this] {
        Advance(50), TimelineUpdate();
        for (int i = 0; i < 20 && g_pTimeline->CursorDrawn(); ++i) Advance(50), TimelineUpdate();
        ASSERT_FALSE(g_pTimeline->CursorDrawn());
    };
    const auto lineOn = [this] {
        for (int i = 0; i < 20 && !g_pTimeline->CursorDrawn(); ++i) Advance(50), TimelineUpdate();
        ASSERT_TRUE(g_pTimeline->CursorDrawn());
    };
    lineOff();
    const std::vector<DWORD> clean = CaptureSkin();

    lineOn();
    TimelineReload(&g_pSong->GetSession(0));
    EXPECT_EQ(g_pTimeline->cursorTick, 2 * 1920 + 240);
    lineOff();
    EXPECT_EQ(CaptureSkin(), clean) << "after a reload";

    lineOn();
    g_pEditorUI->Show();
    lineOff();
    EXPECT_EQ(CaptureSkin(), clean) << "after a repaint";

    lineOn();
    m_ui->ShowControlRoom();
    g_pEditorUI->Show();
    g_pTimeline->cursorTick = 2 * 1920 + 240;
    lineOff();
    EXPECT_EQ(CaptureSkin(), clean) << "after a visit to the Control Room";
}

// The skin's stereo meters sit where this room has lanes 8 and 9 and the
// marker strip: the playing song's meter updates leave the room as it is.
TEST_F(EditorScreenTest, PlayingDrawsNoMetersOverTheLanes)
{
    LoadPerformance();
    g_pEditorUI->Show();
    g_pTimeline->cursorSuppressed = true;  // the line stays out of both pictures
    const std::vector<DWORD> before = CaptureSkin();
    ASSERT_EQ(TimelineOnCommand(timeline::kPlay), 1);
    ASSERT_TRUE(g_pSong->IsPlaying());
    for (int i = 0; i < 5; ++i) {
        Advance(20);
        StudioIdle();
    }
    m_ui->DrawStereoMeters(32767, 32767);
    const std::vector<DWORD> after = CaptureSkin();
    TimelineOnCommand(timeline::kStop);
    for (int y = timeline::kMarkerTop; y < timeline::kLaneRowY[10]; ++y)
        for (int x = 64; x < 640; ++x) ASSERT_EQ(At(after, x, y), At(before, x, y)) << x << ", " << y;
}

TEST_F(EditorScreenTest, TheRoomNeverShowsAnEmptyPerformance)
{
    LoadTone(2, "Bass");
    CSessionList& list = g_pSong->GetSession(0);
    list.Clear();
    g_pEditorUI->Show();
    // The song's state at tick 0: the tempo and every deck's controls.
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_NE(Only(list, "2").find("0:2:0=120"), std::string::npos) << Text(list);
    for (int deck = 0; deck < 16; ++deck) {
        EXPECT_NE(Only(list, "4", deck).find("0:4:"), std::string::npos) << deck;
        EXPECT_NE(Only(list, "3", deck).find("0:3:"), std::string::npos) << deck;
    }
    // A performance that holds events is left alone.
    Session("0:1:2:0x111 960:1:2:0x100");
    CEditorUI::SeedEmptySession(list, *g_pSong);
    EXPECT_EQ(Text(list), "0:1:2:0x111 960:1:2:0x100");
}

}  // namespace
}  // namespace roomtest

