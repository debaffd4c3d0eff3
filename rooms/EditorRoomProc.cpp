// The Editing Studio's window procedure: what the screen's command codes,
// the keys, the timers and the popups become.
#include "app/MainWindow.h"
#include "app/MixDocuments.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongMarker.h"
#include "render/BubbleHelp.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/EditorRoom.h"
#include "rooms/EditorRoomMenus.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "rooms/QuickBrowse.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

namespace {

using namespace editor;

// EditorRoomProc hands each message to a handler, and much of the work ends in RunCommand or in
// the edit functions. A left press goes to the screen, which either starts a timeline drag or
// holds a button; the release returns a command code for RunCommand. Many keys press the matching
// button and so join that path, while others act directly. The flags here carry state from one
// message to the next: typed entry, a drag, a press to be ignored and the item last hovered over.
// EndGestures resets them when the room is left or prepared.
struct RoomFlags {
    // While set, keyboard, mouse and timer messages go to the counter entry and not to the
    // handlers.
    bool typedEntry = false;
    // Set by a press that the timeline took; the moves and the release are then passed to it as
    // well.
    bool timelineDrag = false;
    // Set by the press that closed a popup, and cleared by its release, so that click does nothing
    // else.
    bool swallow = false;
    int hoverIndex = kCommandNone;
};

RoomFlags& Flags()
{
    static RoomFlags flags;
    return flags;
}

// Dereferenced without a test. EditorRoomProc returns early when the screen or the song is
// missing, so code reached from it may rely on both; code called from elsewhere must test first.
CEditorUI& Ui() { return *g_pEditorUI; }
bool Playing() { return g_pSong && g_pSong->IsPlaying(); }
CSessionList& List() { return g_pSong->GetSession(0); }
int TimelinePosition() { return g_pTimeline ? g_pTimeline->cursorTick : 0; }
int ZoomLevel() { return g_pTimeline ? g_pTimeline->Zoom().GetLevel() : 7; }

void HideBubble()
{
    if (g_pBubbleHelp) g_pBubbleHelp->HideBubble();
}

void ArrowCursor() { ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW)); }

void ClearSolos()
{
    g_pSong->ClearAllSolos();
    g_pSong->ClearSoloMode();
}

void ShowStatus(UINT id) { Ui().ShowStatusText(LoadResString(id).GetString()); }

void ResetMeters()
{
    if (g_pSongUI) g_pSongUI->DrawStereoMeters(-100, -100);
    Ui().ShowStatusText("");
}

// ---- transport ----

void Stop()
{
    TimelineOnCommand(timeline::kStop);
    // Runs the song's ticks until it reports that it has stopped. The limit of 100000 passes keeps
    // a song that never stops from hanging the program.
    for (int i = 0; i < 100000 && Playing(); ++i) g_pSong->ProcessCurrentTick();
    KillEditorTimer(kEditorPlayTimer);
    ResetMeters();
    // The division drops the remainder, so the cursor goes back to a multiple of 1920: 5000
    // becomes 3840.
    if (Ui().AutoScroll()) SetPlayPosition(static_cast<DWORD>(TimelinePosition()) / 1920 * 1920);
}

void Play()
{
    if (Playing()) return;
    if (List().IsBlank()) {
        MessageBoxById(409);
        // The press left the button down, and nothing else would lift it since playback does not
        // start.
        Ui().DrawButtonUp(kPlay);
        return;
    }
    Ui().ClearSelection();
    Ui().SetTool(CEditorUI::kSelect);
    const long long end = List().GetEndTick();
    // Starting within ten ticks of the end would finish at once, so it begins again at 0: with an
    // end of 19200 this holds from 19190 on.
    if (TimelinePosition() >= end - 10) SetPlayPosition(0);
    TimelineOnCommand(timeline::kPlay);
    ShowStatus(592);
    // Looks four times a second whether the song has ended by itself; OnTimer then lifts the Play
    // button and clears the meters.
    StartEditorTimer(kEditorPlayTimer, 250);
    if (g_pBubbleHelp) g_pBubbleHelp->AllowBubbles(FALSE);
}

void Skip(bool forward)
{
    if (List().IsBlank()) {
        MessageBoxById(409);
        return;
    }
    const bool wasPlaying = Playing();
    // A playing song is stopped before the position moves and started again from the new one. Only
    // a stopped song loses its selection.
    if (wasPlaying) {
        g_pSong->Stop();
        if (g_pTimeline) g_pTimeline->HideCursor();
    } else {
        Ui().ClearSelection();
    }
    const DWORD position = static_cast<DWORD>(TimelinePosition());
    // With no marker left in that direction, forward goes to the end of the mix and back goes to
    // 0.
    CSongMarker* marker = forward ? Ui().NextMarker(position) : Ui().PrevMarker(position);
    DWORD tick = 0;
    if (marker) {
        tick = marker->GetPosition();
        Ui().ShowStatusText(marker->GetName().GetString());
    } else if (forward) {
        tick = List().GetEndTick();
        ShowStatus(594);
    } else {
        ShowStatus(593);
    }
    SetPlayPosition(tick);
    if (wasPlaying) TimelineOnCommand(timeline::kPlay);
}

// ---- markers ----

void MarkerAt(DWORD tick)
{
    // The start of the mix cannot take a marker, so tick 0 is refused before the mix is even
    // looked at.
    if (tick == 0) {
        MessageBoxById(428);
        return;
    }
    if (List().IsBlank()) {
        MessageBoxById(429);
        return;
    }
    Ui().ClearSelection();
    ShowMarkerInfoDialog(tick);
    TimelineReload(&List());
}

// ---- rooms ----

// The gestures of a visit end with it: a button still held, its timer and
// the flags of a press, so that none of them acts at the next visit.
void EndGestures()
{
    for (UINT_PTR id : {kEditorBlinkTimer, kEditorCutHoldTimer, kEditorPasteHoldTimer, kEditorDrawHoldTimer,
                        kEditorPlayTimer, kEditorScrollTimer})
        KillEditorTimer(id);
    // Replaces the whole set, so an unfinished typed entry, drag or ignored press ends here too.
    Flags() = RoomFlags();
    if (!g_pEditorUI) return;
    Ui().SetTimerId(0);
    Ui().ForgetPendingControl();
}

// Asks about saving only when the mix has tracks and was changed. Cancel stays in the room with
// the gestures and solos untouched; drawCancel then redraws the button, which is needed only when
// the mouse pressed it.
void Quit(bool drawCancel)
{
    Ui().ClearSelection();
    if (!g_pSong->HasNoTracks() && g_pSong->m_modified && PromptSaveChanges(0) == IDCANCEL) {
        if (drawCancel && g_pSongUI) g_pSongUI->DrawHelpQuitButton(1);
        return;
    }
    ArrowCursor();
    ClearSolos();
    EndGestures();
    if (g_pSongUI) g_pSongUI->ShowCreditsScreen();
}

void GoToControlRoom()
{
    Ui().ClearSelection();
    ClearSolos();
    EndGestures();
    if (g_pSongUI) g_pSongUI->ShowControlRoom();
}

// The kind is set before the timeline gets the tool command. Choices 0 and 1 are the two ways of
// drawing; 4 comes from the erase commands.
void ChooseDrawTool(int choice)
{
    Ui().ClearSelection();
    SetDrawKind(choice);
    TimelineOnCommand(timeline::kToolFirst + 1);
}

void ZoomDisplay()
{
    Ui().ShowZoomLevel();
    Ui().DrawZoomKnob();
}

void ZoomToWholeSong()
{
    Ui().ClearSelection();
    TimelineZoomToLength(List().GetEndTick());
    ZoomDisplay();
    Ui().SetTool(CEditorUI::kSelect);
}

void ZoomStep(int command)
{
    Ui().ClearSelection();
    Ui().SetTool(CEditorUI::kSelect);
    TimelineOnCommand(command);
    TimelineRefresh();
    TimelineUpdate();
    ZoomDisplay();
}

void DefaultZoom()
{
    Ui().ClearSelection();
    Ui().SetTool(CEditorUI::kSelect);
    TimelineOnCommand(timeline::kZoomDefault);
    TimelineRefresh();
    TimelineUpdate();
    ZoomDisplay();
}

// A scroll button: a page with Shift held, else a cell.
void ScrollButton(bool forward)
{
    const bool page = Ui().ShiftHeld() != 0;
    if (forward)
        page ? ScrollForwardPage() : ScrollForwardCell();
    else
        page ? ScrollBackPage() : ScrollBackCell();
}

// ---- the command table ----

void RunCommand(int code, int releaseX)
{
    // The code is what the screen answered at the release of the button; code 24 alone uses the
    // release position. Unlisted codes do nothing.
    switch (code) {
    case 0:
    case 32788: Stop(); break;
    case 1: Play(); break;
    case 2: Skip(false); break;
    case 3: Skip(true); break;
    case 4:
        Ui().ClearSelection();
        // Markers, timeline and mix name change only if a mix was really opened; otherwise the
        // present ones stay.
        if (OpenMix()) {
            ArrowCursor();
            Ui().DeleteAllMarkers();
            if (g_pTimeline) g_pTimeline->Reset(&List());
            if (g_pSongUI) g_pSongUI->DrawMixName();
        }
        break;
    case 5:
        Ui().ClearSelection();
        SaveMixAs(0);
        ArrowCursor();
        break;
    // Draws in the way last chosen in the popup or with keys 2 and 3.
    case 8: ChooseDrawTool(EditorRoomModes().drawChoice); break;
    case 9: EditorCopy(); break;
    case 10: EditorCut(); break;
    case 11: EditorPaste(); break;
    case 12: EditorRampPan(); break;
    case 13: EditorRampPitch(); break;
    case 14: EditorQuantize(); break;
    case 15: EditorRampVolume(); break;
    case 16: EditorRampTempo(); break;
    case 17: ChooseDrawTool(4); break;
    case 18: EditorUndo(false); break;
    case 20:
        Ui().SetTool(CEditorUI::kSelect);
        MarkerAt(static_cast<DWORD>(TimelinePosition()));
        break;
    case 21:
    case 22: ScrollButton(code == 22); break;
    case 23:
        // From here the following input belongs to the counter until OnKeyDown answers 0.
        if (!Playing()) {
            Flags().typedEntry = true;
            Ui().BeginCounterEntry();
        }
        break;
    case 24: {
        Ui().SetTool(CEditorUI::kSelect);
        const int tick = g_pTimeline ? g_pTimeline->XToTick(releaseX) : 0;
        // A release left of the start gives a negative tick, which counts as 0 and is then refused
        // like the start itself.
        const DWORD beat = editpos::NearestBeat(static_cast<DWORD>(tick < 0 ? 0 : tick));
        // MarkerAt makes the same two tests, but they are needed here as well so that the play
        // position does not move after a refusal.
        if (beat == 0) {
            MessageBoxById(428);
        } else if (List().IsBlank()) {
            MessageBoxById(429);
        } else {
            MarkerAt(beat);
            SetPlayPosition(beat);
        }
        break;
    }
    case 25:
        Ui().ClearSelection();
        TimelineRefresh();
        TimelineUpdate();
        break;
    case 29:
        if (g_pBubbleHelp) g_pBubbleHelp->ToggleHelp();
        Ui().Show();
        break;
    case 32775:
        // Unlike GoToControlRoom, this one also stops the song, since the button can be pressed
        // while it plays.
        Ui().ClearSelection();
        TimelineOnCommand(timeline::kStop);
        ArrowCursor();
        ClearSolos();
        EndGestures();
        if (g_pSongUI) g_pSongUI->ShowControlRoom();
        break;
    case 32804: Quit(true); break;
    default: break;
    }
}

// ---- the mouse ----

bool AnyMenuOpen() { return OpenEditorMenu() != EditorMenu::kNone || g_bPopupMenuOpen; }

void OnLeftDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HideBubble();
    if (g_pBubbleHelp) g_pBubbleHelp->AllowBubbles(FALSE);
    RoomFlags& flags = Flags();
    if (AnyMenuOpen()) {
        CloseEditorMenu();
        CloseQuickBrowse();
        g_bPopupMenuOpen = 0;
        flags.swallow = true;
        return;
    }
    // A further press before the release is ignored as well.
    if (flags.swallow) return;
    // The cast to SHORT keeps the sign: 0xFFFB is read as -5 and not as 65531, which matters when
    // the pointer is left of or above the window.
    const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
    // kCommandNone means the timeline has no part in this press, so there is nothing to save or
    // forward.
    if (Ui().OnLButtonDown(x, y, g_pSong) == kCommandNone) return;
    flags.timelineDrag = true;
    FreezeTimelineCursor();
    // Saved at the press, before the timeline sees it, so that a single undo takes back the whole
    // drag.
    PushEditorUndo();
    g_pSong->m_modified = 1;
    TimelineOnMessage(window, message, wParam, lParam);
}

void OnLeftUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HideBubble();
    if (g_pBubbleHelp) g_pBubbleHelp->AllowBubbles(TRUE);
    UnfreezeTimelineCursor();
    RoomFlags& flags = Flags();
    // Tested before the drag and the command, so the click that closed a popup presses no button
    // beneath it.
    if (flags.swallow) {
        flags.swallow = false;
        return;
    }
    if (flags.timelineDrag) {
        flags.timelineDrag = false;
        UnfreezeTimelineCursor();
        TimelineOnMessage(window, message, wParam, lParam);
    }
    const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
    // Also runs after a drag, as the screen has to see the release of each press that was not
    // ignored.
    RunCommand(Ui().OnLButtonUp(x, y, g_pSong), x);
}

void OnMouseMove(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
    Ui().UpdateCursor(x, y);
    if (wParam & MK_LBUTTON) {
        // A drag belongs either to the timeline or to the screen's controls, as decided at the
        // press.
        if (Flags().timelineDrag)
            TimelineOnMessage(window, message, wParam, lParam);
        else
            Ui().OnMouseDrag(x, y, g_pSong);
        return;
    }
    if (Playing()) return;
    const int index = Ui().HitTest(x, y, nullptr, g_pSong);
    if (!g_pBubbleHelp) return;
    if (!g_pBubbleHelp->IsHelpOn() || index == kCommandNone) {
        g_pBubbleHelp->HideBubble();
        return;
    }
    // Moving within the same item leaves its bubble alone; a new item hides the old bubble and
    // starts the wait again.
    if (g_pBubbleHelp->IsBubbleShown() && index == Flags().hoverIndex) return;
    g_pBubbleHelp->HideBubble();
    Flags().hoverIndex = index;
    g_pBubbleHelp->ArmTimer();
}

void OnRightUp(LPARAM lParam)
{
    HideBubble();
    UnfreezeTimelineCursor();
    const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
    const int lane = Ui().HitTestLaneCell(x, y);
    // The track popup opens only over a lane cell and while the song is stopped.
    if (lane == kCommandNone || !g_pSong || Playing()) return;
    g_PopupPoint = POINT{x, y};
    if (g_pTimeline) g_pTimeline->HideCursor();
    Ui().ClearSelection();
    g_nQuickBrowseKind = kTrackPopup;
    QuickBrowseTrack(CSong::InputToDeck(lane), x, y);
}

int OnMenuChoice(WPARAM wParam)
{
    UnfreezeTimelineCursor();
    const int id = LOWORD(wParam);
    EditorModes& modes = EditorRoomModes();
    // The ids 0 to 2 mean something different in each popup, so the open menu decides. It is
    // closed before the choice is used, which leaves no menu marked open for the next click.
    switch (OpenEditorMenu()) {
    case EditorMenu::kCut:
        CloseEditorMenu();
        modes.cutMode = id;
        return 0;
    case EditorMenu::kPaste:
        CloseEditorMenu();
        modes.pasteMode = id;
        return 0;
    case EditorMenu::kDraw:
        CloseEditorMenu();
        modes.drawChoice = id == 0 ? 0 : 1;
        ChooseDrawTool(modes.drawChoice);
        // Set last because ChooseDrawTool only sends the timeline its command; the screen keeps
        // its own tool.
        Ui().SetTool(CEditorUI::kDraw);
        return 0;
    case EditorMenu::kNone: break;
    }
    if (!g_bPopupMenuOpen) return 0;
    const int result = OnQuickBrowseCommand(static_cast<UINT>(id));
    // The browse command may have led to another room, so this screen is redrawn only if it is
    // still the current one.
    if (g_pSongUI && g_pSongUI->m_room == kRoomEditingStudio) Ui().Show();
    return result;
}

// ---- timers ----

void OnTimer(WPARAM id)
{
    switch (id) {
    case kEditorCutHoldTimer:
    case kEditorPasteHoldTimer:
    case kEditorDrawHoldTimer:
        // A hold timer acts only while its button is held.
        if (Ui().TimerId() != static_cast<int>(id)) break;
        // A hold timer fires once. The held press is forgotten before the menu opens, so that a
        // long press is not taken for a click on the button as well.
        KillEditorTimer(id);
        Ui().SetTimerId(0);
        Ui().ForgetPendingControl();
        if (id == kEditorDrawHoldTimer) {
            Ui().ClearSelection();
            ShowDrawKindMenu();
            return;
        }
        if (id == kEditorCutHoldTimer) {
            ShowCutModeMenu();
            Ui().DrawButtonUp(kCut);
        } else {
            ShowPasteModeMenu();
            Ui().DrawButtonUp(kPaste);
        }
        return;
    case kEditorPlayTimer:
        // Nothing to do while the song plays; the first tick after its end resets the display and
        // stops the timer.
        if (Playing()) return;
        Ui().DrawButtonUp(kPlay);
        KillEditorTimer(id);
        ResetMeters();
        return;
    case kEditorScrollTimer: {
        // Repeats for as long as a scroll button is held. Any other control leaves the switch and
        // the timer is killed below.
        const int pending = Ui().PendingControl();
        if (pending != kScrollLeft && pending != kScrollRight) break;
        // A direction of 0 means forward. Shift is read again at each repeat, so pressing it
        // changes cells to pages during the hold.
        ScrollButton(Ui().ScrollDirection() == 0);
        return;
    }
    default: break;
    }
    // Another room's timer, or one whose gesture has ended.
    KillEditorTimer(id);
}

// ---- keys ----

void PressIfStopped(int button)
{
    if (!Playing()) PressEditorButton(button);
}

void OnKey(WPARAM key, bool systemKey)
{
    HideBubble();
    UnfreezeTimelineCursor();
    const bool control = IsKeyDown(VK_CONTROL);
    Ui().SetControlHeld(control);
    // Any key returns to the Select tool, so the keys for drawing and erasing have to set theirs
    // afterwards.
    Ui().SetTool(CEditorUI::kSelect);
    const bool stopped = !Playing();
    // A letter also comes 32 higher (the keypad and function keys).
    const WPARAM letter = key >= 'a' + 0 && key <= 'z' ? key - 32 : key;
    // The raw key is looked at first, so special keys and digits are settled before the codes are
    // folded into letters.
    switch (key) {
    case VK_BACK:
        if (stopped) GoToControlRoom();
        return;
    case VK_TAB: PressEditorButton(control ? kSkipBack : kSkipForward); return;
    case VK_RETURN: PressIfStopped(kPlay); return;
    case VK_SHIFT: Ui().SetShiftHeld(TRUE); return;
    case VK_CONTROL: Ui().SetControlHeld(TRUE); return;
    case VK_ESCAPE: PressEditorButton(kStop); return;
    case VK_SPACE:
        Ui().ClearSelection();
        PressEditorButton(Playing() ? kStop : kPlay);
        return;
    case VK_PRIOR: ScrollForwardPage(); return;
    case VK_NEXT: ScrollBackPage(); return;
    case VK_END: ZoomToWholeSong(); return;
    case VK_HOME: DefaultZoom(); return;
    // A system key here means Alt is held, which turns a cell into a page.
    case VK_LEFT: systemKey ? ScrollBackPage() : ScrollBackCell(); return;
    case VK_RIGHT: systemKey ? ScrollForwardPage() : ScrollForwardCell(); return;
    case VK_INSERT: PressIfStopped(kPaste); return;
    case VK_DELETE: PressIfStopped(kCut); return;
    case VK_UP:
        // The level must stay between 0 and kLevels - 1; at either limit the key does nothing and
        // the selection is kept.
        if (ZoomLevel() < CTimelineZoom::kLevels - 1) ZoomStep(timeline::kZoomOut);
        return;
    case VK_DOWN:
        if (ZoomLevel() > 0) ZoomStep(timeline::kZoomIn);
        return;
    case '1':
        if (stopped) Ui().ClearSelection(), Ui().SetTool(CEditorUI::kSelect);
        return;
    case '2':
    case '3':
        if (!stopped) return;
        // Stored in the modes too, so that the Draw button uses the same way next time.
        EditorRoomModes().drawChoice = key == '2' ? 0 : 1;
        ChooseDrawTool(EditorRoomModes().drawChoice);
        Ui().SetTool(CEditorUI::kDraw);
        return;
    case '4':
        if (!stopped) return;
        ChooseDrawTool(4);
        Ui().SetTool(CEditorUI::kErase);
        return;
    case VK_NUMPAD0:
        if (!stopped) return;
        Flags().typedEntry = true;
        Ui().SetCounterField(0);
        Ui().BeginCounterEntry();
        return;
    default: break;
    }
    // Uses the folded code: keypad 1 arrives as 97 and becomes 65, the same as A. Keypad 0 is 96,
    // below that range, and was handled above.
    switch (letter) {
    case 'A':
        if (control) {
            TimelineZoomToLength(List().GetEndTick());
            Ui().SelectAll();
            ZoomDisplay();
            Ui().SetTool(CEditorUI::kSelect);
        } else if (ZoomLevel() < CTimelineZoom::kLevels - 1) {
            ZoomStep(timeline::kZoomOut);
        }
        return;
    case 'D':
        if (ZoomLevel() > 0) ZoomStep(timeline::kZoomIn);
        return;
    case 'C':
        if (stopped && control) PressEditorButton(kCopy);
        return;
    case 'E': ScrollForwardCell(); return;
    case 'F':
        if (!stopped) return;
        if (control) {
            Ui().ClearSelection();
            ArrowCursor();
            // The gestures end only if the effects room is ready; otherwise this room goes on as
            // before.
            if (PrepareFxRoom()) {
                EndGestures();
                ShowFxRoom();
            }
        } else {
            ZoomToWholeSong();
        }
        return;
    case 'G':
        if (stopped && control) PressEditorButton(kQuantize);
        return;
    case 'H':
        if (!stopped) return;
        if (g_pBubbleHelp) g_pBubbleHelp->ToggleHelp();
        Ui().Show();
        return;
    case 'J':
        if (control) PressEditorButton(kSkipBack);
        return;
    case 'L':
        if (control) PressEditorButton(kSkipForward);
        return;
    case 'M':
        if (!stopped || !control) return;
        Ui().ClearSelection();
        ArrowCursor();
        ClearSolos();
        EndGestures();
        if (g_pSongUI) g_pSongUI->ShowRemixRoom();
        return;
    case 'N': {
        if (!stopped) return;
        // Only a mix that New Mix really replaced takes the undo stack and the markers with it.
        const int songsBefore = SongsMadeByNewMix();
        NewMix(0);
        // The song is tested again because NewMix may have replaced it.
        if (!g_pSong || SongsMadeByNewMix() == songsBefore) return;
        ResetEditorUndo();
        Ui().DeleteAllMarkers();
        Ui().DrawMuteSoloLights();
        if (g_pTimeline) g_pTimeline->Reset(&List());
        if (g_pSongUI) g_pSongUI->DrawMixName();
        return;
    }
    case 'O':
        if (stopped && control) PressEditorButton(kOpenMix);
        return;
    case 'Q':
        if (!stopped) return;
        if (control)
            Quit(false);
        else
            ScrollBackPage();
        return;
    case 'R':
        if (control && stopped) {
            EndGestures();
            if (g_pSongUI) g_pSongUI->ShowRecordingRoom();
            OpenRecorder();
        } else {
            ScrollForwardPage();
        }
        return;
    case 'S':
        if (control) {
            if (stopped) PressEditorButton(kSaveMix);
        } else {
            DefaultZoom();
        }
        return;
    case 'V':
        if (stopped && control) PressEditorButton(kPaste);
        return;
    case 'W': ScrollBackCell(); return;
    case 'X':
        if (stopped && control) PressEditorButton(kCut);
        return;
    case 'Z':
        // Calls the undo directly and not through its button, so that the message for the key is
        // shown.
        if (stopped && control) EditorUndo(true);
        return;
    default: return;
    }
}

bool IsEntryInput(UINT message)
{
    // The timers are included so that a hold or scroll timer cannot act in the middle of an entry.
    // Paint is left out, or the window would not be redrawn.
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           message == WM_TIMER;
}

}  // namespace

// Called before the room is shown, when the screen or the song may be missing, hence its own
// tests. Each visit starts with an empty undo stack and clipboard list.
void PrepareEditorRoom()
{
    EndGestures();
    if (g_pSong) g_pSong->SetCrossfader(100);
    ResetEditorUndo();
    if (g_pEditorUI) g_pEditorUI->ResetTool();
}

int EditorRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The guard on which Ui() and List() depend in the code below.
    if (!g_pEditorUI || !g_pSong) return 0;
    RoomFlags& flags = Flags();
    // Typed entry takes the keyboard, the mouse and the timers; paint and
    // everything else go their normal way meanwhile.
    if (flags.typedEntry && IsEntryInput(message)) {
        // The entry receives the raw message of any kind, not just keys, and ends when it answers
        // 0. The play position is then set again, which brings the counter and the view into line
        // with the cursor.
        flags.typedEntry = Ui().OnKeyDown(message, wParam, lParam) != 0;
        if (!flags.typedEntry) SetPlayPosition(static_cast<DWORD>(TimelinePosition()));
        return 0;
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(window, &paint);
        // Drawn between BeginPaint and EndPaint: BeginPaint marks the window as painted, without
        // which WM_PAINT would keep coming.
        Ui().Show();
        ::EndPaint(window, &paint);
        return 0;
    }
    case WM_MOUSEMOVE: OnMouseMove(window, message, wParam, lParam); return 0;
    case WM_LBUTTONDOWN: OnLeftDown(window, message, wParam, lParam); return 0;
    case WM_LBUTTONUP: OnLeftUp(window, message, wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK:
        HideBubble();
        // Windows sends this message in place of the second press, so a double-click that should
        // start playback has to press Play itself.
        if (Ui().OnLButtonDblClk(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)), g_pSong) == 1)
            PressEditorButton(kPlay);
        return 0;
    case WM_RBUTTONDOWN: HideBubble(); return 0;
    case WM_RBUTTONUP: OnRightUp(lParam); return 0;
    case WM_COMMAND: return OnMenuChoice(wParam);
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: OnKey(wParam, message == WM_SYSKEYDOWN); return 0;
    case WM_KEYUP:
        if (wParam == VK_SHIFT) Ui().SetShiftHeld(FALSE);
        if (wParam == VK_CONTROL) Ui().SetControlHeld(FALSE);
        return 0;
    default: return 0;
    }
}
