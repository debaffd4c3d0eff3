// The Editing Studio's room-level helpers the screen calls back: the play
// position, zooming, scrolling, buttons pressed from the keyboard, the
// cursor line held off during a draw, the draw kind, the room's timers and
// its three mode popups.
#include "app/MainWindow.h"
#include "app/MainWnd.h"
#include "model/Song.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/EditorRoom.h"
#include "rooms/EditorRoomMenus.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "util/ResStrings.h"

#include <algorithm>

// These functions act on the timeline and the screen through global pointers and mostly do nothing
// when one is null. Moving the play position or the zoom recomputes the scroll position so that it
// stays a multiple of one cell, then redraws. Buttons pressed from the keyboard and the popups'
// choices are sent back to the main window procedure as messages, so they take the same path as
// the mouse. The modes returned here are one shared object, which the popups read and the window
// procedure changes.
EditorModes& EditorRoomModes()
{
    static EditorModes modes;
    return modes;
}

// With no callback the timer arrives as WM_TIMER carrying this id. Starting an id that already
// runs restarts it with the new interval.
void StartEditorTimer(UINT_PTR id, UINT ms)
{
    if (g_hMainWnd) ::SetTimer(g_hMainWnd, id, ms, nullptr);
}

// Killing a timer that is not running does no harm, so callers need not keep track. A WM_TIMER
// already queued may still arrive afterwards.
void KillEditorTimer(UINT_PTR id)
{
    if (g_hMainWnd) ::KillTimer(g_hMainWnd, id);
}

void SetPlayPosition(DWORD tick)
{
    if (!g_pTimeline) return;
    CPerformanceTimeline& timeline = *g_pTimeline;
    timeline.HideCursor();
    // Ticks are unsigned here but the cursor is an int; larger values are held at 0x7FFFFFFF so
    // they cannot turn negative.
    const int position = static_cast<int>(std::min<DWORD>(tick, 0x7FFFFFFF));
    timeline.cursorTick = position;
    timeline.counter->SetTicks(position);
    timeline.counter->Draw();
    // Without auto scroll only the cursor position and the counter change; the view stays where it
    // is.
    if (!g_pEditorUI || !g_pEditorUI->AutoScroll()) return;
    const long long c = static_cast<long long>(timeline.Zoom().GetFactor() * 240.0);
    // The cell width is divided by below, so a width of 0 must stop here.
    if (c <= 0) return;
    const unsigned offset = static_cast<unsigned>(position) - static_cast<unsigned>(timeline.scrollTick);
    // The view scrolls only when the position lies before its start or more than eight cells after
    // it, so small moves do not shift the picture.
    if (static_cast<unsigned>(position) < static_cast<unsigned>(timeline.scrollTick) || offset > 8 * c) {
        // Puts the position about four cells from the left, with the start rounded to the nearest
        // cell. With cells of 1920 and a position of 20000: 20000 - 7680 = 12320, which rounds to
        // 11520.
        const long long from = std::max<long long>(0, position - 4 * c);
        timeline.scrollTick = static_cast<int>(c * ((from + c / 2) / c));
    }
    timeline.dirty = true;
    timeline.UpdateFrame();
}

void EditorSetZoomLevel(int level)
{
    if (!g_pTimeline) return;
    CPerformanceTimeline& timeline = *g_pTimeline;
    timeline.HideCursor();
    const bool following = timeline.cursorVisible;
    // The cursor's distance from the left edge in pixels, measured before the level changes
    // because the conversion depends on the zoom. The scroll position is worked back from it so
    // the cursor stays in about the same place.
    const int offset = following ? timeline.TickToX(timeline.cursorTick) - timeline.TickToX(timeline.scrollTick) : 0;
    timeline.Zoom().SetLevel(level);
    timeline.ruler->SetCellTicks(timeline.View().CellTicks());
    if (following) timeline.scrollTick = timeline.cursorTick - timeline.PixelsToTicks(offset);
    const long long c = static_cast<long long>(timeline.Zoom().GetFactor() * 240.0);
    if (c > 0) {
        long long scroll = timeline.scrollTick;
        // Rounding down to a cell moves the cursor right on screen. From 256 pixels on, a cell is
        // added first so it moves left instead: with cells of 1920, a scroll of 5000 gives 3840
        // below that limit and 5760 above it.
        if (offset >= 256) scroll += c;
        scroll = scroll >= 0 ? scroll / c * c : 0;
        timeline.scrollTick = static_cast<int>(std::min<long long>(scroll, 0x7FFFFFFF));
    }
    timeline.dirty = true;
    TimelineRefresh();
}

// Plays a whole click, so the key gets the button's drawing, its checks and its command. Both
// messages are needed: the press reaches the screen first, and the command runs on the release.
void PressEditorButton(int i)
{
    if (!g_pEditorUI) return;
    CGraphicDD* down = g_pEditorUI->Sprite(editor::ButtonDownItem(i));
    if (!down) return;
    const RECT& r = down->DestRect();
    const LPARAM point = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    CallMainWndProc(g_hMainWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    CallMainWndProc(g_hMainWnd, WM_LBUTTONUP, 0, point);
}

namespace {

void Scroll(bool forward, int cells)
{
    if (g_pEditorUI) g_pEditorUI->ClearSelection();
    if (!g_pTimeline) return;
    g_pTimeline->HideCursor();
    if (forward)
        g_pTimeline->ScrollForward(cells);
    else
        g_pTimeline->ScrollBack(cells);
}

}  // namespace

// A page is seven cells, one less than the eight that SetPlayPosition counts as visible, so one
// cell of the old view remains.
void ScrollBackPage() { Scroll(false, 7); }
void ScrollForwardPage() { Scroll(true, 7); }
void ScrollBackCell() { Scroll(false, 1); }
void ScrollForwardCell() { Scroll(true, 1); }

void FreezeTimelineCursor()
{
    if (!g_pTimeline) return;
    // A negative answer means there is nothing to hold off. After an answer of 1 the line is
    // toggled back, so it ends in the state that does not report 1, and the flag then holds it
    // there until UnfreezeTimelineCursor.
    const int toggled = g_pTimeline->ToggleCursorLine();
    if (toggled < 0) return;
    if (toggled == 1) g_pTimeline->ToggleCursorLine();
    g_pTimeline->cursorSuppressed = true;
}

void UnfreezeTimelineCursor()
{
    if (g_pTimeline) g_pTimeline->cursorSuppressed = false;
}

void SetDrawKind(int choice) { g_editorDrawKind = editpos::DrawKindFor(choice); }

// ---- the mode popups ----------------------------------------------------------------

namespace {

// Owned here: ShowMenu creates it and CloseEditorMenu destroys it, so at most one popup exists.
HMENU g_menu = nullptr;
EditorMenu g_openMenu = EditorMenu::kNone;

// Items carry the command id + 1: a dismissed menu answers 0.
void ShowMenu(EditorMenu which, const UINT (&texts)[3], int count, int checked, UINT align, int x, int y)
{
    CloseEditorMenu();
    g_menu = ::CreatePopupMenu();
    if (!g_menu) return;
    for (int i = 0; i < count; ++i)
        ::AppendMenuA(g_menu, MF_STRING | (i == checked ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                      LoadResString(texts[i]).GetString());
    // Must be set before the choice is sent, because the three popups use the same ids and
    // OnMenuChoice tells them apart by this value alone.
    g_openMenu = which;
    const POINT origin = g_pSongUI ? g_pSongUI->GetOrigin() : POINT{0, 0};
    const int chosen = RoomPopupMenu(g_menu, align, origin.x + x, origin.y + y, g_hMainWnd);
    // Takes the 1 off again: the first item answers 1 and is sent as 0. A dismissed menu sends
    // nothing.
    if (chosen > 0)
        CallMainWndProc(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(chosen - 1), 0);
}

}  // namespace

EditorMenu OpenEditorMenu() { return g_openMenu; }

void CloseEditorMenu()
{
    if (g_menu) ::DestroyMenu(g_menu);
    g_menu = nullptr;
    g_openMenu = EditorMenu::kNone;
}

void ShowCutModeMenu()
{
    // The third text is only there to fill the array; the count of 2 keeps it from being loaded.
    static constexpr UINT kTexts[3] = {862, 863, 0};
    ShowMenu(EditorMenu::kCut, kTexts, 2, EditorRoomModes().cutMode == 1 ? 1 : 0, TPM_RIGHTALIGN, 616, 211);
}

void ShowPasteModeMenu()
{
    static constexpr UINT kTexts[3] = {859, 860, 861};
    const int mode = EditorRoomModes().pasteMode;
    ShowMenu(EditorMenu::kPaste, kTexts, 3, mode == 1 || mode == 2 ? mode : 0, TPM_RIGHTALIGN, 616, 236);
}

void ShowDrawKindMenu()
{
    static constexpr UINT kTexts[3] = {855, 856, 0};
    // Any kind other than 1 becomes 2 before the menu opens, so one of the two items is always
    // checked, even when the eraser was in use.
    if (g_editorDrawKind != 1) g_editorDrawKind = 2;
    ShowMenu(EditorMenu::kDraw, kTexts, 2, g_editorDrawKind == 1 ? 0 : 1, TPM_LEFTALIGN, 23, 186);
}
