#pragma once
// The program's own folder, starting and closing other programs, the
// upload wizard's path and switches, and the amount of memory.
#include "mfc/Object.h"
#include "mfc/String.h"

#include <windows.h>

// How long a started program may take to get ready for input.
const DWORD kLaunchIdleTimeoutMs = 5000;

// The program file's path in its long form.
CString GetModuleLongPath();
// Its folder without a trailing "\" (a drive keeps it).
CString GetProgramFolder();
// Its folder with a trailing "\", not in the long form.
CString GetAppFolder();

// Starts "\"exePath\" args" and waits (a few seconds at most) until it is
// ready for input; the process handle (the caller closes it), null when it
// did not start. *pid receives the process id (0 on failure).
HANDLE LaunchProcess(const char* exePath, int show, DWORD* pid, const char* args);
// As LaunchProcess without the wait: for a program that asks the caller's
// windows for answers while it starts (the upload wizard asks the studio
// before it is ready for input; a studio waiting for it would answer only
// once the wizard had given up on it).
HANDLE LaunchProcessAtOnce(const char* exePath, int show, DWORD* pid, const char* args);
// As LaunchProcess with exePath as the application name and args alone as the command line.
HANDLE LaunchProgram(const char* exePath, int show, DWORD* pid, const char* args);
// The first top-level window of process pid, or null.
HWND FindProcessWindow(DWORD pid);
// Posts WM_CLOSE to that window when there is one.
void CloseProgramWindows(DWORD pid);

// The installed upload wizard: <installed folder>\Drivers\Farsend.exe.
CString GetFarsendPath();
// The program file a running process was started from (the long form), or
// empty when the process cannot be asked.
CString GetProcessProgramPath(HANDLE process);
// "/radio" for 1, "/myharbrel" for 2, empty for anything else.
CString GetFarsendOption(int mode);

// The intro animation that runs while the studio starts; closed on destruction.
class CIntroProcess : public CObject {
public:
    CIntroProcess(const char* exePath, int show);
    ~CIntroProcess() override;
    CIntroProcess(const CIntroProcess&) = delete;
    CIntroProcess& operator=(const CIntroProcess&) = delete;

    int m_pid = 0;
    HANDLE m_hProcess = nullptr;
    DWORD m_startTick = 0;
};

// Total physical memory in MB.
int GetPhysicalMemoryMB();
