// Stand-ins for the rooms until they are built: every room takes its
// messages and does nothing with them (Escape asks to quit), a new mix is an
// empty song, and the room screens are not made. Linked into the studio
// program only; the rooms replace this file.
#include "app/MainWnd.h"
#include "app/StudioGlobals.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RoomServices.h"
#include "rooms/XYPad.h"
#include "util/MessageBoxes.h"

namespace {

int QuietRoom(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) PostCloseMainWindow();
    return 0;
}

void DeleteSong()
{
    if (!g_bHaveSong) return;
    delete g_pSong;
    g_pSong = nullptr;
    g_bHaveSong = FALSE;
    g_SongPool.FreeMemoryPool();
}

}  // namespace

int RemixRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }
int RecordingRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }
int FxRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }
int ControlRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }
int EditorRoomProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return QuietRoom(w, m, wp, lp); }

int NewMix(int show)
{
    if (!g_bGraphicsLoaded) {
        MessageBoxById(25);
        return 0;
    }
    DeleteSong();
    if (!g_SongPool.ReserveMemoryPool(g_nSongPoolSize)) {
        MessageBoxById(26);
        PostCloseMainWindow();
        return 0;
    }
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_SongPool;
    g_pSong = new CSong;
    g_pCurrentPool = previous;
    if (!g_pSong) {
        g_SongPool.FreeMemoryPool();
        MessageBoxById(26);
        PostCloseMainWindow();
        return 0;
    }
    g_pSong->SetSongUI(g_pSongUI);
    g_pSong->SetSynth(g_pSynth);
    g_pSong->SetMainWindow(g_pMainWnd, g_hMainWnd);
    g_bHaveSong = TRUE;
    if (show && g_pSongUI) g_pSongUI->ShowRemixRoom();
    return 1;
}

void CreateRoomScreens() {}
void RestoreRoomScreens() {}
void ShowFxRoom() {}
void ShowEditorRoom() {}
void PrepareEditorRoom() {}
void DeleteRoomScreens() {}
void StopInputMonitoring() {}
void OpenRecorder() {}
void ReloadEditedRecording() {}
void TimelineUpdate() {}
void LoadDefaultScratchSettings() {}
void JoystickScratch(int, int, int) {}
void SelectTrack(int) {}

int StartPlayback(int) { return 0; }

void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
void CXYPad::Paint() {}
void CXYPadDrive::SetJoystickDrive(CXYPad&, int) {}
void CXYPadDrive::BeginDrag(CXYPad&, int, int) {}
void CXYPadDrive::OnJoystickMove(CXYPad&, int, int) {}
void CXYPadDrive::EndDrag(CXYPad&) {}
