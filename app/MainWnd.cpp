// CMainWnd: the heartbeat, the controller's extra keys and scratch rings,
// then MainWndProc, then the window's own handling.
#include "app/MainWnd.h"

#include "app/StudioGlobals.h"
#include "app/WizardLink.h"
#include "model/Song.h"
#include "rooms/RoomServices.h"
#include "util/USBController.h"

namespace {

constexpr int kExtraKeyButton1 = 21, kExtraKey1 = 77;
constexpr int kExtraKeyButton2 = 22, kExtraKey2 = 21;

// The key a controller button adds to the one the bridge sent, 0 for none.
int ExtraKeyFor(int button)
{
    if (button == kExtraKeyButton1) return kExtraKey1;
    if (button == kExtraKeyButton2) return kExtraKey2;
    return 0;
}

// Works from the last event stored in g_USBController, so it belongs directly after
// OnDriverMessage has accepted a message. For example, button 21 going down adds a WM_KEYDOWN for
// key 77, and its release adds the matching WM_KEYUP.
void RemapControllerEvent(HWND window)
{
    const CUSBController& controller = g_USBController;
    switch (controller.lastEventKind) {
    case kControllerKeyDown:
    case kControllerKeyUp:
        if (const int key = ExtraKeyFor(controller.lastButton))
            CallMainWndProc(window, controller.lastEventKind == kControllerKeyDown ? WM_KEYDOWN : WM_KEYUP, key, 0);
        break;
    case kControllerScratchRings:
        JoystickScratch(0, controller.ringDelta1, controller.ringDelta2);
        break;
    default: break;
    }
}

}  // namespace

BOOL CMainWnd::CreateMain(const char* className, const char* caption)
{
    HWND window = ::CreateWindowExA(0, className, caption, WS_POPUP, 0, 0, ::GetSystemMetrics(SM_CXSCREEN),
                                    ::GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, ::GetModuleHandleA(nullptr),
                                    nullptr);
    if (!window) return FALSE;
    // Stored before the subclassing, so that code reached through SubclassWindow can already read
    // the main window's handle.
    g_hMainWnd = window;
    return SubclassWindow(window);
}

LRESULT CMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows gives every process that registers this string the same message number for the
    // session, so one registration kept in a static is enough.
    static const UINT heartbeat = ::RegisterWindowMessageA(kHeartbeatMessage);
    if (message == heartbeat) return kHeartbeatAnswer;
    const HWND window = m_hWnd;
    LRESULT answer = 0;
    if (HandleWizardMessage(window, message, wParam, lParam, &answer)) return answer;
    // The controller sees the message first and records its state even in the background; the
    // foreground test holds back only the extra keys and the scratching.
    if (g_USBController.OnDriverMessage(message, wParam, lParam) && ::GetForegroundWindow() == window)
        RemapControllerEvent(window);
    // The result is dropped on purpose of the flow below: the shell cannot end a message here,
    // which still reaches the switch and usually DefWindowProc.
    MainWndProc(window, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        ::ShowWindow(window, SW_HIDE);
        ::PostQuitMessage(0);  // the main window's end is the program's
        break;
    case WM_QUERYENDSESSION:
        // Answering 0 refuses the end of the Windows session while the song has unsaved changes;
        // without a song the answer is 1.
        return !(g_bHaveSong && g_pSong && g_pSong->m_modified);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        // Only the control with id 1 is drawn green on black. The brush must be returned from
        // here, since DefWindowProc would set the default colours again.
        if (::GetDlgCtrlID((HWND)lParam) == 1) {
            ::SetTextColor((HDC)wParam, RGB(0, 0xC4, 0));
            ::SetBkColor((HDC)wParam, RGB(0, 0, 0));
            return (LRESULT)::GetStockObject(BLACK_BRUSH);
        }
        break;
    default: break;
    }
    return DefWindowProc(message, wParam, lParam);
}

void CenterWindowOnScreen(HWND window)
{
    RECT rect;
    if (!::GetWindowRect(window, &rect)) return;
    // A window 400 wide on a screen 1920 wide gets its left edge at (1920 - 400) / 2 = 760.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ::MoveWindow(window, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 width, height, TRUE);
}
