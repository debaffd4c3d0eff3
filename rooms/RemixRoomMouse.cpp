// The Remixing Studio's mouse: the renderer's hit tests name the control
// under the point, and the room sends most results back through the main
// window as key messages, so the mouse, the keys and the controller share
// one road. Hover help, the XY pad, mouse scratching and the right-click
// popups are handled here.
#include <string>

#include "app/EffectPresets.h"
#include "app/MainWnd.h"
#include "app/MainWindow.h"
#include "app/MixDocuments.h"
#include "app/ShellDocuments.h"
#include "mfc/String.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/Preferences.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/BubbleHelp.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/QuickBrowse.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomParts.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "rooms/XYPad.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

namespace {

// The hit tests return 26 where no control lies under the point, the same value RemixKeyToCommand
// gives for a key without a command.
constexpr int kNone = 26;
constexpr UINT kVolumeProgram = 81;
constexpr UINT kVolumeProgramMissing = 83;
constexpr UINT kTrackHoverText = 616;
constexpr int kArmNextTrigger = 92;
// The hover code of a track light: apart from the hit tests' indexes.
constexpr int kTrackLightHover = 1000;

CXYPad* Pad() { return g_pSongUI ? g_pSongUI->m_pXYPad : nullptr; }
bool InRoom(RoomCode room) { return g_pSongUI && g_pSongUI->m_room == room; }
bool ClockRuns() { return g_pSong && g_pSong->IsClockRunning(); }

// The pad takes presses and moves while the clock runs, outside a punch
// range only when punch-in is off.
bool PadTakesMouse()
{
    // ClockRuns() must come before the punch test, because it proves g_pSong is not null before
    // the song is read.
    return Pad() && ClockRuns() && InRoom(kRoomRemixingStudio) && (!g_pSong->m_punchArmed || IsTickInPunchRange());
}

// A press the renderer's controls did not take goes to the pad while the
// effect chain runs (with punch-in, only inside the range while effects
// are punched).
void PressPad(int x, int y)
{
    CXYPad* pad = Pad();
    // ClockRuns() also covers the null check of g_pSong for the next line. Unlike PadTakesMouse, a
    // press needs the point to lie on the pad and the effect chain to be enabled.
    if (!pad || !pad->ContainsPoint(x, y) || !ClockRuns() || !g_pSynth || !g_pSynth->DSPEnabled()) return;
    if (g_pSong->m_punchArmed && (!IsTickInPunchRange() || !g_pSong->m_punchAutomation)) return;
    pad->OnLButtonDown(x, y);
}

CGraphicDD* TrackLightSprite(int deck) { return g_pSongUI->Sprite(kItemLightsState1 + deck); }

// The caller must have checked g_pSong and that deck is within 0 to CSong::kDecks - 1; nothing is
// tested here.
void MakeCurrentTrack(int deck)
{
    g_nQuickBrowseDeck = deck;
    g_pCurrentTrack = g_pSong->GetDeckTrack(deck);
    g_bTrackSelected = TRUE;
}

CString TrackBubbleText(int deck)
{
    if (g_pSong->IsDeckTrackEmpty(deck)) return LoadResString(kTrackHoverText);
    CString text;
    // Format takes variable arguments, so the CString has to be cast to a plain string pointer for
    // %s.
    text.Format(" %s ", static_cast<LPCTSTR>(g_pSong->GetDeckTrack(deck)->GetTitle()));
    return text;
}

bool ShowTrackNames() { return g_pPreferences && g_pPreferences->m_showTrackNames; }
bool ShowTips() { return g_pPreferences && g_pPreferences->m_showTips; }
// An armed bubble counts as up. Otherwise each small move over the same control would start its
// waiting time afresh and the bubble might not appear.
bool BubbleUp() { return g_pBubbleHelp && (g_pBubbleHelp->IsBubbleShown() || g_pBubbleHelp->IsArmed()); }

// Remembers what the bubble belongs to. The hover methods compare g_LastHoverCode with the control
// now under the pointer to decide whether the bubble may stay.
void ArmBubble(int code, CGraphicDD* anchor)
{
    g_LastHoverCode = code;
    g_pHoverSprite = anchor;
    if (g_pBubbleHelp) g_pBubbleHelp->ArmTimer();
}

// A track light under the resting pointer names its track (stopped only).
bool HoverTrackLight(int x, int y)
{
    if (!InRoom(kRoomRemixingStudio) || SongPlaying() || !ShowTrackNames()) return false;
    const int deck = g_pSongUI->HitTestTrackLights(x, y);
    if (deck == kNone || deck < 0 || deck >= CSong::kDecks) return false;
    // Still over the same light, deck 3 giving code 1003 for example, so the bubble stays as it
    // is. Returning true also keeps HoverHelp from testing the other controls and hiding it.
    if (BubbleUp() && g_LastHoverCode == kTrackLightHover + deck) return true;
    HideRoomBubble();
    MakeCurrentTrack(deck);
    if (g_pBubbleHelp) g_pBubbleHelp->SetTopicText("hlpx_track_indicator_lights", TrackBubbleText(deck));
    ArmBubble(kTrackLightHover + deck, TrackLightSprite(deck));
    return true;
}

void HoverHelp(int x, int y)
{
    // Track lights come first because their names follow their own preference, m_showTrackNames,
    // and so appear even when the tips are switched off.
    if (HoverTrackLight(x, y)) return;
    CGraphicDD* anchor = nullptr;
    const int item = InRoom(kRoomCredits) ? g_pSongUI->HelpHitTestCredits(x, y, &anchor)
                                          : g_pSongUI->HelpHitTestRemix(x, y, &anchor);
    if (!ShowTips() || item == kNone) {
        HideRoomBubble();
        return;
    }
    if (BubbleUp() && g_LastHoverCode == item) return;
    HideRoomBubble();
    ArmBubble(item, anchor);
}

int OnMouseMove(HWND window, WPARAM buttons, int x, int y)
{
    // The helpers called from here use g_pSong and g_pSongUI without testing them again, so this
    // check has to stay in front.
    if (!g_bUIReady || !g_pSong || !g_pSongUI) return 0;
    if (IsScratchInputAllowed() && SongPlaying()) {
        // The second argument is 0 for moves and for the release; OnLButtonDown passes 1 when the
        // press lands on the scratch control.
        MouseScratch(window, 0);
        if (g_ScratchController.IsScratching(MouseScratchSide()))
            StartRoomTimer(kMouseScratchRestTimer, kMouseScratchRestMs);
    }
    if (PadTakesMouse()) Pad()->OnMouseMove(x, y);
    g_pSongUI->OnRemixMouseMove(x, y, g_pSong);
    // With the left button held the move is a drag, so it goes to the sliders and hover help is
    // skipped.
    if (buttons & MK_LBUTTON) {
        g_pSongUI->OnSliderDrag(x, y, g_pSong);
        if (g_pSongUI->m_crossfaderHighlight) StartRoomTimer(kCrossfaderHighlightTimer, kCrossfaderHighlightMs);
        return 0;
    }
    HoverHelp(x, y);
    return 0;
}

void HoldMacro(int index)
{
    // The index is set before the timer starts, so it names the right macro when the time runs
    // out. The armed flag tells RecallMacro that there is a timer to stop.
    g_nMacroIndex = index;
    StartRoomTimer(kMacroHoldTimer, kMacroHoldMs);
    g_bMacroTimerArmed = 1;
}

int OnLButtonDown(HWND window, int x, int y)
{
    HideRoomBubble();
    // Bubbles stay off while the button is down; OnLButtonUp allows them again.
    AllowRoomBubbles(FALSE);
    // A press that finds a popup menu open only clears the flag and does not reach the control
    // under it.
    if (g_bPopupMenuOpen) {
        g_bPopupMenuOpen = 0;
        return 0;
    }
    if (!g_bUIReady || !g_pSong || !g_pSongUI) return 0;
    const int code = g_pSongUI->OnRemixLButtonDown(x, y, g_pSong);
    // A press on no control may still belong to the pad. Code 26 then runs on to the last branch
    // below, where the key map has no command for it.
    if (code == kNone) PressPad(x, y);
    if (IsTrackKey(static_cast<UINT>(code)) && SongPlaying() && !g_pSong->m_holdAllHeld) {
        // The arming input is queued and the song updated before the track key itself is sent at
        // the end of the method, so the order of the two matters.
        g_pSong->QueueInput(kArmNextTrigger, kKeyDown);
        g_pSong->Update();
    }
    // Press codes 112 to 119 are macros 0 to 7, so 115 is macro 3. Don't mix them with the release
    // codes: there 113 to 116 are the recalls of macros 8 to 11. While stopped, a press tries to
    // start playback, and the button is drawn up again if that fails.
    if (code >= 112 && code <= 119) {
        if (SongPlaying()) {
            HoldMacro(code - 112);
        } else {
            g_nMacroIndex = code - 112;
            if (!StartPlayback(0)) g_pSongUI->DrawMacroButtonUp(g_nMacroIndex);
        }
    } else if (code >= 120 && code <= 123) {
        // The last four macros, 121 being macro 9, act only while the song plays; unlike the first
        // eight they do not start it.
        if (SongPlaying()) HoldMacro(code - 120 + 8);
    } else if (code == 105) {
        if (IsScratchInputAllowed() && SongPlaying()) MouseScratch(window, 1);
    } else {
        Redispatch(WM_KEYDOWN, code);
    }
    return 0;
}

void StartVolumeControl()
{
    const CString program = LoadResString(kVolumeProgram);
    // WinExec reports success with a value above 31, so anything below 32 means the program did
    // not start.
    if (::WinExec(program, SW_SHOW) < 32) MessageBoxById(kVolumeProgramMissing);
}

// Returns true when the code was one of the steps and has been run, which tells the callers not to
// handle or send it again.
bool RunSongStepCommand(int code)
{
    switch (code) {
    case 32779: g_pSong->TempoUp(1); return true;
    case 32780: g_pSong->TempoDown(1); return true;
    case 32781: g_pSong->PanRight(); return true;
    case 32782: g_pSong->PanLeft(); return true;
    case 32783: g_pSong->VolumeUp(1); return true;
    case 32784: g_pSong->VolumeDown(1); return true;
    case 32785: g_pSong->AssignableControlUp(1); return true;
    case 32786: g_pSong->AssignableControlDown(1); return true;
    default: return false;
    }
}

void ClearPerformance()
{
    g_pSong->GetSession(0).Clear();
    if (g_pDSPPresets) g_pDSPPresets->ClearRecording();
}

void QuitFromRoom()
{
    // The question is asked only when there are tracks and unsaved changes. Only Cancel keeps the
    // room open; every other answer goes on to the quit screen.
    if (!g_pSong->HasNoTracks() && g_pSong->m_modified && PromptSaveChanges(0) == IDCANCEL) {
        g_pSongUI->DrawHelpQuitButton(1);
        return;
    }
    LeaveRemixRoom();
    g_pSongUI->ShowQuitScreen();
}

// A release with nothing to run while stopped: sent back as a key-up, and a
// track light under the pointer names its track in the bubble.
void ReleaseElsewhere(int code, int x, int y)
{
    Redispatch(WM_KEYUP, code);
    if (SongPlaying() || !ShowTrackNames()) return;
    const int deck = g_pSongUI->HitTestTrackLights(x, y);
    if (deck == kNone || deck < 0 || deck >= CSong::kDecks) return;
    MakeCurrentTrack(deck);
    if (g_pBubbleHelp) g_pBubbleHelp->SetText(TrackBubbleText(deck));
    g_pHoverSprite = TrackLightSprite(deck);
}

void RunStoppedRelease(int code, int x, int y)
{
    // The steps are tried first because the switch below has no cases for them and would send them
    // back as key-ups.
    if (RunSongStepCommand(code)) return;
    switch (code) {
    case 6:
        // Preparation comes before leaving, so when it fails the Remixing Studio simply stays on
        // screen.
        if (!PrepareFxRoom()) break;
        LeaveRemixRoom();
        ShowFxRoom();
        break;
    case 7:
        LeaveRemixRoom();
        ShowEditorRoom();
        break;
    case 8: StartVolumeControl(); break;
    case 9: ClearPerformance(); break;
    case 10:
        NewMix(1);
        g_pSongUI->RedrawTrackInfo();
        break;
    case 11: case 32777: LoadTrackToSelectedDeck(); break;
    case 12:
        LeaveRemixRoom();
        g_pSongUI->ShowRecordingRoom();
        OpenRecorder();
        g_pSongUI->m_prevRoom = kRoomRemixFromRoomProc;
        break;
    case 13: CopyTrack(); break;
    case 14: CutTrack(); break;
    case 15: PasteTrack(); break;
    // Needed although it does nothing: without it, a release on empty space would fall to the
    // default and be sent on as a key-up.
    case kNone: break;
    case 29: ToggleRemixHelp(); break;
    case 91:
        FreeClipboardTrack();
        if (g_pBackupPerformance) g_pBackupPerformance->Clear();
        PostCloseMainWindow();
        break;
    case 98:
        LeaveRemixRoom();
        g_pSongUI->ShowControlRoom();
        break;
    case 32771: OpenMix(); break;
    case 32772: SaveMix(); break;
    case 32773: ShowOptions(); break;
    case 32774: SaveMixAs(0); break;
    case 32778: DeleteSelectedTracks(); break;
    case 32804: QuitFromRoom(); break;
    case 32805: ExportMix(); break;
    default: ReleaseElsewhere(code, x, y); break;
    }
}

// A macro let go before its hold time recalls its snapshot; its hold timer
// ends with it, or it would store over the snapshot a moment later.
void RecallMacro(int code)
{
    if (g_bMacroTimerArmed) {
        ::KillTimer(g_hMainWnd, kMacroHoldTimer);
        g_bMacroTimerArmed = 0;
    }
    // The recall is queued as a key-down although it happens on the release, since the press only
    // started the hold timer.
    g_pSong->QueueInput(code, kKeyDown);
}

void RunPlayingRelease(int code)
{
    // The subtraction gives the transformer's number: 40986 switches off 0 and 40987 switches off
    // 1.
    if (code == 40986 || code == 40987)
        g_pSong->TransformerOff(code - 40986);
    else if ((code >= 34 && code <= 41) || (code >= 113 && code <= 116))
        RecallMacro(code);
    else if (code == 109 || IsTrackKey(static_cast<UINT>(code)))
        Redispatch(WM_KEYUP, code);
    else
        Redispatch(WM_KEYDOWN, code);
}

int OnLButtonUp(HWND window, int x, int y)
{
    if (g_bPopupMenuOpen) {
        g_bPopupMenuOpen = 0;
        return 0;
    }
    HideRoomBubble();
    AllowRoomBubbles(TRUE);
    if (IsScratchInputAllowed() && SongPlaying()) MouseScratch(window, 0);
    if (!g_bUIReady || !g_pSong || !g_pSongUI) return 0;
    // The pad gets the release wherever the pointer is, without a ContainsPoint test, so a drag
    // that ends outside the pad is finished too.
    if (Pad() && ClockRuns() && InRoom(kRoomRemixingStudio)) Pad()->OnLButtonUp();
    const int code = g_pSongUI->OnRemixLButtonUp(x, y, g_pSong);
    if (SongPlaying())
        RunPlayingRelease(code);
    else
        RunStoppedRelease(code, x, y);
    return 0;
}

// A double click on a SWEV preset button or on the pad opens an effect file.
bool BrowseEffectAt(int x, int y)
{
    const bool onPreset = g_pSongUI->HitTestFxPresets(x, y) != kNone;
    if (!onPreset && !(Pad() && Pad()->ContainsPoint(x, y))) return false;
    CString path;
    // The last argument tells the two origins apart: 0 for a preset button, 1 for the pad.
    // Cancelling the choice still counts as handled, and the method returns true.
    if (BrowseEffectFile(path, onPreset ? 0 : 1))
        OpenRealTimeEffectFile(path, g_pDSPPresets ? g_pDSPPresets->GetCurrentIndex() : 0);
    return true;
}

int OnDoubleClick(int x, int y)
{
    if (!g_bUIReady || !g_pSong || !g_pSongUI) return 0;
    // The pad takes the press only while the clock runs: its release is
    // passed on only then, and a drag nothing ends would keep the effect on.
    if (!SongPlaying())
        BrowseEffectAt(x, y);
    else if (Pad() && ClockRuns())
        Pad()->OnLButtonDown(x, y);
    const int code = g_pSongUI->OnRemixLButtonDblClk(x, y, g_pSong);
    if (g_pSongUI->m_crossfaderHighlight) StartRoomTimer(kCrossfaderHighlightTimer, kCrossfaderHighlightMs);
    if (InRoom(kRoomCredits)) {
        Redispatch(WM_KEYDOWN, code);
        return 0;
    }
    if (SongPlaying()) {
        // While playing, only these two codes are sent on as keys; any other result is dropped
        // here, and the renderer still gets its press below.
        if (code == 40984 || code == 40985) Redispatch(WM_KEYDOWN, code);
    } else if (IsTrackKey(static_cast<UINT>(code))) {
        if (g_pBubbleHelp && g_pBubbleHelp->IsBubbleShown()) HideRoomBubble();
        // Track key codes equal deck numbers. This branch returns early, so the renderer does not
        // get the extra press at the end of the method.
        LoadTrackToSelectedDeck();
        RefreshCtrl();
        return 0;
    } else if (!RunSongStepCommand(code)) {
        Redispatch(WM_KEYUP, code);
    }
    // Windows sends the double-click message in place of the second button-down, so the renderer
    // is given that press here. Its result is not used.
    g_pSongUI->OnRemixLButtonDown(x, y, g_pSong);
    return 0;
}

int OnRButtonDown(int x, int y)
{
    HideRoomBubble();
    if (!g_bUIReady || !g_pSong || !g_pSongUI || SongPlaying()) return 0;
    const int preset = g_pSongUI->HitTestFxPresets(x, y);
    if (preset != kNone) g_pSongUI->SelectFxPreset(static_cast<short>(preset));
    return 0;
}

int OnRButtonUp(int x, int y)
{
    if (!g_pSongUI || InRoom(kRoomCredits)) return 0;
    HideRoomBubble();
    if (!g_bUIReady || !g_pSong) return 0;
    const int deck = g_pSongUI->HitTestTrackLights(x, y);
    if (deck != kNone && deck >= 0 && deck < CSong::kDecks) {
        if (SongPlaying()) {
            // While playing, a right click only selects the deck; the browse popup is for the
            // stopped song.
            g_pSong->SelectDeck(deck);
            return 0;
        }
        SelectTrackByKey(deck);
        POINT at{0, 0};
        if (CGraphicDD* light = TrackLightSprite(deck))
            at = MainWindowToScreen(light->DestRect().left + light->Width(), light->DestRect().top);
        g_PopupPoint = at;
        QuickBrowseTrack(deck, at.x, at.y);
        return 0;
    }
    if (SongPlaying()) return 0;
    const int preset = g_pSongUI->HitTestFxPresets(x, y);
    if (preset == kNone) return 0;
    g_pHoverSprite = g_pSongUI->Sprite(kItemPresetsLit + preset);
    BrowseEffectPresetMenu(preset);
    return 0;
}

}  // namespace

int OnRemixMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast to short keeps the sign: a point just left of the window arrives as 65535 and must
    // become -1, not a place far to the right.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_MOUSEMOVE: return OnMouseMove(window, wParam, x, y);
    case WM_LBUTTONDOWN: return OnLButtonDown(window, x, y);
    case WM_LBUTTONUP: return OnLButtonUp(window, x, y);
    case WM_LBUTTONDBLCLK: return OnDoubleClick(x, y);
    case WM_RBUTTONDOWN: return OnRButtonDown(x, y);
    case WM_RBUTTONUP: return OnRButtonUp(x, y);
    default: return 0;
    }
}
