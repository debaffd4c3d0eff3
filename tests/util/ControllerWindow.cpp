/*
 * Gives the controller bridge a real but never shown window to send messages to. Creation ties the
 * window to its object, Pump delivers what was posted, and the procedure sorts it: keys are
 * recorded, driver messages go to the bridge, and the rest get default handling.
 */
#include "tests/util/ControllerWindow.h"

#include "tests/util/Fakes.h"

namespace {

const char kClassName[] = "VelmaroControllerTestWindow";

}  // namespace

ControllerWindow::ControllerWindow(CUSBController* b) : bridge(b) {
    // A second window registers the same class again; that call fails harmlessly because the first
    // registration still stands, so its result is not checked.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassA(&wc);
    m_hwnd = ::CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, this);
}

ControllerWindow::~ControllerWindow() { ::DestroyWindow(m_hwnd); }

void ControllerWindow::Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
}

LRESULT CALLBACK ControllerWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The object pointer arrives with this message. Messages sent earlier find no pointer and take
    // the default path below.
    if (msg == WM_NCCREATE) {
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTA*)lParam)->lpCreateParams);
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    auto* self = (ControllerWindow*)::GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    if (!self) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_KEYDOWN || msg == WM_KEYUP) {
        self->keys.push_back({msg, wParam, fakes::PlaybackKeys().size()});
        return 0;
    }
    // Identifiers from RegisterWindowMessage start at 0xC000.
    if (msg >= 0xC000 && self->bridge) {
        self->driverResults.push_back(self->bridge->OnDriverMessage(msg, wParam, lParam));
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}
