// The idle pass between messages: the Editing Studio pumps audio itself,
// the FX Studio waits for messages, every other room polls the controllers
// and steps the song about a thousand times a second.
#include "app/StudioApp.h"

#include "app/StudioGlobals.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/RoomServices.h"
#include "rooms/XYPad.h"
#include "util/USBController.h"
#include "util/XYController.h"

namespace {

constexpr int kNoInput = 26;
constexpr int kFirstCrossfaderReading = -256;
constexpr DWORD kStickDriveMs = 50;
constexpr int kPresets = 12;

int g_lastCrossfader = kFirstCrossfaderReading;

bool SongExists() { return g_bHaveSong && g_pSong; }

RoomCode CurrentRoom() { return g_pSongUI ? g_pSongUI->m_room : RoomCode(kRoomNone); }

// Decides whether the hardware fader may move the song's. Playback without recording refuses it;
// with no punch armed it is otherwise allowed; an armed punch needs the crossfader included and
// the tick within the punch range, both ends counted.
bool CrossfaderTakesHand(CSong& song)
{
    const bool replaying = song.IsPlaying() && (song.m_modeBits & kModePlayBack) && !(song.m_modeBits & kModeRecord);
    if (replaying) return false;
    if (!song.m_punchArmed) return true;
    const DWORD tick = song.GetTick();
    return song.m_punchCrossfader && tick >= song.m_punchIn && tick <= song.m_punchOut;
}

void PollCrossfader(CSong& song)
{
    if (!CrossfaderTakesHand(song)) return;
    int position = 0;
    // An unmoved fader is ignored, so it does not overwrite the song's value on each pass.
    if (!g_USBController.GetCrossfader(&position) || position == g_lastCrossfader) return;
    // Multiplied before dividing to keep precision: -127 gives 0, 0 gives 99 and 128 gives 199.
    song.SetCrossfader((position + 127) * 200 / 256);
    g_lastCrossfader = position;
}

void StepPreset(int step)
{
    if (!g_pDSPPresets) return;
    // Adding kPresets keeps the sum from going negative: from preset 0 a step of -1 gives 11, and
    // from 11 a step of +1 gives 0.
    const int preset = (g_pDSPPresets->GetCurrentIndex() + step + kPresets) % kPresets;
    g_pDSPPresets->SelectPreset(preset);
    if (g_pSongUI) g_pSongUI->SelectFxPreset(static_cast<short>(preset));
}

// Steps at most once a pass, and buttons 6 and 7 win over 4 and 5.
void PollPresetButtons()
{
    if (g_XYController.TakeButtonPress(6) || g_XYController.TakeButtonPress(7))
        StepPreset(-1);
    else if (g_XYController.TakeButtonPress(4) || g_XYController.TakeButtonPress(5))
        StepPreset(+1);
}

void PollXYPad(CSong& song)
{
    CXYPad* pad = g_pSongUI ? g_pSongUI->m_pXYPad : nullptr;
    // Returns before the poll, so an armed punch or a preset playback also holds off the preset
    // buttons.
    if (!pad || song.m_punchArmed) return;
    if (song.IsPlaying() && g_pDSPPresets && g_pDSPPresets->IsPlayingBack()) return;
    g_XYController.Poll();
    const POINT at = g_XYController.GetScreenPosition();
    if (g_XYController.GetElapsed() < kStickDriveMs) {
        CXYPadDrive::SetJoystickDrive(*pad, 1);
        CXYPadDrive::BeginDrag(*pad, at.x, at.y);
        CXYPadDrive::OnJoystickMove(*pad, at.x, at.y);
        // This flag lets the branch below end the drag once, when the stick has been quiet for 50
        // ms.
        g_XYController.SetJoystickActive(1);
    } else if (g_XYController.IsJoystickActive()) {
        CXYPadDrive::SetJoystickDrive(*pad, 0);
        CXYPadDrive::EndDrag(*pad);
        g_XYController.SetJoystickActive(0);
    }
    PollPresetButtons();
}

}  // namespace

void ResetInputPolling() { g_lastCrossfader = kFirstCrossfaderReading; }

int PollInputDevices(int code, int kind)
{
    if (!SongExists()) return 1;
    CSong& song = *g_pSong;
    // Queued before song.Update, which closes the same pass.
    if (code != kNoInput) song.QueueInput(code, kind);
    PollCrossfader(song);
    PollXYPad(song);
    song.Update();
    return 1;
}

int StudioIdle()
{
    if (SongExists() && CurrentRoom() == kRoomEditingStudio) {
        if (g_pSong->IsPlaying()) {
            g_pSong->ProcessTick(g_pSong->GetCurrentTick());
            const WORD fill = g_PerformanceSwitches.editorFill;
            if (g_pSynth) g_pSynth->Fill(fill, 4 * fill);
            // g_pSongUI needs no test: CurrentRoom names this room only when it exists.
            g_pSongUI->DrawStereoMeters(MixerLeftPeak(), MixerRightPeak());
        }
        TimelineUpdate();
        return 1;
    }
    // Returning 0 ends idle calls until the next message arrives.
    if (SongExists() && CurrentRoom() == kRoomFxStudio) return 0;
    if (SongExists()) PollInputDevices(kNoInput, 0);
    // Restarts a stopped loop mix through a posted Return key, which is handled after this pass.
    // The song is tested again because polling ran in between.
    if (SongExists() && g_pSong->m_loopMix && !g_pSong->IsPlaying()) ::PostMessageA(g_hMainWnd, WM_KEYDOWN, VK_RETURN, 0);
    ::Sleep(1);
    return 1;
}
