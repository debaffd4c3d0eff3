// The Remixing Studio's window procedure: painting, the room's timers and
// the keyboard. Every input becomes one command code through the key map;
// while the song plays most codes go onto the song's input stack, while it
// is stopped they run the room's commands. The mouse (RemixRoomMouse.cpp)
// sends its results back here as key messages.
#include "app/EffectPresets.h"
#include "app/MainWnd.h"
#include "app/MainWindow.h"
#include "app/MixDocuments.h"
#include "app/ShellDocuments.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"
#include "rooms/QuickBrowse.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomParts.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "rooms/XYPad.h"
#include "util/MessageBoxes.h"

namespace {

// Stands for no command: OnKeyUp swaps it in once it has handled the release of the stop key.
constexpr int kNone = 26;
constexpr int kStopCode = 22;
// The same code means two things: while the song plays it taps the tempo, while it is stopped it
// starts playback waiting for a deck trigger.
constexpr int kCueWait = 21;
constexpr UINT kLoadTrackFirst = 23;
constexpr UINT kFatalMixer = 434;

// The values are compared with CSongUI's m_sliderMode and passed to SelectSliderMode, so they must
// keep matching its numbering.
enum SliderMode { kPan = 0, kTempo = 1, kVolume = 2, kPitch = 3 };

bool InFront() { return g_hMainWnd && ::GetForegroundWindow() == g_hMainWnd; }
// Two separate ranges: 34 to 41 and 113 to 116. MacroStoreCode splits the store codes the same way
// after the eighth macro.
bool IsMacroRecall(int code) { return (code >= 34 && code <= 41) || (code >= 113 && code <= 116); }
bool IsCue(int code) { return code == kCueWait || IsMacroRecall(code); }
// Without the room's graphics there is no selected slider, and the steps fall back to tempo.
int SliderModeNow() { return g_pSongUI ? g_pSongUI->m_sliderMode : static_cast<int>(kTempo); }

void SelectMode(int mode)
{
    if (g_pSongUI) g_pSongUI->SelectSliderMode(mode);
}

// The Up and Down steps of the selected slider.
void StepSlider(bool up)
{
    switch (SliderModeNow()) {
    case kPan: up ? g_pSong->PanRight() : g_pSong->PanLeft(); break;
    case kTempo: up ? g_pSong->TempoUp(1) : g_pSong->TempoDown(1); break;
    case kVolume: up ? g_pSong->VolumeUp(1) : g_pSong->VolumeDown(1); break;
    case kPitch: up ? g_pSong->AssignableControlUp(1) : g_pSong->AssignableControlDown(1); break;
    default: break;
    }
}

// Marks the tempo as no longer the default. The display gets the value read back from the song, so
// it shows what the song holds rather than what was asked for.
void SetUserTempo(float bpm)
{
    g_pSong->SetTempo(bpm);
    g_pSong->m_tempoIsDefault = 0;
    if (g_pSongUI) g_pSongUI->DrawTempo(g_pSong->GetTempo());
}

// The callers pass 0, 64 or 127, which fit the BYTE cast. Without a current track neither the pan
// nor the knob changes.
void SetCurrentPan(int pan)
{
    CTrk* track = g_pSong->GetCurrentTrack();
    if (!track) return;
    track->SetPan(static_cast<BYTE>(pan));
    if (g_pSongUI) g_pSongUI->DrawPanKnob(pan);
}

// The next detent of the selected slider below (84 coarse, 88 fine).
void StepDown(int code)
{
    const int deck = g_pSong->GetCurrentDeck();
    switch (SliderModeNow()) {
    // Right of centre goes to the centre first: 100 becomes 64, then 64 becomes 0.
    case kPan: SetCurrentPan(g_pSong->GetDeckPan(deck) > 64 ? 64 : 0); break;
    case kTempo: SetUserTempo(g_pSong->GetTempo() - (code == 84 ? 10.0f : 0.1f)); break;
    case kVolume: {
        const int volume = g_pSong->GetDeckVolume(deck);
        // The comparisons are strict, so a volume already on a detent moves to the next one: 60
        // becomes 50, and 50 becomes 25.
        g_pSong->SetVolume(volume > 75 ? 75 : volume > 50 ? 50 : volume > 25 ? 25 : 0, 1, CSong::kDeckMeansCurrent);
        break;
    }
    // Pitch has the single detent 0, which StepUp uses too.
    case kPitch: g_pSong->SetTranspose(0, 1, CSong::kDeckMeansCurrent); break;
    default: break;
    }
}

// The next detent above (86 coarse, 87 fine).
void StepUp(int code)
{
    const int deck = g_pSong->GetCurrentDeck();
    switch (SliderModeNow()) {
    // Mirrors StepDown: 30 goes to the centre at 64, and 64 goes on to 127.
    case kPan: SetCurrentPan(g_pSong->GetDeckPan(deck) < 64 ? 64 : 127); break;
    case kTempo: SetUserTempo(g_pSong->GetTempo() + (code == 86 ? 10.0f : 0.1f)); break;
    case kVolume: {
        const int volume = g_pSong->GetDeckVolume(deck);
        // Strict again, so 25 moves on to 50, and everything from 75 up ends at 100.
        g_pSong->SetVolume(volume < 25 ? 25 : volume < 50 ? 50 : volume < 75 ? 75 : 100, 1, CSong::kDeckMeansCurrent);
        break;
    }
    case kPitch: g_pSong->SetTranspose(0, 1, CSong::kDeckMeansCurrent); break;
    default: break;
    }
}

// Finds the mode in the given order and returns its successor, wrapping at the end: in the forward
// order pitch is at index 3, (3 + 1) % 4 is 0, so pan follows. A mode missing from the order
// restarts at its first entry.
int NextMode(int mode, const int (&order)[4])
{
    for (int i = 0; i < 4; ++i)
        if (order[i] == mode) return order[(i + 1) % 4];
    return order[0];
}

bool PadReplaying() { return g_pSongUI && g_pSongUI->m_pXYPad && g_pSongUI->m_pXYPad->IsReplaying(); }

// Codes that act whether the song plays or not.
void RunImmediate(int code)
{
    // The two tables are the same ring read in opposite directions, so codes 83 and 85 undo each
    // other.
    static constexpr int kCycleForward[4] = {kPan, kVolume, kTempo, kPitch};
    static constexpr int kCycleBack[4] = {kPan, kPitch, kTempo, kVolume};
    switch (code) {
    case 24: StepSlider(true); break;
    case 25: StepSlider(false); break;
    case 29: ToggleRemixHelp(); break;
    case 71: g_pSong->SetCrossfader(0); break;
    case 72: g_pSong->SetCrossfader(200); break;
    case 73: g_pSong->SetCrossfader(100); break;
    case 83: SelectMode(NextMode(SliderModeNow(), kCycleForward)); break;
    case 85: SelectMode(NextMode(SliderModeNow(), kCycleBack)); break;
    case 94: SelectMode(kPan); break;
    case 93: SelectMode(kTempo); break;
    case 90: SelectMode(kVolume); break;
    case 89: SelectMode(kPitch); break;
    case 84: case 88: StepDown(code); break;
    case 86: case 87: StepUp(code); break;
    // The flag stays set until OnKeyUp sees the same code released.
    case 102: g_ScratchHoldFlags[0] = 1; break;
    case 103: g_ScratchHoldFlags[1] = 1; break;
    // The code minus 40960 is the preset index, 0 to 2. Presets stay as they are while the XY pad
    // replays its recording.
    case 40960: case 40961: case 40962:
        if (!PadReplaying() && g_pDSPPresets) {
            g_pDSPPresets->SelectPreset(code - 40960);
            if (g_pSongUI) g_pSongUI->SelectFxPreset(static_cast<short>(code - 40960));
        }
        break;
    // Side 0 or 1. OnKeyUp turns it off again through the paired codes 40986 and 40987. With the
    // song stopped only the button is drawn.
    case 40984: case 40985:
        if (SongPlaying())
            g_pSong->TransformerOn(code - 40984);
        else if (g_pSongUI)
            g_pSongUI->DrawTransformerOn(code - 40984);
        break;
    default: break;
    }
}

// The tick is read once so that both sides are released at the same song position.
void ReleaseBothScratchSides()
{
    const DWORD tick = g_pSong->GetCurrentTick();
    g_ScratchController.Release(0, tick);
    g_ScratchController.Release(1, tick);
}

// Button 0 is stop, 1 is play and 2 is record, as the callers use them.
void DrawButton(int button, bool down)
{
    if (!g_pSongUI) return;
    down ? g_pSongUI->DrawRemixButtonDown(button) : g_pSongUI->DrawRemixButtonUp(button);
}

// Acts on the clock, the position or the tempo first, then queues the code for the song whatever
// it is. Only the stop code goes on to the button and scratch work below.
void RunPlayingKey(int code)
{
    if (code == 122) g_pSong->StartClock(nullptr);
    if (code == 123) g_pSong->SnapPositionToBeat();
    if (code == kCueWait) TapTempo();
    g_pSong->QueueInput(code, kKeyDown);
    if (code != kStopCode) return;
    DrawButton(0, true);
    DrawButton(2, false);
    DrawButton(1, false);
    ReleaseBothScratchSides();
    // The order matters: the stop is queued and the scratches are released before this Update, and
    // the current deck is selected again only after it.
    g_pSong->Update();
    SelectTrack(g_pSong->GetCurrentDeck());
}

// Does not return: the process ends here, so callers can carry on as if the mixer had passed the
// check.
void MixerNotReady()
{
    MessageBoxById(kFatalMixer);
    ::ExitProcess(1);
}

// No tracks: the message when the studio is in front, the room repainted; false.
bool HaveTracksToPlay()
{
    if (!g_pSong->HasNoTracks()) return true;
    if (InFront()) {
        MessageBoxById(kLoadTrackFirst);
        if (g_pSongUI) g_pSongUI->ShowRemixRoom();
    }
    return false;
}

// Playback from the stopped room with a cue: 21 waits for the first deck
// trigger, the macro codes recall their snapshot as the song starts.
void StartWithCue(int code)
{
    DrawButton(1, true);
    // With no tracks the mode bits are cleared before the check below ends the start.
    if (g_pSong->HasNoTracks()) g_pSong->m_modeBits = 0;
    if (!HaveTracksToPlay()) return;
    ClearTrackSelection();
    if (code == kCueWait) g_pSong->m_modeBits |= kModePlayBack;
    if (!CheckAudioMixer()) MixerNotReady();
    // A recording changes session 0, so its content is copied before StartSong. Command 68 copies
    // this backup back into the session.
    if ((g_pSong->m_modeBits & kModeRecord) && g_pBackupPerformance)
        g_pBackupPerformance->CopyFrom(g_pSong->GetSession(0));
    StartSong(code);
}

// Starts with the same cue code as StartWithCue but leaves m_modeBits alone and takes no backup of
// session 0.
void PressPlayButton()
{
    if (!HaveTracksToPlay()) return;
    ClearTrackSelection();
    HideRoomBubble();
    if (!CheckAudioMixer()) MixerNotReady();
    StartSong(kCueWait);
}

// An empty song is not worth a question even when it is marked as modified.
bool HasChangesToAsk() { return !g_pSong->HasNoTracks() && g_pSong->m_modified; }

void RedrawTrackInfo()
{
    if (g_pSongUI) g_pSongUI->RedrawTrackInfo();
}

void RunMixCommand(int code)
{
    switch (code) {
    case 32771: OpenMix(); break;
    case 32772: SaveMix(); break;
    case 32773: ShowOptions(); break;
    case 32774: SaveMixAs(0); break;
    default: break;
    }
    RefreshCtrl();
    RedrawTrackInfo();
}

// Handles a key press while the song is stopped: deck codes 0 to 15 first, then the cue codes that
// start playback, then single commands. Commands that can open a dialog or change tracks end with
// RefreshCtrl so that the next key is not read with an old Ctrl flag.
void RunStoppedCommand(int code)
{
    if (code >= 0 && code <= 15) {
        SelectTrackByKey(code);
        return;
    }
    if (IsCue(code)) {
        StartWithCue(code);
        return;
    }
    switch (code) {
    case 30: g_pSong->VolumeUp(1); break;
    case 31: g_pSong->VolumeDown(1); break;
    case 32: g_pSong->PanLeft(); break;
    case 33: g_pSong->PanRight(); break;
    case 50: g_pSong->TempoUp(1); break;
    case 51: g_pSong->TempoDown(1); break;
    case 79: g_pSong->AssignableControlUp(1); break;
    case 80: g_pSong->AssignableControlDown(1); break;
    case 59:
        NewMix(1);
        RefreshCtrl();
        RedrawTrackInfo();
        break;
    case 62: SelectAllTracks(); RefreshCtrl(); break;
    case 63: LoadTrackToSelectedDeck(); RefreshCtrl(); break;
    case 64: CopyTrack(); RefreshCtrl(); break;
    case 66: CutTrack(); RefreshCtrl(); break;
    case 65: PasteTrack(); RefreshCtrl(); break;
    case 67: DeleteSelectedTracks(); RefreshCtrl(); break;
    case 68:
        // An empty backup is ignored, so it cannot wipe session 0.
        if (g_pBackupPerformance && g_pBackupPerformance->HasContent())
            g_pSong->GetSession(0).CopyFrom(*g_pBackupPerformance);
        break;
    case 69:
        RefreshCtrl();
        // The question comes before LeaveRemixRoom, so Cancel leaves the room and its timers
        // untouched.
        if (HasChangesToAsk() && PromptSaveChanges(0) == IDCANCEL) break;
        LeaveRemixRoom();
        if (g_pSongUI) g_pSongUI->ShowCreditsScreen();
        break;
    case 70: FreeClipboardTrack(); break;
    case 91: PostCloseMainWindow(); break;
    case 99:
        // Marked as modified because clearing the session discards its recorded performance, which
        // the save question must then cover.
        g_pSong->m_modified = 1;
        g_pSong->GetSession(0).Clear();
        if (g_pDSPPresets) g_pDSPPresets->ClearRecording();
        break;
    case 32771: case 32772: case 32773: case 32774: RunMixCommand(code); break;
    case 32801:
        RefreshCtrl();
        LeaveRemixRoom();
        ShowEditorRoom();
        break;
    case 32803:
        RefreshCtrl();
        // Prepared before the room is left: when the FX Studio cannot be entered, the timers here
        // keep running and this room stays on screen.
        if (!PrepareFxRoom()) break;
        LeaveRemixRoom();
        ShowFxRoom();
        break;
    default: break;
    }
}

void OnCreditsKey(WPARAM key)
{
    if (key == VK_BACK && g_pSongUI) {
        // Ctrl+Q below asks for the live key state, because credits keys are handled before the
        // key map runs.
        LeaveRemixRoom();
        g_pSongUI->ShowControlRoom();
    } else if (key == 'Q' && IsKeyDown(VK_CONTROL)) {
        PostCloseMainWindow();
    }
}

// Turns the key into a command code, then filters it in a fixed order: Alt with a deck key,
// auto-repeat, immediate codes, and last the playing or stopped handling. The key map is called
// before the repeat test, so it sees repeats as well.
int OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_bUIReady || !g_pSong) return 0;
    HideRoomBubble();
    if (g_pSongUI && g_pSongUI->m_room == kRoomCredits) {
        OnCreditsKey(wParam);
        return 0;
    }
    const int code = RemixKeyToCommand(static_cast<UINT>(wParam), message == WM_SYSKEYDOWN ? kSysKeyDown : kKeyDown);
    // An Alt press on a deck key does nothing here; OnKeyUp selects the deck on release, and only
    // while the song plays.
    if (message == WM_SYSKEYDOWN && code >= 0 && code <= 15) return 0;
    // Bit 30 of lParam is set when the key was already down, which marks auto-repeat. Only the Up
    // and Down arrows repeat, moving the selected slider; other keys act once per press.
    if (lParam & (1 << 30)) {
        if (wParam == VK_UP || wParam == VK_DOWN) StepSlider(wParam == VK_UP);
        return 0;
    }
    RunImmediate(code);
    if (SongPlaying()) {
        RunPlayingKey(code);
        return 0;
    }
    if (code != kNone) HideRoomBubble();
    // Reached only with the song stopped, so Backspace cannot leave the room during playback.
    if (wParam == VK_BACK) {
        LeaveRemixRoom();
        if (g_pSongUI) g_pSongUI->ShowControlRoom();
        return 0;
    }
    if (code == kStopCode) DrawButton(0, true);
    RunStoppedCommand(code);
    return 0;
}

int OnKeyUp(UINT message, WPARAM wParam)
{
    if (!g_bUIReady || !g_pSong) return 0;
    int code = RemixKeyToCommand(static_cast<UINT>(wParam), kKeyUp);
    // The stop was carried out on the press. The release only raises the button, and the code
    // becomes kNone so that no second stop is queued.
    if (code == kStopCode) {
        DrawButton(0, false);
        code = kNone;
    }
    if (message == WM_SYSKEYUP && code >= 0 && code <= 15) {
        if (SongPlaying()) g_pSong->SelectDeck(CSong::InputToDeck(code));
        return 0;
    }
    // The flag is cleared before the side is let go; 102 is side 0 and 103 is side 1.
    if (code == 102 || code == 103) {
        g_ScratchHoldFlags[code - 102] = 0;
        ReleaseScratchSide(code - 102);
    }
    if ((code == 40986 || code == 40987) && g_pSongUI) g_pSongUI->DrawTransformerOff(code - 40986);
    if (SongPlaying()) {
        g_pSong->QueueInput(code, kKeyUp);
        g_pSong->Update();
        // Runs after the queued release has been through Update; the button itself was already
        // drawn above, playing or not.
        if (code == 40986 || code == 40987) g_pSong->TransformerOff(code - 40986);
        return 0;
    }
    // With the song stopped, a macro recall code that arrives on release starts playback just as
    // one that arrives on a press.
    if (IsMacroRecall(code))
        StartWithCue(code);
    else if (code == 77)
        StartPerformanceRecording();
    else if (code == 32775 && g_pSongUI) {
        LeaveRemixRoom();
        g_pSongUI->ShowControlRoom();
    }
    else if (code == 32787)
        PressPlayButton();
    return 0;
}

// The snapshot store code of the held macro.
int MacroStoreCode()
{
    // Macros 0 to 7 use the first range and the rest the high one: index 9 gives
    // kInputStoreHighFirst + 1.
    return g_nMacroIndex < 8 ? kInputStoreFirst + g_nMacroIndex : kInputStoreHighFirst + g_nMacroIndex - 8;
}

bool ScratchSideMayAct(int side)
{
    return IsScratchInputAllowed() && SongPlaying() && g_ScratchController.IsScratching(side);
}

// Windows timers repeat until they are killed, so each branch kills its own and acts once. A
// resting ring passes through two of them: the pause timer holds the record, then the stop timer
// lets it go.
int OnTimer(HWND window, UINT_PTR timer)
{
    if (!g_pSong) return 0;
    if (timer == kCrossfaderHighlightTimer) {
        if (g_pSongUI) g_pSongUI->EndCrossfaderHighlight();
        ::KillTimer(window, timer);
    } else if (timer == kMacroHoldTimer) {
        ::KillTimer(window, timer);
        g_bMacroTimerArmed = 0;
        // The macro button was held for the full kMacroHoldMs, so its snapshot is stored instead
        // of recalled, and the song now has something to save.
        g_pSong->QueueInput(MacroStoreCode(), kKeyDown);
        g_pSong->m_modified = 1;
        if (g_pSongUI) g_pSongUI->DrawMacroButtonUp(g_nMacroIndex);
    } else if (timer == kMouseScratchRestTimer) {
        const int side = MouseScratchSide();
        // The mouse has rested, so the record is held still under the hand until it moves or is
        // released.
        if (ScratchSideMayAct(side))
            g_ScratchController.Grab(static_cast<SHORT>(side), g_pSong->GetCurrentTick());
        ::KillTimer(window, timer);
    }
    for (int side = 0; side < 2; ++side) {
        if (timer == kScratchPauseTimer[side]) {
            ::KillTimer(window, timer);
            // If the side may no longer act, the chain ends here and no stop timer is started.
            // Otherwise side 0 goes from timer 160 to timer 180, and side 1 from 170 to 190.
            if (!ScratchSideMayAct(side)) continue;
            g_ScratchController.Grab(static_cast<SHORT>(side), g_pSong->GetCurrentTick());
            StartRoomTimer(kScratchStopTimer[side], static_cast<UINT>(g_ScratchController.GetSettings().stopTimeoutMs));
        } else if (timer == kScratchStopTimer[side]) {
            if (ScratchSideMayAct(side))
                g_ScratchController.Release(static_cast<SHORT>(side), g_pSong->GetCurrentTick());
            ::KillTimer(window, timer);
        }
    }
    return 0;
}

int OnPaint(HWND window)
{
    g_dwLastFullRepaint = ::GetTickCount();
    // BeginPaint and EndPaint run even without graphics: they validate the window, and without
    // them Windows would keep sending WM_PAINT.
    PAINTSTRUCT paint;
    ::BeginPaint(window, &paint);
    if (g_pSongUI) {
        if (g_pSongUI->m_room == kRoomCredits)
            g_pSongUI->ShowCreditsScreen();
        else
            g_pSongUI->ShowRemixRoom();
    }
    ::EndPaint(window, &paint);
    return 0;
}

}  // namespace

bool SongPlaying() { return g_pSong && g_pSong->IsPlaying(); }

void HideRoomBubble()
{
    if (g_pBubbleHelp) g_pBubbleHelp->HideBubble();
}

void AllowRoomBubbles(BOOL allow)
{
    if (g_pBubbleHelp) g_pBubbleHelp->AllowBubbles(allow);
}

// Feeds a Ctrl release to the key map, which makes it recompute the flag. A dialog opened by a
// shortcut can receive the real release in place of this window.
void RefreshCtrl() { RemixKeyToCommand(VK_CONTROL, kKeyUp); }

// lParam is 0, so bit 30 is clear and OnKeyDown takes the message as a first press, not a repeat.
void Redispatch(UINT message, int code) { CallMainWndProc(g_hMainWnd, message, static_cast<WPARAM>(code), 0); }

void StartRoomTimer(UINT_PTR timer, UINT ms) { ::SetTimer(g_hMainWnd, timer, ms, nullptr); }

// Call it before the next room is shown. Killing a timer that is not running does no harm, so
// callers need not know which are active.
void LeaveRemixRoom()
{
    for (const UINT_PTR timer : {kCrossfaderHighlightTimer, kMouseScratchRestTimer, kMacroHoldTimer})
        ::KillTimer(g_hMainWnd, timer);
    for (int side = 0; side < 2; ++side) {
        ::KillTimer(g_hMainWnd, kScratchPauseTimer[side]);
        ::KillTimer(g_hMainWnd, kScratchStopTimer[side]);
    }
    g_bMacroTimerArmed = 0;
    // The highlight's timer was just killed and will not end it, so it is ended here.
    if (g_pSongUI && g_pSongUI->m_crossfaderHighlight) g_pSongUI->EndCrossfaderHighlight();
}

void ToggleRemixHelp()
{
    if (g_pBubbleHelp) g_pBubbleHelp->ToggleHelp();
    if (!g_pSongUI) return;
    if (g_pSongUI->m_room == kRoomCredits) {
        g_pSongUI->ShowCreditsScreen();
        return;
    }
    g_pSongUI->ShowRemixRoom();
    // After the whole room is repainted, the play and record buttons are drawn down again to match
    // the transport.
    if (SongPlaying()) DrawButton(1, true);
    if (g_pSong && (g_pSong->m_modeBits & kModeRecord)) DrawButton(2, true);
}

int RemixRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return OnPaint(window);
    case WM_TIMER: return OnTimer(window, wParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnKeyDown(message, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP: return OnKeyUp(message, wParam);
    // Menu commands count only while the quick-browse menu is open; the low word of wParam is the
    // item's id.
    case WM_COMMAND: return g_bPopupMenuOpen ? OnQuickBrowseCommand(LOWORD(wParam)) : 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return OnRemixMouse(window, message, wParam, lParam);
    default: return 0;
    }
}
