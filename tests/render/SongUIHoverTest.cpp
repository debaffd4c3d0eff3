// Hover tests of the rooms on the generated skin (topic key, short text,
// anchor, result), and the help bubble they lead to under Wine.
#include "SongUIInputFixture.h"

#include "RenderTestSupport.h"
#include "app/MainWindow.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/Song.h"
#include "render/BubbleHelp.h"
#include "render/BubbleWnd.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace rendertest {
namespace {

// Chooses both the screen that Hover shows and the hit test it calls.
enum Room { kRemix, kControl, kRecording, kCredits };

// One pointer position and all that the hit test should report for it. The tables fill the fields
// by position, so a new field must go last or every row has to change.
struct HoverRow {
    const char* name;
    Room room;
    bool helpOn;
    int item;        // the middle of this skin item, or the layout point below
    int x = 0, y = 0;
    // The control's index within its own group, so different groups share numbers. 26 means that
    // no control answers, yet a topic may still be set, as for a track light with help off.
    int result;
    // "hlpx_none" and an empty key are different results: empty space gives the first, the
    // recording level area the second.
    const char* key;
    const char* text;
    // The anchor: the sprite of this item, -1 the pseudo-sprite at (ax, ay), 0 none.
    int anchorItem = 0;
    // Read only when anchorItem is negative.
    int ax = 0, ay = 0;
};

class SongUIHoverTest : public SongUIInputTest {
protected:
    // Shows the room before asking, because a hit test answers only for the room on display: the
    // Remixing Studio's returns 26 over its own stop button while the credits are up.
    int Hover(Room room, Point p, CGraphicDD** anchor)
    {
        switch (room) {
        case kRemix:
            s_ui->ShowRemixRoom();
            return s_ui->HelpHitTestRemix(p.x, p.y, anchor);
        case kControl:
            s_ui->ShowControlRoom();
            return s_ui->HelpHitTestControlRoom(p.x, p.y, anchor);
        case kRecording:
            s_ui->ShowRecordingRoom();
            return s_ui->HelpHitTestRecording(p.x, p.y, anchor);
        case kCredits:
            s_ui->ShowCreditsScreen();
            return s_ui->HelpHitTestCredits(p.x, p.y, anchor);
        }
        // No row expects -1, so a Room value without a case fails its row.
        return -1;
    }

    // Sets up afresh, hovers once, then checks the result, the topic left in the bubble help and
    // the anchor handed back.
    void Run(const HoverRow& row)
    {
        SCOPED_TRACE(row.name);
        // Repeated for each row so that a help switch or topic left by one row cannot reach the
        // next.
        SetUp();
        // This flips the switch rather than setting it, so it counts on SetUp leaving help off.
        if (row.helpOn)
            g_pBubbleHelp->ToggleHelp();
        // A marker that is neither null nor a sprite: a hit test that forgets to write the anchor
        // fails in all three branches below. It must not be dereferenced.
        CGraphicDD* anchor = reinterpret_cast<CGraphicDD*>(1);
        const Point p = row.item ? Centre(row.item) : At(row.x, row.y);
        EXPECT_EQ(Hover(row.room, p, &anchor), row.result);
        EXPECT_STREQ(g_pBubbleHelp->GetKey(), row.key);
        EXPECT_STREQ(g_pBubbleHelp->GetText(), row.text);
        if (row.anchorItem > 0) {
            EXPECT_EQ(anchor, s_ui->Sprite(row.anchorItem));
        } else if (row.anchorItem < 0) {
            // Fatal, since the next lines read through the pointer. It leaves only this row; the
            // caller's loop goes on.
            ASSERT_EQ(anchor, s_ui->m_pHotAreaAnchor);
            EXPECT_EQ(anchor->PlacementX(), row.ax);
            EXPECT_EQ(anchor->PlacementY(), row.ay);
        } else {
            EXPECT_EQ(anchor, nullptr);
        }
    }
};

TEST_F(SongUIHoverTest, RemixingStudio)
{
    // Results count from the first item of a group: stop is item 166 and gives 0, paste is 181 and
    // gives 15, while the slider modes start again at 316. The key tells equal results apart. The
    // macro strip's point equals its anchor, 72, 40, so the top left corner counts as inside.
    const HoverRow rows[] = {
        {"stop", kRemix, false, 166, 0, 0, 0, "hlpx_stop_mix", "Stop Mix", 166},
        {"record", kRemix, false, 168, 0, 0, 2, "hlpx_record_mix", "Record a Performance", 168},
        {"volume controls", kRemix, false, 174, 0, 0, 8, "hlpx_volume_controls", "Volume controls", 174},
        {"paste", kRemix, false, 181, 0, 0, 15, "hlpx_paste_sound", "Paste sound", 181},
        {"pan mode", kRemix, false, 316, 0, 0, 0, "hlpx_panning", "Panning", 316},
        {"pitch mode", kRemix, false, 319, 0, 0, 3, "hlpx_pitch", "Pitch", 319},
        {"help", kRemix, false, 324, 0, 0, 0, "hlpx_help_off", "Activate Help System", 324},
        {"quit", kRemix, false, 325, 0, 0, 1, "hlpx_quit", "Quit", 325},
        {"track light, help off", kRemix, false, 29, 0, 0, 26, "hlpx_track_indicator_lights", "", 29},
        {"track light, help on", kRemix, true, 29, 0, 0, 5, "hlpx_track_indicator_lights", "", 29},
        {"crossfader area", kRemix, false, 0, 380, 295, 0, "hlpx_cross_fader", "Crossfader", -1, 252, 274},
        {"counter", kRemix, false, 0, 360, 465, 2, "hlpx_remix_counter", "", -1, 272, 415},
        {"mix size", kRemix, false, 0, 210, 12, 6, "hlpx_mix_megs_display", "", -1, 208, 10},
        {"macro strip edge", kRemix, false, 0, 72, 40, 14, "hlpx_remix_macros", "Macro Buttons", -1, 72, 40},
        {"right strobe", kRemix, false, 0, 358, 239, 23, "hlpx_remix_strobe", "Turntable Strobe", -1, 314, 195},
        {"nothing", kRemix, false, 0, 5, 470, 26, "hlpx_none", "", 0},
    };
    for (const HoverRow& row : rows)
        Run(row);
}

TEST_F(SongUIHoverTest, ControlRoomRecordingStudioAndCredits)
{
    // The door's points are taken from its manifest rectangle. A point 50 pixels in from the
    // corner hits and one 30 pixels in misses, so the active area is smaller than the sprite.
    const ManifestItem& door = s_manifest.at(348);  // the Remixing Studio's door, up
    // Stop, back and help in the Recording Studio are anchored 20 pixels above their own top edge,
    // through the pseudo-sprite; the metronome and volume buttons use their own sprites.
    const ManifestItem& stop = s_manifest.at(364);
    const ManifestItem& help = s_manifest.at(324);
    // The mix size appears twice at the same point: help changes only the result, from 26 to 0,
    // while key, text and anchor stay the same. The credits link has a text but no topic of its
    // own.
    const HoverRow rows[] = {
        {"new mix", kControl, false, 343, 0, 0, 0, "hlpx_new_mix", "New Mix", 343},
        {"options", kControl, false, 347, 0, 0, 4, "hlpx_options", "Options", 347},
        {"door, 50 inside", kControl, false, 0, door.left + 50, door.top + 50, 5, "hlpx_remixing", "Remixing Studio",
         348},
        {"door, 30 inside", kControl, false, 0, door.left + 30, door.top + 30, 26, "hlpx_none", "", 0},
        {"FX door", kControl, false, 351, 0, 0, 8, "hlpx_fx", "FX Studio", 351},
        {"control help", kControl, false, 324, 0, 0, 0, "hlpx_help_off", "Activate Help System", 324},
        {"mix size, help off", kControl, false, 0, 300, 20, 26, "hlpx_mix_megs_display", "", -1, 208, 10},
        {"mix size, help on", kControl, true, 0, 300, 20, 0, "hlpx_mix_megs_display", "", -1, 208, 10},
        {"stop recording", kRecording, false, 364, 0, 0, 0, "hlpx_stop_recording", "Stop Recording", -1, stop.left,
         stop.top - 20},
        {"back", kRecording, false, 369, 0, 0, 5, "hlpx_back", "Back", -1, s_manifest.at(369).left,
         s_manifest.at(369).top - 20},
        {"metronome", kRecording, false, 370, 0, 0, 6, "hlpx_metronome", "Metronome", 370},
        {"volume controls", kRecording, false, 375, 0, 0, 11, "hlpx_volume_controls", "Volume controls", 375},
        {"recording help, raised", kRecording, false, 324, 0, 0, 0, "hlpx_help_off", "Activate Help System", -1,
         help.left, help.top - 20},
        {"counter", kRecording, false, 0, 300, 440, 2, "hlpx_remix_counter", "", -1, 272, 415},
        {"level area", kRecording, false, 0, 269, 360, 26, "", "", -1, 268, 359},
        {"recording nothing", kRecording, false, 0, 5, 470, 26, "hlpx_none", "", 0},
        {"credits help", kCredits, false, 331, 0, 0, 0, "hlpx_help_off", "Activate Help System", 331},
        {"credits return", kCredits, false, 332, 0, 0, 1, "hlpx_return", "Return", 332},
        {"credits link", kCredits, false, 333, 0, 0, 2, "hlpx_none", "Visit Korvel's Web Site", 333},
    };
    for (const HoverRow& row : rows)
        Run(row);
}

// Covers text that is built at run time, and the case in which a hit test must leave the current
// topic untouched.
TEST_F(SongUIHoverTest, EffectPresetsNameTheirEffectAndCreditsLeaveTheTopicAlone)
{
    CGraphicDD* anchor = nullptr;
    // Item 415 is the third preset button, hence result 2 and slot 2 of the bank below.
    const Point preset = Centre(415);
    EXPECT_EQ(s_ui->HelpHitTestRemix(preset.x, preset.y, &anchor), 2);
    EXPECT_STREQ(g_pBubbleHelp->GetKey(), "hlpx_swev_effect");
    EXPECT_EQ(anchor, s_ui->Sprite(415));
    // " %s FX " with the preset's name (no effect bank here: an empty name).
    EXPECT_STREQ(g_pBubbleHelp->GetText(), "  FX ");
    // With a bank, the name of the preset under the pointer, as its file names it.
    {
        // The bank lives only in this block, so the global pointer has to be put back before the
        // block ends or it would dangle.
        CRealTimeDSPPresets bank;
        // Each slot gets a full path, so the check shows that folder and extension are dropped:
        // "C:\presets\Slot 2 Echo.rfx" becomes "Slot 2 Echo".
        for (int slot = 0; slot < 12; ++slot)
            bank.SetSlotName(("C:\\presets\\Slot " + std::to_string(slot) + " Echo.rfx").c_str(), slot);
        CRealTimeDSPPresets* const previous = g_pDSPPresets;
        g_pDSPPresets = &bank;
        EXPECT_EQ(s_ui->HelpHitTestRemix(preset.x, preset.y, &anchor), 2);
        g_pDSPPresets = previous;
        EXPECT_STREQ(g_pBubbleHelp->GetText(), " Slot 2 Echo FX ");
    }

    // Marker strings that no hit test produces. Being over nothing in the right room would replace
    // them with "hlpx_none"; asking for the wrong room must not.
    g_pBubbleHelp->SetTopicText("kept", "as it was");
    s_ui->ShowCreditsScreen();
    const Point stop = Centre(166);
    EXPECT_EQ(s_ui->HelpHitTestRemix(stop.x, stop.y, &anchor), 26);
    EXPECT_STREQ(g_pBubbleHelp->GetKey(), "kept");
    EXPECT_STREQ(g_pBubbleHelp->GetText(), "as it was");
}

// The link's lit flag and the cursor change together, and only on entering or leaving the link.
TEST_F(SongUIHoverTest, TheCreditsLinkLightsAndLetsGoOnce)
{
    s_ui->ShowCreditsScreen();
    CGraphicDD* anchor = nullptr;
    const Point link = Centre(333), away = At(320, 200);
    EXPECT_EQ(s_ui->HelpHitTestCredits(link.x, link.y, &anchor), 2);
    EXPECT_EQ(s_ui->m_bLinkLit, 1);
    // Loading a system cursor gives the same shared handle each time, so handles can be compared
    // directly.
    EXPECT_NE(::GetCursor(), ::LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(s_ui->HelpHitTestCredits(away.x, away.y, &anchor), 26);
    EXPECT_EQ(s_ui->m_bLinkLit, 0);
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_ARROW));
    // Further moves over empty space leave the cursor alone.
    const HCURSOR other = ::LoadCursorA(nullptr, IDC_CROSS);
    ::SetCursor(other);
    // The link is already unlit. The cross is used because a needless reset to the arrow would go
    // unnoticed if the arrow were still set.
    s_ui->HelpHitTestCredits(away.x, away.y, &anchor);
    EXPECT_EQ(::GetCursor(), other);
}

// The pixels of a rectangle of the screen as it shows (all windows), 32 bits each.
std::vector<DWORD> GrabScreen(const RECT& r)
{
    // Wine shows the screen surface's last blit on its next use: a device
    // context taken and given back brings the display up to date.
    HDC surfaceDc = nullptr;
    if (g_pSongUI && g_pSongUI->m_pScreen && SUCCEEDED(g_pSongUI->m_pScreen->GetDC(&surfaceDc)))
        g_pSongUI->m_pScreen->ReleaseDC(surfaceDc);
    const int w = r.right - r.left, h = r.bottom - r.top;
    BITMAPINFO info{};
    // The negative height stores the rows from the top down, so pixel x, y is at y * w + x, which
    // the cutting out of the bubble's rectangle relies on. Rows of 32-bit pixels need no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> pixels(static_cast<size_t>(w) * h);
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Kept to be selected back, because a bitmap cannot be deleted while a device context holds
    // it.
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ::GdiFlush();
    // The bits belong to the bitmap and go with it, so they are copied first, and only after
    // GdiFlush has made sure that the blit is finished.
    std::memcpy(pixels.data(), bits, pixels.size() * 4);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// Follows a bubble through its whole life: armed, waiting, shown within the screen's limits,
// hidden, and the skin beneath it restored.
TEST_F(SongUIHoverTest, TheBubbleShowsAfterItsDelayInsideTheScreenAndGivesThePixelsBack)
{
    ::SetForegroundWindow(s_window);
    // With help off and no text, arming starts no timer.
    g_pBubbleHelp->SetTopic("hlpx_stop_mix", 0);
    g_pBubbleHelp->ArmTimer();
    Pump(200);
    EXPECT_FALSE(g_pBubbleHelp->IsBubbleShown());

    // A plain bubble and one with a help entry.
    struct Case {
        bool helpOn;
        int item;
    } const cases[] = {{false, 325}, {true, 166}};
    for (const Case& c : cases) {
        SetUp();
        if (c.helpOn)
            g_pBubbleHelp->ToggleHelp();
        // The same point serves SetCursorPos, which takes screen coordinates, and the hit test, so
        // the test counts on the two systems agreeing.
        const Point p = Centre(c.item);
        ::SetCursorPos(p.x, p.y);
        CGraphicDD* anchor = nullptr;
        s_ui->HelpHitTestRemix(p.x, p.y, &anchor);
        ASSERT_NE(anchor, nullptr);
        // The hit test only hands the anchor back; the hovered sprite is set by hand here.
        g_pHoverSprite = anchor;
        Pump(50);
        const RECT window{0, 0, 800, 600};
        // The whole area is taken before arming, because the bubble's place is known only once it
        // shows.
        const std::vector<DWORD> screenBefore = GrabScreen(window);
        g_pBubbleHelp->ArmTimer();
        EXPECT_FALSE(g_pBubbleHelp->IsBubbleShown()) << "shown before its delay";
        ASSERT_TRUE(WaitForBubble()) << c.item;
        // Only the case with help on finds a help entry; the other shows the short text alone.
        EXPECT_EQ(g_pBubbleHelp->GetShownEntry() != nullptr, c.helpOn);
        RECT bubble;
        ::GetWindowRect(g_pBubbleHelp->GetBubbleWindow()->GetSafeHwnd(), &bubble);
        EXPECT_GE(bubble.left, 0);
        EXPECT_GE(bubble.top, 0);
        EXPECT_LE(bubble.right, ::GetSystemMetrics(SM_CXSCREEN));
        // SM_CYFULLSCREEN leaves out the taskbar and a caption's height, so this limit is tighter
        // than the screen's full height.
        EXPECT_LE(bubble.bottom, ::GetSystemMetrics(SM_CYFULLSCREEN));
        EXPECT_GT(bubble.right - bubble.left, 20);
        // Fatal, because the loop below indexes an 800 by 600 picture: a bubble reaching further
        // would take pixels from the next row or from beyond the end.
        ASSERT_LE(bubble.right, 800);
        ASSERT_LE(bubble.bottom, 600);
        std::vector<DWORD> before;  // the skin under the bubble before it showed
        // Cuts the bubble's rectangle out of the earlier picture row by row. For a bubble from x
        // 100 to 160, row 50 gives the 60 pixels from index 40100 up to, not including, 40160.
        for (LONG y = bubble.top; y < bubble.bottom; ++y)
            before.insert(before.end(), screenBefore.begin() + y * 800 + bubble.left,
                          screenBefore.begin() + y * 800 + bubble.right);

        // The bubble shows over the skin; once hidden, the skin is back as it was.
        Pump(50);
        EXPECT_NE(GrabScreen(bubble), before) << "the bubble is on the screen";
        // The screen shows the bubble gone once Wine has passed that on to
        // the X server: look again for up to a second. (On a 16-bit screen a
        // lossy copy of the pixels shows here for good.)
        g_pBubbleHelp->HideBubble();
        std::vector<DWORD> after = GrabScreen(bubble);
        for (int i = 0; i < 50 && after != before; ++i) {
            Pump(20);
            after = GrabScreen(bubble);
        }
        EXPECT_EQ(after, before) << "the pixels under the bubble came back";
        EXPECT_FALSE(g_pBubbleHelp->IsBubbleShown());
        // Hiding must also leave no timer running, or the bubble would come up again by itself.
        EXPECT_FALSE(g_pBubbleHelp->IsArmed());
        Pump(50);
    }
}

// The other way of clearing a bubble: its saved pixels are out of date, so hiding it has to
// invalidate the window instead of copying them back.
TEST_F(SongUIHoverTest, PixelsSavedBeforeTheRoomRepaintedAreNotPutBack)
{
    ::SetForegroundWindow(s_window);
    const Point p = Centre(166);
    CGraphicDD* anchor = nullptr;
    s_ui->HelpHitTestRemix(p.x, p.y, &anchor);
    g_pHoverSprite = anchor;
    g_pBubbleHelp->ArmTimer();
    ASSERT_TRUE(WaitForBubble());
    RECT bubble;
    ::GetWindowRect(g_pBubbleHelp->GetBubbleWindow()->GetSafeHwnd(), &bubble);
    Pump(50);

    // The room repainted after the bubble saved its pixels: they are stale,
    // so the room is asked to repaint the place instead.
    g_dwRemixRepaintTime = ::GetTickCount() + 1;
    g_pBubbleHelp->HideBubble();
    // The time is a global that outlives this test; left set, it could make a later bubble's
    // pixels count as stale.
    g_dwRemixRepaintTime = 0;
    RECT update{};
    // Asked before any message is pumped, since a paint would empty the update region. The call
    // returns zero when nothing is waiting to be repainted.
    ASSERT_TRUE(::GetUpdateRect(s_window, &update, FALSE));
    ::MapWindowPoints(nullptr, s_window, reinterpret_cast<POINT*>(&bubble), 2);
    // The update rectangle is in client coordinates, hence the mapping of the bubble's two corners
    // above. It need only contain the bubble; the room may repaint more.
    EXPECT_LE(update.left, bubble.left);
    EXPECT_LE(update.top, bubble.top);
    EXPECT_GE(update.right, bubble.right);
    EXPECT_GE(update.bottom, bubble.bottom);
    ::ValidateRect(s_window, nullptr);
}

// Item 166 with help on shows an entry while the song is stopped, as the second bubble case above
// proves, so a missing entry here is due to playing.
TEST_F(SongUIHoverTest, WhilePlayingOnlyTheShortTextShowsAndForbiddenBubblesWait)
{
    ::SetForegroundWindow(s_window);
    g_pBubbleHelp->ToggleHelp();
    s_song->m_playing = 1;
    const Point p = Centre(166);
    CGraphicDD* anchor = nullptr;
    s_ui->HelpHitTestRemix(p.x, p.y, &anchor);
    g_pHoverSprite = anchor;
    g_pBubbleHelp->ArmTimer();
    ASSERT_TRUE(WaitForBubble());
    EXPECT_EQ(g_pBubbleHelp->GetShownEntry(), nullptr);
    g_pBubbleHelp->HideBubble();

    g_pBubbleHelp->AllowBubbles(FALSE);
    // Armed while bubbles are forbidden and not armed again afterwards, so the bubble that follows
    // AllowBubbles(TRUE) comes from this waiting request.
    g_pBubbleHelp->ArmTimer();
    Pump(300);
    EXPECT_FALSE(g_pBubbleHelp->IsBubbleShown());
    g_pBubbleHelp->AllowBubbles(TRUE);
    EXPECT_TRUE(WaitForBubble()) << "the waiting bubble follows once allowed";
    g_pBubbleHelp->HideBubble();
    // The song is shared by the fixture's tests, so it is stopped again for the next one.
    s_song->m_playing = 0;
}

}  // namespace
}  // namespace rendertest
