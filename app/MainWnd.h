#pragma once
// The studio's one full-screen window and the three stages every message
// passes: the upload-wizard heartbeat and the controller's key remapping
// (CMainWnd::WindowProc), the shell's own handling and the room dispatch
// (MainWndProc), then the default window procedure.
#include "mfc/Wnd.h"

class CMainWnd : public CWnd {
public:
    // Creates the full-screen popup window of the registered class.
    BOOL CreateMain(const char* className, const char* caption);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The shell's handling and the room dispatch; rooms re-dispatch through
// CallMainWndProc.
int MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int CallMainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A timer of the rooms, handed to the current room.
int RoomTimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The rooms' quit path: posts WM_CLOSE to the main window.
int PostCloseMainWindow();

// Timers of the main window that the shell handles itself.
constexpr UINT_PTR kBubbleHelpTimer = 98;
constexpr UINT_PTR kWindowsKeyTimer = 99;
// The upload wizard's heartbeat and its answer (also the single-instance test).
constexpr const char* kHeartbeatMessage = "KorvelSimpleHeartbeatRequest";
constexpr LRESULT kHeartbeatAnswer = 1285;
