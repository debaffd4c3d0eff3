// The Recording Studio's window procedure and its entry: commands from the
// room's buttons and keys, the playback poll and the metronome.
#include "app/MainWindow.h"
#include "app/StudioGlobals.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"
#include "rooms/Recorder.h"
#include "rooms/RecorderInput.h"
#include "rooms/RecordingTake.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "rooms/trim/TrimPass.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#include "util/USBController.h"

namespace {

// Turns the room's window messages into commands and moves the recorder between monitoring,
// recording and playing back. Button releases and keys lead mostly to RunCommand, which takes stop
// at any time, drops other commands while the recorder is busy, and afterwards restarts monitoring
// if the input was left idle. The room's timer polls for the end of playback and beats the
// metronome. OpenRecorder resets the state in Recorder(), which the take and file code share;
// leaving by ReturnToControlRoom or Quit stops everything, closes the input and puts the saved
// sound priority back.
enum : int {
    kStop = 22,
    kPlay = 21,
    kRecord = 77,
    kLoad = 97,
    kSave = 32772,
    kReturn = 28,
    kMetronome = 42,
    kGain = 43,
    kTrim = 44,
    kEditor = 45,
    kCdPlayer = 46,
    kVolumeControls = 47,
    kHelp = 29,
    kQuit = 32804,
};

// PlayTake and EndPlayback set and kill their timer with a literal 1, so this id must stay equal
// to it; OnTimer kills a timer with any other id.
constexpr UINT_PTR kRoomTimer = 1;
constexpr int kRecordButton = 2;
constexpr int kMetronomeButton = 6;

bool IsRecorderBusy()
{
    const RecorderState& recorder = Recorder();
    return recorder.recording || recorder.playingBack;
}

// Keeps the stored preference and the live switch in step. The room runs with 0, and leaving it
// passes savedPriorityOption here.
void SetSoundPriority(int value)
{
    if (g_pPreferences) g_pPreferences->m_soundCpuPriority = value;
    g_PerformanceSwitches.pumpWhileDrawing = value;
}

// Does not restart monitoring: a caller that stays in the room does so itself, as the stop command
// does.
void StopEverything()
{
    RecorderState& recorder = Recorder();
    if (recorder.playingBack) EndPlayback();
    if (recorder.recording) StopRecording();
    StopInputMonitoring();
}

void ReturnToControlRoom()
{
    StopEverything();
    CloseRecorder();
    // Comes after the stop because saving moves the take file away. A cancelled save does not hold
    // the user here; the room is left either way.
    if (Recorder().unsavedTake) SaveRecordingAs();
    SetSoundPriority(Recorder().savedPriorityOption);
    if (g_pSongUI) g_pSongUI->ShowControlRoom();
}

void Quit()
{
    StopEverything();
    CloseRecorder();
    // The question comes up just for a changed song that has tracks, and Cancel is the one answer
    // that keeps the user in the room. The recorder is closed by then, so staying means opening it
    // again.
    if (g_pSong && !g_pSong->HasNoTracks() && g_pSong->m_modified && PromptSaveChanges(0) == IDCANCEL) {
        if (g_pSongUI) g_pSongUI->DrawHelpQuitButton(1);
        // Staying: the room records again.
        OpenRecorderInput();
        return;
    }
    SetSoundPriority(Recorder().savedPriorityOption);
    if (g_pSongUI) g_pSongUI->ShowCreditsScreen();
}

void Record()
{
    // WriteRecordingChunk ignores every call while monitoring is set, so monitoring has to end
    // before the take file can be opened. If the take cannot start, monitoring resumes.
    StopInputMonitoring();
    if (!StartRecording()) StartInputMonitoring();
}

// Two timer ticks make one beat: the first presses the button and beeps, the second releases it.
// The phase flips even with both options off, so an option switched on later falls in with the
// running beat.
void OnMetronomeTick()
{
    RecorderState& recorder = Recorder();
    const bool graphic = g_pPerformance && g_pPerformance->m_recordOptions[0];
    const bool sound = g_pPerformance && g_pPerformance->m_recordOptions[1];
    if (recorder.metronomePhase == 0) {
        if (graphic && g_pSongUI) g_pSongUI->DrawRecordingButtonDown(kRecordButton);
        recorder.metronomePhase = 1;
        if (sound) MessageBeep(static_cast<UINT>(-1));
    } else {
        if (graphic && g_pSongUI) g_pSongUI->DrawRecordingButtonUp(kRecordButton);
        recorder.metronomePhase = 0;
    }
}

// The metronome's popup menu: the graphic and the sound option, each
// checked when on; the one picked is switched.
void ShowMetronomeMenu()
{
    RecorderState& recorder = Recorder();
    if (!g_pPerformance) return;
    enum : UINT { kGraphicItem = 1, kSoundItem = 2 };
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING | (g_pPerformance->m_recordOptions[0] ? MF_CHECKED : 0), kGraphicItem,
                LoadResString(589).GetString());
    AppendMenuA(menu, MF_STRING | (g_pPerformance->m_recordOptions[1] ? MF_CHECKED : 0), kSoundItem,
                LoadResString(590).GetString());
    const POINT origin = g_pSongUI ? g_pSongUI->GetOrigin() : POINT{0, 0};
    recorder.metronomeMenuOpen = 1;
    const int picked = RoomPopupMenu(menu, TPM_LEFTBUTTON, origin.x + 25, origin.y + 159, g_hMainWnd);
    recorder.metronomeMenuOpen = 0;
    DestroyMenu(menu);
    // A result that is neither item id switches nothing, so both options keep their state.
    if (picked == kGraphicItem) g_pPerformance->m_recordOptions[0] = !g_pPerformance->m_recordOptions[0];
    if (picked == kSoundItem) g_pPerformance->m_recordOptions[1] = !g_pPerformance->m_recordOptions[1];
    if (g_pSongUI) g_pSongUI->DrawRecordingButtonUp(kMetronomeButton);
}

// Hover help over the room's buttons while the recorder is idle.
void OnMouseMove(int x, int y)
{
    // 26 means no topic here and hides the bubble. Because the last topic is remembered between
    // moves, moving within one button leaves its bubble alone, while going from one button to
    // another hides it and arms the timer anew.
    static int shownTopic = 26;
    if (!g_pBubbleHelp) return;
    if (!g_pSongUI || !g_pBubbleHelp->IsHelpOn() || IsRecorderBusy()) {
        g_pBubbleHelp->HideBubble();
        return;
    }
    CGraphicDD* anchor = nullptr;
    const int topic = g_pSongUI->HelpHitTestRecording(x, y, &anchor);
    if (topic == 26) {
        g_pBubbleHelp->HideBubble();
    } else if (topic != shownTopic || !g_pBubbleHelp->IsBubbleShown()) {
        g_pBubbleHelp->HideBubble();
        g_pBubbleHelp->ArmTimer();
    }
    shownTopic = topic;
}

void RunCommand(int command)
{
    RecorderState& recorder = Recorder();
    // Handled ahead of the busy test, since stop is the command that has to work during recording
    // and playback.
    if (command == kStop) {
        StopEverything();
        StartInputMonitoring();
        return;
    }
    if (IsRecorderBusy()) return;
    switch (command) {
    case kPlay: PlayTake(); break;
    case kRecord: Record(); break;
    case kLoad:
        // True means the user has already been taken to the Remixing Studio, so the room's
        // priority of 0 must not stay behind. False means still being in this room.
        if (LoadTakeOntoDeck()) SetSoundPriority(recorder.savedPriorityOption);
        break;
    case kSave:
        StopInputMonitoring();
        SaveRecordingAs();
        StartInputMonitoring();
        break;
    case kReturn: ReturnToControlRoom(); break;
    case kMetronome: ShowMetronomeMenu(); break;
    case kGain: ShowGainOptions(); break;
    case kTrim: ShowTrimSilenceOptions(); break;
    case kEditor: RunSoundEditor(); break;
    case kCdPlayer: RunConfiguredProgram(g_pPreferences->m_cdPlayer, nullptr); break;
    case kVolumeControls: RunConfiguredProgram(g_pPreferences->m_volumeControl, nullptr); break;
    case kHelp:
        if (g_pBubbleHelp) g_pBubbleHelp->ToggleHelp();
        if (g_pSongUI) g_pSongUI->ShowRecordingRoom();
        break;
    // Skips the restart below: Quit has either left the room or reopened the recorder itself.
    case kQuit: Quit(); return;
    default: break;
    }
    // Catches commands that stopped monitoring without starting it again, such as the sound
    // editor. The busy test keeps it from cutting into playback or a take that the command has
    // just begun.
    if (recorder.recorderReady && !recorder.monitoring && !IsRecorderBusy()) StartInputMonitoring();
}

void OnKey(WPARAM key)
{
    const bool ctrl = IsKeyDown(VK_CONTROL);
    const bool busy = IsRecorderBusy();
    switch (key) {
    case VK_BACK: RunCommand(kReturn); break;
    case VK_RETURN:
        if (Recorder().recording) break;
        // Enter during playback starts the take over; without the stop, RunCommand would drop the
        // play command as busy.
        if (Recorder().playingBack) RunCommand(kStop);
        RunCommand(kPlay);
        break;
    case VK_ESCAPE: RunCommand(kStop); break;
    case 'H':
        if (ctrl) RunCommand(kHelp);
        break;
    case 'L':
        if (ctrl && !busy) RunCommand(kLoad);
        break;
    case 'R':
        if (ctrl && !busy) RunCommand(kRecord);
        break;
    case 'S':
        StopInputMonitoring();
        if (ctrl && !busy) {
            // The flag is clear both before the first take and after a save, so a second Ctrl+S
            // brings the message and not the dialog.
            if (!Recorder().unsavedTake)
                MessageBoxById(95);
            else
                SaveRecordingAs();
        }
        if (!(ctrl && busy)) StartInputMonitoring();
        break;
    case 'Q':
        if (!busy) RunCommand(kQuit);
        break;
    case VK_F13:
        // Recording can begin from playback or from another take, but the stop must come first
        // because RunCommand refuses kRecord while busy.
        if (busy) RunCommand(kStop);
        RunCommand(kRecord);
        break;
    default: break;
    }
}

void OnTimer(HWND window, WPARAM id)
{
    // A timer another room left running is not this room's.
    if (id != kRoomTimer) {
        KillTimer(window, id);
        return;
    }
    if (Recorder().playingBack) PollPlaybackEnd();
    if (Recorder().recording) OnMetronomeTick();
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    if (g_pSongUI) {
        // LoadTakeOntoDeck reads m_prevRoom to learn whether the user came from the Remixing
        // Studio, so a repaint has to leave it as it found it.
        const RoomCode previous = g_pSongUI->m_prevRoom;
        g_pSongUI->ShowRecordingRoom();
        if (Recorder().playingBack) g_pSongUI->DrawRecordingButtonDown(1);
        if (Recorder().recording) {
            g_pSongUI->DrawRecordingButtonDown(1);
            g_pSongUI->DrawRecordingButtonDown(2);
        }
        g_pSongUI->m_prevRoom = previous;
    }
    EndPaint(window, &paint);
}

}  // namespace

// The state is created on the first call, and every caller gets the same object, so a change made
// in one function is seen by the others at once.
RecorderState& Recorder()
{
    static RecorderState recorder;
    return recorder;
}

void OpenRecorder()
{
    RecorderState& recorder = Recorder();
    // Once the recorder is ready the preference already holds the room's 0; saving it again on a
    // second call would lose the user's own value.
    if (!recorder.recorderReady && g_pPreferences) {
        recorder.savedPriorityOption = g_pPreferences->m_soundCpuPriority;
    }
    SetSoundPriority(0);
    if (g_pSynth) g_pSynth->CloseSoundCard();
    MixerCloseDS();
    // Forgets any earlier take: PlayTake and RunSoundEditor refuse until takeExists is set again.
    recorder.editorLaunched = recorder.unsavedTake = recorder.takeSavedToFile = recorder.takeExists = 0;
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    // GetTempPathA ends its path with a backslash, so the name is appended directly. Should it
    // fail, folder stays empty and the path is relative to the current directory.
    recorder.takePath = std::string(folder) + g_szTempRecordingName;
    OpenRecorderInput();
}

int RecordingRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    RecorderState& recorder = Recorder();
    // SaveRecordingAs sends WM_PAINT to this window to redraw the room after its file dialog
    // closes.
    recorder.roomWindow = window;
    switch (message) {
    case WM_PAINT: Paint(window); break;
    case WM_TIMER: OnTimer(window, wParam); break;
    case WM_KEYDOWN:
        if (g_pBubbleHelp) g_pBubbleHelp->HideBubble();
        OnKey(wParam);
        break;
    case WM_KEYUP: g_USBController.SetAllLights(0); break;
    // The casts keep coordinates signed: a low word of 65531 becomes -5, a point left of the
    // window, and not one far to the right.
    case WM_MOUSEMOVE: OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (g_pBubbleHelp) {
            g_pBubbleHelp->HideBubble();
            g_pBubbleHelp->AllowBubbles(FALSE);
        }
        if (g_hMainWnd) SetFocus(g_hMainWnd);
        if (g_pSongUI)
            g_pSongUI->OnRecordingLButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                                              recorder.recording);
        break;
    case WM_LBUTTONUP: {
        if (g_pBubbleHelp) {
            g_pBubbleHelp->HideBubble();
            g_pBubbleHelp->AllowBubbles(TRUE);
        }
        // Drops exactly one release and clears the flag, so the next click works again. Bubbles
        // are allowed again before this, so a dropped release does not leave them off.
        if (recorder.swallowNextRelease) {
            recorder.swallowNextRelease = 0;
            break;
        }
        // Without a song UI the command is 26, which matches no case in RunCommand.
        const int command = g_pSongUI ? g_pSongUI->OnRecordingLButtonUp(recorder.recording) : 26;
        RunCommand(command);
        break;
    }
    default: break;
    }
    return 0;
}
