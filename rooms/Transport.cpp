// Starting the mix and the record command from the Remixing Studio.
#include "app/MainWnd.h"
#include "app/MainWindow.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "util/MessageBoxes.h"

CSessionList* g_pBackupPerformance = nullptr;

namespace {

constexpr int kStartNow = 104;
constexpr int kStartOnTrigger = 21;

bool MainWindowInFront() { return g_hMainWnd && ::GetForegroundWindow() == g_hMainWnd; }

void HideBubble()
{
    if (g_pBubbleHelp) g_pBubbleHelp->HideBubble();
}

void ClearEffectRecording()
{
    if (g_pDSPPresets) g_pDSPPresets->ClearRecording();
}

}  // namespace

// Needs a song. The scratch controller gets the tempo before playing starts.
void StartSong(int code)
{
    if (g_pSynth) g_pSynth->ResetLoadStats();
    g_ScratchController.SetTempo(g_pSong->GetTempo());
    g_pSong->Play(code, 0, 0xFFFFFFFF);
}

int CheckAudioMixer() { return 1; }

// Returns 1 when the mix is playing already or has been started, 0 when the start was refused or
// declined.
int StartPlayback(int key)
{
    if (!g_pSong) return 0;
    if (g_pSong->IsPlaying()) return 1;
    if (!g_pSongUI || g_pSongUI->m_room != kRoomRemixingStudio) return 0;
    if (g_pSong->HasNoTracks()) {
        // The box appears only with the main window in front; the start is refused either way.
        if (MainWindowInFront()) {
            MessageBoxById(5043);
            g_pSongUI->ShowRemixRoom();
        }
        return 0;
    }
    CSessionList& performance = g_pSong->GetSession(0);
    bool erased = false;
    if (performance.HasContent()) {
        // Asked before anything is cleared, so declining leaves the recorded performance whole.
        if (AskYesNoById(5053) != 1) return 0;
        erased = true;
    }
    performance.Clear();
    ClearEffectRecording();
    ClearTrackSelection();
    HideBubble();
    if (!CheckAudioMixer()) {
        MessageBoxById(434);
        return 0;
    }
    StartSong(kStartNow);
    // A platter still held by the hand reaches the running song.
    if (g_ScratchHoldFlags[0]) CallMainWndProc(g_hMainWnd, WM_KEYDOWN, VK_F20, 0);
    if (g_ScratchHoldFlags[1]) CallMainWndProc(g_hMainWnd, WM_KEYDOWN, VK_F21, 0);
    // Applies only if the erase question was asked and a track key started the mix.
    if (erased && IsTrackKey(key)) g_pSong->m_ignoreNextPress = 1;
    return 1;
}

// Unlike StartPlayback, this asks no question and does not clear session 0 itself; it copies the
// session to the backup, if there is one, before the song starts.
void StartPerformanceRecording()
{
    if (!g_pSong || !g_pSongUI) return;
    g_pSongUI->DrawRemixButtonDown(2);
    g_pSongUI->DrawRemixButtonDown(1);
    if (g_pSong->HasNoTracks()) {
        g_pSong->m_modeBits = 0;
        if (MainWindowInFront()) {
            MessageBoxById(24);
            g_pSongUI->ShowRemixRoom();
        }
        return;
    }
    ClearTrackSelection();
    HideBubble();
    ClearEffectRecording();
    if (g_pBackupPerformance) g_pBackupPerformance->CopyFrom(g_pSong->GetSession(0));
    // The key-up goes out before the mode bits are assigned, so its handling cannot disturb the
    // new mode.
    RemixKeyToCommand(VK_CONTROL, kKeyUp);
    // A plain assignment, which drops bits left from an earlier mode; effect automation is added
    // only when the song asks for it.
    g_pSong->m_modeBits = kModePlayBack | kModeRecord;
    if (g_pSong->m_punchAutomation) g_pSong->m_modeBits |= kModeEffectAutomation;
    if (!CheckAudioMixer()) {
        MessageBoxById(434);
        ::ExitProcess(1);
    }
    StartSong(kStartOnTrigger);
}
