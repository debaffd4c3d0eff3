/*
 * Brings the studio up, hands it idle time and takes it down again. InitInstance looks for a
 * running studio, creates the window, parses the command line and starts the studio. The start-up
 * result it returns also decides whether ExitInstance calls ShutdownStudio; ReleaseInstance runs
 * either way.
 */
#include "app/StudioApp.h"

#include <cstdio>

#include "app/MainWnd.h"
#include "app/Requests.h"
#include "app/StudioGlobals.h"
#include "app/StudioStartup.h"
#include "util/XYController.h"

namespace {

CMainWnd g_mainWnd;

// The function is looked up at run time and skipped when absent. ES_CONTINUOUS keeps the request
// in force until this thread makes another.
void KeepDisplayOn()
{
    using SetStateFn = DWORD(WINAPI*)(DWORD);
    const auto set =
        (SetStateFn)(void (*)())::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "SetThreadExecutionState");
    if (set) set(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
}

// The exit trace: skipped line by line when the file cannot be made.
class ExitTrace {
public:
    ExitTrace() : m_file(std::fopen(kExitTracePath, "wb")) {}
    ~ExitTrace()
    {
        if (m_file) std::fclose(m_file);
    }
    ExitTrace(const ExitTrace&) = delete;
    ExitTrace& operator=(const ExitTrace&) = delete;
    // text is the printf format itself, so a literal percent sign must be doubled; a line without
    // a conversion ignores value.
    void Line(const char* text, int value = 0)
    {
        if (m_file) std::fprintf(m_file, text, value);
    }

private:
    std::FILE* m_file;
};

}  // namespace

BOOL CStudioApp::InitInstance()
{
    if (m_nCmdShow == SW_HIDE) g_bStartHidden = TRUE;
    ::DeleteFileA(kStartTracePath);
    KeepDisplayOn();
    Enable3dControlsStatic();
    SetRegistryKey("Korvel Technologies, Inc.");
    std::snprintf(m_caption, sizeof m_caption, "%s", kStudioCaption);
    m_className = RegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                   (HBRUSH)::GetStockObject(BLACK_BRUSH),
                                   ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(kMainIconId)), nullptr);
    // Comes before CreateMain, so the search by caption cannot meet this program's own main
    // window.
    FindRunningInstance();
    if (!m_className || !g_mainWnd.CreateMain(m_className, m_caption)) {
        ::MessageBoxA(nullptr, "Can't create main window", "Fatal Error", MB_OK);
        return FALSE;
    }
    m_pMainWnd = &g_mainWnd;
    g_mainWnd.ShowWindow(SW_HIDE);
    if (!g_bStartHidden) {
        g_mainWnd.ShowWindow(SW_SHOW);
        g_mainWnd.UpdateWindow();
    }
    ParseCommandLine(m_lpCmdLine);
    m_startupResult = InitStudio(m_hInstance, g_mainWnd.m_hWnd, &g_mainWnd, 1);
    g_XYController.SetRestRectangle(30, 30);
    return m_startupResult;
}

BOOL CStudioApp::OnIdle(LONG) { return StudioIdle(); }

int CStudioApp::ExitInstance()
{
    {
        // The inner block closes the trace file before the base class's exit runs.
        ExitTrace trace;
        trace.Line("the bool is %i\r\n", m_startupResult);
        if (m_startupResult) ShutdownStudio();
        trace.Line("After KorvelUnInitAPI()\r\n");
        ReleaseInstance();
        trace.Line("After KorvelAlwaysUnitAPI()\r\n");
    }
    return CWinApp::ExitInstance();
}
