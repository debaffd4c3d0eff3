/*
 * Starts the upload wizard and keeps its process handle and id in two globals; a failed start
 * leaves both, and the watch timer, as they were.
 */
#include "app/UploadWizardProcess.h"

#include "app/MainWindow.h"
#include "util/Processes.h"

HANDLE g_hWizardProcess = nullptr;
DWORD g_dwWizardProcessId = 0;

bool LaunchUploadWizard(int mode)
{
    DWORD pid = 0;
    HANDLE process = LaunchProcessAtOnce(GetFarsendPath(), SW_SHOW, &pid, GetFarsendOption(mode));
    if (!process) return false;
    if (g_hWizardProcess) ::CloseHandle(g_hWizardProcess);
    g_hWizardProcess = process;
    g_dwWizardProcessId = pid;
    if (g_hMainWnd) ::SetTimer(g_hMainWnd, kWizardWatchTimer, kWizardWatchMs, nullptr);
    return true;
}
