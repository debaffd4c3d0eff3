#pragma once
// The application object: one per program, created statically. RunWinApp
// (called from WinMain) runs InitInstance, then the message loop, which
// calls OnIdle whenever the queue is empty until it returns 0, and finally
// ExitInstance, whose result is the program's exit code. A zero from
// InitInstance skips the loop: the main window is destroyed and
// ExitInstance runs at once.
#include "mfc/Wnd.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    // One idle pass; count starts at 0 after each message. Non-zero asks for more.
    virtual BOOL OnIdle(LONG count);
    virtual int ExitInstance() { return m_exitCode; }

    // The settings key name under the user's software key (kept, not used).
    void SetRegistryKey(const char* company) { m_registryKey = company; }
    const char* GetRegistryKey() const { return m_registryKey; }
    // The framework's 3-D control drawing: the system draws it already.
    void Enable3dControlsStatic() {}

    // Registers a window class with the given styles, cursor, brush and
    // icon; the name of the class (kept by the application).
    const char* RegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon, WNDPROC proc);

    HINSTANCE m_hInstance = nullptr;
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    int m_exitCode = 0;

private:
    const char* m_registryKey = "";
    char m_className[64] = {};
};

// The one application object, null before it is built.
CWinApp* AfxGetApp();

// Starts Windows Sockets for the program (once; later calls succeed at
// once); FALSE when they cannot be started.
BOOL AfxSocketInit();

// The message loop of the application object (see above).
int RunWinApp(HINSTANCE instance, const char* commandLine, int show);

// One pass of the loop: dispatches the waiting messages, then idles until
// OnIdle returns 0 or a message arrives; false once WM_QUIT was taken.
bool PumpWinApp(CWinApp& app);
