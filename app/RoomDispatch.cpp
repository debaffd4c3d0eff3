// MainWndProc: requests from other programs, activation, power and timers,
// then the procedure of the current room.
#include "app/MainWnd.h"

#include "app/Requests.h"
#include "app/StudioGlobals.h"
#include "app/PreviewMeters.h"
#include "app/WindowsKeyLock.h"
#include "mixer/Synth.h"
#include "model/Song.h"
#include "render/BubbleHelp.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/RoomServices.h"
#include "util/MessageBoxes.h"

namespace {

using RoomProc = int (*)(HWND, UINT, WPARAM, LPARAM);

// Picks the procedure by the room number, with three rooms sharing RemixRoomProc. A missing song
// UI or an unlisted room gives null, which DispatchToRoom turns into a result of 0.
RoomProc CurrentRoomProc()
{
    if (!g_pSongUI) return nullptr;
    switch (g_pSongUI->m_room) {
    case kRoomRemixingStudio:
    case 2:
    case kRoomCredits: return RemixRoomProc;
    case kRoomRecordingStudio: return RecordingRoomProc;
    case kRoomFxStudio: return FxRoomProc;
    case kRoomControlRoom: return ControlRoomProc;
    case kRoomEditingStudio: return EditorRoomProc;
    default: return nullptr;
    }
}

int DispatchToRoom(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const RoomProc proc = CurrentRoomProc();
    return proc ? proc(window, message, wParam, lParam) : 0;
}

bool HaveSong() { return g_bHaveSong && g_pSong; }

// The current room drawn again after the studio got the display back;
// afterResume adds the recorder's re-opening.
void RepaintRoom(bool afterResume)
{
    // g_pSongUI is used unchecked here and in the activation and power handlers: MainWndProc,
    // which leads to them, has already tested it.
    switch (g_pSongUI->m_room) {
    case kRoomRemixingStudio: g_pSongUI->ShowRemixRoom(); break;
    case kRoomCredits: g_pSongUI->ShowCreditsScreen(); break;
    case kRoomRecordingStudio:
        g_pSongUI->ShowRecordingRoom();
        // Activation passes false and leaves the recorder alone; only the resume branch of
        // OnPowerBroadcast passes true.
        if (afterResume) OpenRecorder();
        ReloadEditedRecording();
        break;
    case kRoomFxStudio: ShowFxRoom(); break;
    // A repaint keeps the Editing Studio's undo stack and crossfader: it is
    // no new visit.
    case kRoomEditingStudio: ShowEditorRoom(); break;
    default: g_pSongUI->ShowControlRoom(); break;
    }
}

void RealizeWindowPalette(HWND window)
{
    HDC dc = ::GetDC(window);
    if (!dc) return;
    ::RealizePalette(dc);
    ::ReleaseDC(window, dc);
}

// Playback stops in whatever room is current, but the mode bits, track lights and transport
// display are reset only in the Remixing Studio.
int OnAppDeactivated()
{
    StopTrackPreview();
    if (!HaveSong()) return 0;
    if (g_pSong->IsPlaying()) {
        g_pSong->Stop();
        if (g_pSongUI->m_room == kRoomRemixingStudio) {
            g_pSong->m_modeBits = 0;
            g_pSongUI->DeselectAllTrackLights(g_pSong);
            g_pSongUI->ShowRemixRoom();
            g_pSongUI->ResetTransportDisplay();
        }
    }
    // Outside the playing test, since monitoring can run in the Recording Studio while the song is
    // stopped.
    if (g_pSongUI->m_room == kRoomRecordingStudio) StopInputMonitoring();
    return 0;
}

// The order matters: the window is restored first, then the surfaces and the room screens, and
// only then is the room drawn on them. The shared palette is realized here only on an 8-bit
// display.
int OnAppActivated(HWND window)
{
    if (!HaveSong()) return 0;
    CGraphicDD* palette = g_pSongUI->Sprite(kItemRemixBackground);
    if (g_pSongUI->m_screenDepth == 8 && palette) palette->RealizeSharedPalette();
    RealizeWindowPalette(window);
    ::ShowWindow(window, SW_RESTORE);
    g_pSongUI->RestoreSurfaces();
    RestoreRoomScreens();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    RepaintRoom(false);
    return 0;
}

// Returns -1 when the message goes on to the room dispatch.
int OnPowerBroadcast(WPARAM event)
{
    // Both the question and the suspend itself silence a playing song. The card is closed and
    // m_playing cleared directly, without CSong::Stop, so the second message finds nothing left to
    // stop.
    if (event == PBT_APMQUERYSUSPEND || event == PBT_APMSUSPEND) {
        if (!HaveSong()) return 0;
        if (g_pSong->IsPlaying()) {
            if (g_pSynth) g_pSynth->CloseSoundCard();
            g_pSong->m_playing = 0;
        }
        // Answering 1 grants the request to suspend; input monitoring is stopped only when the
        // suspend really comes.
        if (event == PBT_APMQUERYSUSPEND) return 1;
        StopInputMonitoring();
        return 0;
    }
    if (event == PBT_APMRESUMESUSPEND || event == PBT_APMRESUMESTANDBY) {
        if (!HaveSong()) return 0;
        ::ShowWindow(g_hMainWnd, SW_RESTORE);
        if (!g_pSongUI->RestoreSurfaces()) MessageBoxText("Error restoring graphics.");
        RestoreRoomScreens();
        CGraphicDD* palette = g_pSongUI->Sprite(kItemRemixBackground);
        if (palette && palette->HasPalette()) palette->RealizeSharedPalette();
        RepaintRoom(true);
    }
    // Reached after a resume too, so the room's procedure also gets that message, once its screen
    // has been redrawn.
    return -1;
}

}  // namespace

int RoomTimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Repeats the guards for callers that do not come through MainWndProc. g_pSongUI needs no
    // test, as CurrentRoomProc answers null without it.
    if (!g_bRoomsReady || !g_bGraphicsLoaded || !HaveSong()) return 0;
    return DispatchToRoom(window, message, wParam, lParam);
}

int MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled ahead of the guards below, so the meters are drawn even when no song or room is
    // ready.
    if (message == kPreviewMetersMessage) {
        DrawPreviewMeters();
        return 0;
    }
    // Also ahead of the guards, so a request to load a mix can be served while there is no song
    // yet. The message then continues through the rest of this procedure.
    HandleStudioRequest(message, lParam);
    // Rooms get nothing before the song and the graphics exist, even once
    // start-up has marked them ready.
    if (!g_bRoomsReady || !g_pSongUI || !g_bGraphicsLoaded || !HaveSong()) return 0;
    switch (message) {
    // Activation of the application ends here; the rooms do not see this message.
    case WM_ACTIVATEAPP: return wParam ? OnAppActivated(window) : OnAppDeactivated();
    case WM_ACTIVATE:
        ::ShowWindow(window, SW_RESTORE);
        // With WA_INACTIVE, lParam is the window being activated, which is how the file dialog's
        // handle is obtained for centering.
        if (LOWORD(wParam) == WA_INACTIVE && g_bFileDialogOpen) CenterWindowOnScreen((HWND)lParam);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        break;
    case WM_TIMER:
        // The two timers named here are served and then still passed to the room at the end; other
        // timers leave through RoomTimerProc.
        if (wParam == kBubbleHelpTimer) {
            if (g_pBubbleHelp) g_pBubbleHelp->ShowBubble();
        } else if (wParam == kWindowsKeyTimer) {
            OnWindowsKeyTimer();
        } else {
            return RoomTimerProc(window, message, wParam, lParam);
        }
        break;
    case WM_POWERBROADCAST: {
        const int result = OnPowerBroadcast(wParam);
        if (result >= 0) return result;
        break;
    }
    default: break;
    }
    return DispatchToRoom(window, message, wParam, lParam);
}

int CallMainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MainWndProc(window, message, wParam, lParam);
}

// Posted, not sent: the call returns before the window has dealt with WM_CLOSE, and nonzero means
// only that the message was queued.
int PostCloseMainWindow() { return ::PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0); }
