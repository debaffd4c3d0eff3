/*
 * Starts other programs, finds and closes their windows, and works out program paths. The launch
 * functions differ only in the application name, command line and wait they hand to StartProcess,
 * which returns a process handle that the caller must close. CIntroProcess owns such a handle for
 * its lifetime and uses the process id to find the window to close. The folder, switch and memory
 * queries stand on their own.
 */
#include "util/Processes.h"

#include "common/PathNames.h"
#include "util/Files.h"
#include "util/Registry.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum class IdleWait { Wait, None };

// Creates the process and, when asked, waits until it is ready for input.
HANDLE StartProcess(const char* application, const std::string& commandLine, int show, DWORD* pid,
                    IdleWait wait = IdleWait::Wait) {
    // Cleared first, so that the caller finds 0 and no stale id when the start fails.
    if (pid) *pid = 0;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    // Without this flag Windows ignores wShowWindow.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = (WORD)show;
    PROCESS_INFORMATION process = {};
    // CreateProcess may write into the command line.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    // The copied range leaves out the terminator that CreateProcess needs.
    line.push_back(0);
    if (!::CreateProcessA(application, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                          nullptr, &startup, &process))
        return nullptr;
    ::CloseHandle(process.hThread);
    // The result of the wait is ignored: after a timeout, or for a program without a message
    // queue, the handle is still returned.
    if (wait == IdleWait::Wait) ::WaitForInputIdle(process.hProcess, kLaunchIdleTimeoutMs);
    if (pid) *pid = process.dwProcessId;
    return process.hProcess;
}

struct WindowSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM param) {
    auto* search = (WindowSearch*)param;
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // TRUE moves on to the next window; the FALSE below ends the enumeration at the first match.
    if (owner != search->pid) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

CString GetModuleLongPath() {
    char path[2048] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof(path));
    return GetLongPath(path);
}

CString GetProgramFolder() { return PathFolder(GetModuleLongPath()); }

CString GetAppFolder() {
    char path[4096] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof(path));
    CString folder = GetPathFolder(CString(path));
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += '\\';
    return folder;
}

namespace {

// The quotes keep a path with spaces in one piece: C:\My Apps\a.exe with /x gives "C:\My
// Apps\a.exe" /x. Anything past 4095 characters is cut off.
std::string QuotedCommandLine(const char* exePath, const char* args) {
    char commandLine[4096];
    std::snprintf(commandLine, sizeof(commandLine), "\"%s\" %s", exePath ? exePath : "", args ? args : "");
    return commandLine;
}

}  // namespace

HANDLE LaunchProcess(const char* exePath, int show, DWORD* pid, const char* args) {
    return StartProcess(nullptr, QuotedCommandLine(exePath, args), show, pid);
}

HANDLE LaunchProcessAtOnce(const char* exePath, int show, DWORD* pid, const char* args) {
    return StartProcess(nullptr, QuotedCommandLine(exePath, args), show, pid, IdleWait::None);
}

HANDLE LaunchProgram(const char* exePath, int show, DWORD* pid, const char* args) {
    return StartProcess(exePath, args ? args : "", show, pid);
}

HWND FindProcessWindow(DWORD pid) {
    WindowSearch search = {pid, nullptr};
    ::EnumWindows(MatchProcessWindow, (LPARAM)&search);
    return search.found;
}

void CloseProgramWindows(DWORD pid) {
    HWND window = FindProcessWindow(pid);
    // Posting returns at once, so the program may still be running when this function ends.
    if (window && ::IsWindow(window)) ::PostMessageA(window, WM_CLOSE, 0, 0);
}

CString GetFarsendPath() {
    CString folder = PathFolder(ReadProductRegistryString("5.0", "AppVersion", ""));
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += '\\';
    return folder + "Drivers\\Farsend.exe";
}

// Through PSAPI, loaded when asked: the oldest systems the studio runs on
// lack it, and QueryFullProcessImageName came later still.
CString GetProcessProgramPath(HANDLE process) {
    using ModuleNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
    static HMODULE psapi = ::LoadLibraryA("PSAPI.DLL");
    // Both statics are set on the first call and kept. If the library or the function is missing,
    // the pointer stays null and each call returns an empty path.
    static auto moduleName = psapi ? (ModuleNameFn)(void (*)())::GetProcAddress(psapi, "GetModuleFileNameExA") : nullptr;
    char path[MAX_PATH * 2] = "";
    // A null module asks for the program file of the process itself.
    if (!process || !moduleName || !moduleName(process, nullptr, path, sizeof path)) return CString();
    return GetLongPath(path);
}

CString GetFarsendOption(int mode) {
    if (mode == 1) return CString("/radio");
    if (mode == 2) return CString("/myharbrel");
    return CString();
}

CIntroProcess::CIntroProcess(const char* exePath, int show) {
    DWORD pid = 0;
    // After a failed start the handle is null, and the destructor then does nothing.
    m_hProcess = LaunchProgram(exePath, show, &pid, nullptr);
    m_pid = (int)pid;
    m_startTick = ::GetTickCount();
}

CIntroProcess::~CIntroProcess() {
    if (!m_hProcess) return;
    // This comes before the handle is closed: while it is open, Windows cannot give the same id to
    // another process.
    CloseProgramWindows((DWORD)m_pid);
    ::CloseHandle(m_hProcess);
}

int GetPhysicalMemoryMB() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!::GlobalMemoryStatusEx(&status)) return 0;
    // The shift divides by 1048576: 8589934592 bytes give 8192.
    return (int)(status.ullTotalPhys >> 20);
}
