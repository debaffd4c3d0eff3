/*
 * Starts the studio as a child process, waits for it and collects its exit code. The
 * PROCESS_INFORMATION filled by StartStudio goes through WaitForStudio to EndStudio, which closes
 * both handles and clears it.
 */
#include "tests/app/StudioProcess.h"

#include "util/Processes.h"

bool StartStudio(const std::string& arguments, PROCESS_INFORMATION* process)
{
    const std::string studio = std::string(GetAppFolder()) + "VelmaroLimited.exe";
    std::string line = "\"" + studio + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    *process = {};
    return CreateProcessA(studio.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, GetAppFolder(), &startup,
                          process) != 0;
}

bool WaitForStudio(const PROCESS_INFORMATION& process, DWORD ms)
{
    const DWORD until = GetTickCount() + ms;
    // The signed difference survives the wrap of the tick count: until 0x10 and now 0xFFFFFFF0
    // still leave 32 ms.
    while (int(until - GetTickCount()) > 0) {
        if (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0) return true;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD EndStudio(PROCESS_INFORMATION* process)
{
    // Returned unchanged if the exit code cannot be read; a process ended here gives STILL_ACTIVE.
    DWORD code = 0xFFFFFFFE;
    GetExitCodeProcess(process->hProcess, &code);
    if (code == STILL_ACTIVE) {
        TerminateProcess(process->hProcess, 1);
        WaitForSingleObject(process->hProcess, 5000);
    }
    CloseHandle(process->hProcess);
    CloseHandle(process->hThread);
    *process = {};
    return code;
}
