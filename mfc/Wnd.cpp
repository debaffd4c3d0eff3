/*
 * Ties windows to CWnd objects by replacing the window procedure and storing the object's address
 * in a window property. SubclassProc looks the object up for each message and calls the virtual
 * WindowProc, whose default passes the message to the saved earlier procedure. A non-null
 * m_superProc marks a subclassing object; UnsubclassWindow ends the link, from Detach, the
 * destructor or WM_NCDESTROY.
 */
#include "mfc/Wnd.h"

namespace {

// The window property that links a subclassed window to its object.
const char kObjectProperty[] = "VelmaroWndObject";

}  // namespace

// Only the link is undone; the window itself lives on with its earlier procedure.
CWnd::~CWnd() {
    if (m_superProc) UnsubclassWindow();
}

HWND CWnd::Detach() {
    HWND hwnd = m_superProc ? UnsubclassWindow() : m_hWnd;
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // One object serves one window and the reverse, so an existing link on either side fails
    // before anything changes.
    if (!hwnd || m_superProc || FromHandlePermanent(hwnd)) return FALSE;
    // The property goes first, since SubclassProc finds the object through it once the procedure
    // is replaced.
    if (!::SetPropA(hwnd, kObjectProperty, (HANDLE)this)) return FALSE;
    m_hWnd = hwnd;
    m_superProc = (WNDPROC)::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)&CWnd::SubclassProc);
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    HWND hwnd = m_hWnd;
    if (hwnd && m_superProc) {
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)m_superProc);
        ::RemovePropA(hwnd, kObjectProperty);
    }
    m_superProc = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::CreateControl(const char* className, const char* text, DWORD style, const RECT& rect,
                         HWND parent, UINT id) {
    // Messages sent during creation don't reach WindowProc, as the link is made only afterwards.
    HWND hwnd = ::CreateWindowExA(0, className, text, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  (HMENU)(UINT_PTR)id, ::GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return FALSE;
    if (!SubclassWindow(hwnd)) {
        ::DestroyWindow(hwnd);
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    HWND hwnd = m_hWnd;
    BOOL ok = ::DestroyWindow(hwnd);
    // A plain attached handle is forgotten here; a subclassed one on WM_NCDESTROY.
    if (!m_superProc) m_hWnd = nullptr;
    return ok;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd ? (CWnd*)::GetPropA(hwnd, kObjectProperty) : nullptr;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(msg, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_superProc) return ::CallWindowProcA(m_superProc, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (!wnd) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // Saved first because UnsubclassWindow clears m_superProc, and the earlier procedure must
        // still get this last message.
        WNDPROC super = wnd->m_superProc;
        wnd->UnsubclassWindow();
        return ::CallWindowProcA(super, hwnd, msg, wParam, lParam);
    }
    return wnd->WindowProc(msg, wParam, lParam);
}
