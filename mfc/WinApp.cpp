/*
 * Keeps a pointer to the application object and drives that object from start to exit. RunWinApp
 * stores the start parameters, calls InitInstance and then repeats PumpWinApp until WM_QUIT has
 * put its code in m_exitCode, which ExitInstance returns by default.
 */
#include "mfc/WinApp.h"

#include <cstdio>

namespace {

CWinApp* g_pApp = nullptr;

}  // namespace

CWinApp::CWinApp() { g_pApp = this; }

CWinApp::~CWinApp()
{
    // An object built later takes over the pointer, so an older one must not clear it.
    if (g_pApp == this) g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

BOOL CWinApp::OnIdle(LONG) { return FALSE; }

const char* CWinApp::RegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon, WNDPROC proc)
{
    std::snprintf(m_className, sizeof m_className, "VelmaroWnd:%p:%x", (void*)m_hInstance, style);
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = proc ? proc : ::DefWindowProcA;
    wc.hInstance = m_hInstance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = m_className;
    // A name registered before counts as success. The returned pointer is to the member buffer,
    // which the next call overwrites.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    return m_className;
}

bool PumpWinApp(CWinApp& app)
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            app.m_exitCode = (int)msg.wParam;
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // PM_NOREMOVE leaves a message that ends the idling in the queue, for the next call to
    // dispatch.
    for (LONG count = 0; !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);)
        if (!app.OnIdle(count++)) {
            ::WaitMessage();
            break;
        }
    return true;
}

int RunWinApp(HINSTANCE instance, const char* commandLine, int show)
{
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine ? commandLine : "";
    app->m_nCmdShow = show;
    if (app->InitInstance()) {
        while (PumpWinApp(*app)) {
        }
    } else if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) {
        app->m_pMainWnd->DestroyWindow();
    }
    return app->ExitInstance();
}
