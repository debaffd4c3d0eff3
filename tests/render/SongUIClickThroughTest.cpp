// Clicks through the Remixing Studio on the generated skin: real mouse
// messages posted to the main window at the skin manifest's rectangles, a
// window procedure that hands them to the renderer the way the room does,
// and then what the room would re-dispatch or run, and the lights on the
// screen against the sprites they should be.
#include "SongUIInputFixture.h"

#include "model/Song.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "render/SongUIRoomCommands.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace rendertest {
namespace {

using namespace roomcommand;

// What the room does with a code: re-dispatch it as a key (WM_KEYDOWN or
// WM_KEYUP), or run it itself (WM_COMMAND).
struct Dispatch {
    UINT message;
    int code;
    bool operator==(const Dispatch& o) const { return message == o.message && code == o.code; }
};

std::ostream& operator<<(std::ostream& os, const Dispatch& d)
{
    const char* kind = d.message == WM_KEYDOWN ? "key down" : d.message == WM_KEYUP ? "key up" : "run";
    return os << "{" << kind << " " << d.code << "}";
}

std::vector<Dispatch> g_dispatched;
WNDPROC g_previousProc = nullptr;
CSongUI* g_ui = nullptr;
CSong* g_song = nullptr;

bool IsTrackKey(int code) { return std::find(std::begin(kTrackKeys), std::end(kTrackKeys), code) != std::end(kTrackKeys); }

// The codes that the stopped Remixing Studio carries out itself on a release.
bool IsStoppedRoomCommand(int code)
{
    return (code >= 6 && code <= 15) || code == kCommandHelp || code == kCommandEndStudio ||
           code == kCommandLeaveCredits || (code >= 32771 && code <= 32774) || (code >= 32777 && code <= 32786) ||
           code == kCommandQuit || code == 32805;
}

constexpr int kLoadTrackToSelectedDeck = 32777;

// The Remixing Studio's handling of the left button, as far as the renderer
// takes part in it: the press, the drag while held, the release and the
// double click (which counts as a press as well).
LRESULT CALLBACK RemixMouseProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    const bool playing = g_song->IsPlaying();
    switch (msg) {
    case WM_LBUTTONDOWN: {
        const int code = g_ui->OnRemixLButtonDown(x, y, g_song);
        // Turntables and macro presses are the room's own business.
        if (code != 26 && code != kCommandScratch && !(code >= kMacroPressFirst && code < kMacroPressFirst + 12))
            g_dispatched.push_back({WM_KEYDOWN, code});
        return 0;
    }
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
            g_ui->OnSliderDrag(x, y, g_song);
        return 0;
    case WM_LBUTTONUP: {
        const int code = g_ui->OnRemixLButtonUp(x, y, g_song);
        if (code == 26)
            return 0;
        if (playing) {
            const bool roomOwn = code == 40986 || code == 40987 || MacroFromPending(code) >= 0;
            g_dispatched.push_back({roomOwn ? WM_COMMAND : IsTrackKey(code) || code == 109 ? WM_KEYUP : WM_KEYDOWN,
                                    code});
        } else {
            g_dispatched.push_back({IsStoppedRoomCommand(code) ? WM_COMMAND : WM_KEYUP, code});
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int code = g_ui->OnRemixLButtonDblClk(x, y, g_song);
        if (g_ui->m_room == kRoomCredits) {
            g_dispatched.push_back({WM_KEYDOWN, code});
            return 0;
        }
        if (playing) {
            if (code == 40984 || code == 40985)
                g_dispatched.push_back({WM_KEYDOWN, code});
        } else if (IsTrackKey(code)) {
            g_dispatched.push_back({WM_COMMAND, kLoadTrackToSelectedDeck});
        } else if (code != 26) {
            g_dispatched.push_back({WM_KEYUP, code});
        }
        g_ui->OnRemixLButtonDown(x, y, g_song);
        return 0;
    }
    }
    return ::CallWindowProcA(g_previousProc, hwnd, msg, wParam, lParam);
}

struct Mouse {
    UINT message;
    int dx = 0;  // pixels right of the row's place
};

class SongUIClickThrough : public SongUIInputTest {
protected:
    void SetUp() override
    {
        SongUIInputTest::SetUp();
        g_ui = s_ui;
        g_song = s_song;
        g_dispatched.clear();
        if (!g_previousProc)
            g_previousProc = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(s_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RemixMouseProc)));
        Pump(30);
    }

    void TearDown() override
    {
        if (g_previousProc)
            ::SetWindowLongPtrA(s_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
        g_previousProc = nullptr;
        SongUIInputTest::TearDown();
    }

    // Posts a mouse message at p (window coordinates) and lets the window handle it.
    static void Post(UINT message, Point p)
    {
        const WPARAM keys = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
        ::PostMessageA(s_window, message, keys, MAKELPARAM(p.x, p.y));
        Pump(20);
    }

    // The pixels of a layout rectangle as the screen shows them.
    static std::vector<DWORD> Capture(const RECT& r)
    {
        // Wine shows the screen surface's last blit on its next use.
        HDC surfaceDc = nullptr;
        if (s_ui->m_pScreen && SUCCEEDED(s_ui->m_pScreen->GetDC(&surfaceDc)))
            s_ui->m_pScreen->ReleaseDC(surfaceDc);
        ::Sleep(30);
        Pump(10);
        const POINT origin = s_ui->GetOrigin();
        const int w = r.right - r.left, h = r.bottom - r.top;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        const HDC screen = ::GetDC(nullptr);
        const HDC memory = ::CreateCompatibleDC(screen);
        void* bits = nullptr;
        const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, w, h, screen, origin.x + r.left, origin.y + r.top, SRCCOPY);
        ::GdiFlush();
        std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + w * h);
        for (DWORD& p : pixels)
            p &= 0xFFFFFF;
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        return pixels;
    }

    static RECT ItemRect(int item)
    {
        const ManifestItem& m = Item(item);
        return RECT{m.left, m.top, m.right, m.bottom};
    }

    // The screen at `r` shows sprite `item` over the room's background, the
    // sprite drawn at its placement moved by (dx, dy) in the layout.
    static void ExpectShows(const RECT& r, int item, const char* what, int dx = 0, int dy = 0)
    {
        SCOPED_TRACE(what);
        const std::vector<DWORD> shown = Capture(r);
        const POINT origin = s_ui->GetOrigin();
        CGraphicDD* background = s_ui->Sprite(kItemRemixBackground);
        CGraphicDD* sprite = s_ui->Sprite(item);
        ASSERT_NE(background, nullptr);
        ASSERT_NE(sprite, nullptr);
        background->DrawPart(origin.x, origin.y, r);
        background->ResetSourceRect();
        sprite->DrawAt(origin.x + dx, origin.y + dy);
        EXPECT_TRUE(Capture(r) == shown) << "the screen does not show item " << item;
    }

    static RECT KnobAt(int left) { return RECT{left, 280, left + Item(312).right - Item(312).left, 280 + Item(312).bottom}; }
};

struct ClickRow {
    const char* name;
    bool playing;
    int item;               // clicked at its middle
    int lightAfterPress;    // the sprite shown at the item's rectangle, 0: the screen is as before
    int lightAfterRelease;  // likewise after the release
    std::vector<Dispatch> dispatched;
};

TEST_F(SongUIClickThrough, ButtonsGiveTheirCommandsAndLights)
{
    const int fn = kItemRemixButtonsUp, fnDown = kItemRemixButtonsDown;
    const ClickRow rows[] = {
        {"play, stopped", false, fn + 1, fnDown + 1, fnDown + 1, {{WM_KEYUP, kCommandPlay}}},
        {"open mix, stopped", false, fn + 3, fnDown + 3, fn + 3, {{WM_COMMAND, kCommandOpenMix}}},
        {"open mix, playing: ignored", true, fn + 3, 0, 0, {}},
        {"FX Studio, stopped", false, fn + 6, fnDown + 6, fn + 6, {{WM_COMMAND, 6}}},
        {"stop, playing", true, fn + 0, fnDown + 0, fn + 0, {{WM_KEYDOWN, kCommandStop}}},
        {"track button 5", false, kItemLightsState1 + 5, 0, 0, {{WM_KEYDOWN, 0x4D}, {WM_KEYUP, 0x4D}}},
        {"transformer A", false, kItemTransformersLit, kItemTransformersLit, kItemTransformersUnlit,
         {{WM_KEYDOWN, 40984}, {WM_KEYUP, 40986}}},
        {"macro 1", false, kItemMacrosUp, kItemMacrosDown, kItemMacrosUp, {{WM_KEYUP, 34}}},
        {"macro 12, playing", true, kItemMacrosUp + 11, kItemMacrosDown + 11, kItemMacrosUp + 11,
         {{WM_COMMAND, 116}}},
        {"help", false, kItemHelpLit, kItemHelpLit, kItemHelpLit, {{WM_COMMAND, kCommandHelp}}},
        {"quit", false, kItemQuitUp, kItemQuitDown, kItemQuitDown, {{WM_COMMAND, kCommandQuit}}},
    };
    for (const ClickRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        s_song->m_playing = row.playing;
        const RECT r = ItemRect(row.item);
        const std::vector<DWORD> before = Capture(r);
        const Point p = Centre(row.item);

        Post(WM_LBUTTONDOWN, p);
        if (row.lightAfterPress) {
            EXPECT_TRUE(Capture(r) != before) << "the press changed nothing on the screen";
            ExpectShows(r, row.lightAfterPress, "after the press");
        } else {
            EXPECT_TRUE(Capture(r) == before) << "the press drew something";
        }
        Post(WM_LBUTTONUP, p);
        if (row.lightAfterRelease)
            ExpectShows(r, row.lightAfterRelease, "after the release");
        EXPECT_EQ(g_dispatched, row.dispatched);
        TearDown();
    }
    s_song->m_playing = 0;
}

TEST_F(SongUIClickThrough, DoubleClickOnATrackLightLoadsATrackAndHoldsNothing)
{
    const Point p = Centre(kItemLightsState1 + 3);
    Post(WM_LBUTTONDOWN, p);
    Post(WM_LBUTTONUP, p);
    Post(WM_LBUTTONDBLCLK, p);
    Post(WM_LBUTTONUP, p);
    const std::vector<Dispatch> want = {
        {WM_KEYDOWN, 0xBE}, {WM_KEYUP, 0xBE}, {WM_COMMAND, kLoadTrackToSelectedDeck}, {WM_KEYUP, 0xBE}};
    // The double click counts as a press too, so the last release lets go of the light.
    EXPECT_EQ(g_dispatched, want);
}

TEST_F(SongUIClickThrough, PanDragLightsItsModeAndMovesThePan)
{
    CTrk* track = s_song->GetCurrentTrack();
    ASSERT_NE(track, nullptr);
    s_song->SetPan(100, 1, CSong::kDeckMeansCurrent);
    s_ui->SelectSliderMode(kSliderVolume);
    const Point p = At(310, 350);  // the pan slider's area
    Post(WM_LBUTTONDOWN, p);
    ExpectShows(ItemRect(kItemSliderModeLit + kSliderPan), kItemSliderModeLit + kSliderPan, "pan lit");
    ExpectShows(ItemRect(kItemSliderModeUnlit + kSliderVolume), kItemSliderModeUnlit + kSliderVolume, "volume unlit");
    for (int dx = 1; dx <= 12; ++dx)
        Post(WM_MOUSEMOVE, {p.x + dx, p.y});
    Post(WM_LBUTTONUP, {p.x + 12, p.y});
    EXPECT_EQ(track->GetPan(), 112);
    Post(WM_MOUSEMOVE, {p.x + 40, p.y});  // the release ended the drag
    EXPECT_EQ(track->GetPan(), 112);
    EXPECT_TRUE(g_dispatched.empty());
}

TEST_F(SongUIClickThrough, CrossfaderDragsToItsDetentsAndDoubleClickCentres)
{
    const int left = kItemCrossfaderKnob, centre = kItemCrossfaderKnob + 1, plain = kItemCrossfaderKnob + 3;
    const Point groove = At(300, 288);
    s_song->SetCrossfader(50);

    // 26 pixels right of the press: 50 + 50 = the centre, shown by its detent while held.
    Post(WM_LBUTTONDOWN, groove);
    Post(WM_MOUSEMOVE, {groove.x + 26, groove.y});
    EXPECT_EQ(s_song->GetCrossfader(), 100);
    ExpectShows(KnobAt(303), centre, "centre detent while dragged", 303, 280);
    // The release ends the highlight: the plain knob.
    Post(WM_LBUTTONUP, {groove.x + 26, groove.y});
    ExpectShows(KnobAt(303), plain, "plain knob after the release", 303, 280);

    // 52 pixels left from the centre: the left end and its detent; the old knob is gone.
    const std::vector<DWORD> grooveAtCentre = Capture(KnobAt(303));
    Post(WM_LBUTTONDOWN, groove);
    Post(WM_MOUSEMOVE, {groove.x - 52, groove.y});
    EXPECT_EQ(s_song->GetCrossfader(), 0);
    ExpectShows(KnobAt(252), left, "left detent", 252, 280);
    EXPECT_TRUE(Capture(KnobAt(303)) != grooveAtCentre) << "the knob at the centre was not erased";
    Post(WM_LBUTTONUP, {groove.x - 52, groove.y});

    // A double click on the groove centres it, with the detent lit.
    Post(WM_LBUTTONDBLCLK, groove);
    EXPECT_EQ(s_song->GetCrossfader(), 100);
    ExpectShows(KnobAt(303), centre, "centre detent after the double click", 303, 280);
    Post(WM_LBUTTONUP, groove);
    EXPECT_TRUE(g_dispatched.empty());
}

}  // namespace
}  // namespace rendertest
